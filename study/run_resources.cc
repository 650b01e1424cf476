/*
 * Finds the usable processors and draws fresh seeds.
 */
#include "study/run_resources.h"

#include <sched.h>

#include <algorithm>
#include <random>
#include <thread>

namespace study {

int availableCores() {
  cpu_set_t cores;
  // If the mask cannot be read or counts none, the hardware count, at least 1, serves.
  if (sched_getaffinity(0, sizeof cores, &cores) == 0) {
    int count = CPU_COUNT(&cores);
    if (count > 0) return count;
  }
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

std::uint64_t freshSeed(FaceLaw law) {
  std::random_device entropy;
  std::uint64_t seed = entropy();
  // Two draws, joined high and low.
  if (law == FaceLaw::kFair) seed = seed << 32 | entropy();
  return seed;
}

}  // namespace study
