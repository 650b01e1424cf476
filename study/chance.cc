/*
 * Computes the chance that a valid trial's result meets a target, either from an exact law's
 * probability table conditioned on validity or from counts of sampled valid results, with a Wilson
 * interval for the sampled case.
 */
#include "study/chance.h"

#include <algorithm>
#include <cmath>

namespace study {

Interval wilsonInterval(std::uint64_t hits, std::uint64_t n, double z) {
  const double trials = static_cast<double>(n);
  const double p = static_cast<double>(hits) / trials;
  const double z2 = z * z;
  // For example, 5 hits of 10 at z 1.96 give a centre of 0.5 and a half width of 0.2634, so the
  // interval runs from 0.2366 to 0.7634.
  const double centre = (p + z2 / (2 * trials)) / (1 + z2 / trials);
  const double half = z * std::sqrt(p * (1 - p) / trials + z2 / (4 * trials * trials)) /
                      (1 + z2 / trials);
  // At 0 and n the formula gives the end exactly in real numbers; rounding
  // must not move it.
  return {hits == 0 ? 0.0 : std::max(0.0, centre - half),
          hits == n ? 1.0 : std::min(1.0, centre + half)};
}

Chance exactChance(const exact::ExactLaw& law, const ResultTarget& target) {
  // Summed from the far end so that small terms are not lost under large.
  long double met = 0.0L;
  // Starting whole at the dropped tail makes it the full mass of the table plus the tail. met /
  // whole is then a chance among valid trials, not among all trials.
  long double whole = law.droppedTail;
  for (std::size_t k = law.probability.size(); k-- > 0;) {
    const std::int64_t result = law.firstResult + static_cast<std::int64_t>(k);
    whole += law.probability[k];
    if (target.holds(result)) met += law.probability[k];
  }
  // Only a target unbounded above whose low end is at most one past the last tabled result covers
  // the untabled tail. Every other target gets none of it.
  if (target.high == std::numeric_limits<std::int64_t>::max() &&
      target.low <= law.lastResult() + 1) {
    met += law.droppedTail;
  }
  Chance chance;
  chance.target = target;
  // A table with no mass gives 0 instead of dividing by zero.
  chance.probability = whole > 0 ? static_cast<double>(met / whole) : 0.0;
  return chance;
}

Chance sampledChance(const ResultHistogram& validResults,
                     const ResultTarget& target) {
  Chance chance;
  chance.target = target;
  validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    if (target.holds(result)) chance.hits += count;
  });
  chance.valid = validResults.total();
  const double n = static_cast<double>(chance.valid);
  const double p = static_cast<double>(chance.hits) / n;
  chance.probability = p;
  chance.standardError = std::sqrt(p * (1 - p) / n);
  chance.interval = wilsonInterval(chance.hits, chance.valid, kZ95);
  return chance;
}

}  // namespace study
