// What a run takes from the system when the user leaves it open: a seed
// and the number of threads.
#ifndef STUDY_RUN_RESOURCES_H_
#define STUDY_RUN_RESOURCES_H_

#include <cstdint>

#include "study/face_law.h"

namespace study {

// The processors this process may run on (its affinity mask, not the
// machine's count, so that a run confined by taskset or a container does not
// start more threads than it can use).
int availableCores();

// A fresh seed from the system's entropy source: 64 bits for the fair law,
// 32 for the engine's, whose generator takes no more.
std::uint64_t freshSeed(FaceLaw law);

}  // namespace study

#endif  // STUDY_RUN_RESOURCES_H_
