#include "study/simulation_cost.h"

#include <algorithm>
#include <cmath>

namespace study {

namespace {

// A simulation's time on one thread of a machine like the build machine, per
// die rolled (and matched) under each law and per trial, as simulate takes
// it for 5d10 with 2 extra dice to 1000d6.
constexpr double kFairSecondsPerDie = 4e-9;
constexpr double kEngineSecondsPerDie = 1.8e-8;
constexpr double kSecondsPerTrial = 1e-7;

}  // namespace

double simulationSeconds(const dice::EngineSettings& settings, FaceLaw law,
                         std::uint64_t trials, int threads,
                         const exact::CheapFigures& unlimited) {
  const double meanFace = (settings.faces + 1) / 2.0;
  double dice = 3.0 * static_cast<double>(settings.extraDice > 0
                                              ? 5 * settings.diceCount
                                              : settings.diceCount);
  if (!unlimited.critical && unlimited.momentsComputed &&
      std::isfinite(unlimited.mean)) {
    dice = unlimited.mean / meanFace;
  }
  const bool engine = law == FaceLaw::kEngine;
  const double perDie = engine ? kEngineSecondsPerDie : kFairSecondsPerDie;
  const int used = engine ? 1 : std::max(threads, 1);
  return static_cast<double>(trials) *
         (kSecondsPerTrial + perDie * std::max(dice, 1.0)) / used;
}

}  // namespace study
