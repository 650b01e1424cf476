// About how long a seeded simulation of a setting takes, so that a command
// can tell a long wait before it starts.
#ifndef STUDY_SIMULATION_COST_H_
#define STUDY_SIMULATION_COST_H_

#include <cstdint>

#include "dice/engine_settings.h"
#include "exact/exact_law.h"
#include "study/face_law.h"

namespace study {

// The seconds of `trials` trials of `settings` on `threads` threads (one
// under the engine's law, which plays on one), from the dice a trial rolls:
// the mean result over the mean face where trials end, else (rho >= 1) a few
// tables' worth, as the capacity error ends them. `unlimited` holds the
// setting's cheap figures without the capacity limit.
double simulationSeconds(const dice::EngineSettings& settings, FaceLaw law,
                         std::uint64_t trials, int threads,
                         const exact::CheapFigures& unlimited);

}  // namespace study

#endif  // STUDY_SIMULATION_COST_H_
