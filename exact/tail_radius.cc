/*
 * Finds how far above 1 the variable z can go while the truncated group laws, evaluated at that
 * real z, still settle under fixed-point iteration. tailRadius widens the bracket geometrically,
 * then bisects on ln z, calling groupLawsConverge at each probe. tailDegreeGuess turns that radius
 * into a series degree.
 */
#include "exact/tail_radius.h"

#include <cmath>
#include <limits>
#include <vector>

#include "exact/roll_algebra.h"

namespace exact {

namespace {

// Iterates x_c = G_(c+E)(z; x) from 0; true when it settles.
bool groupLawsConverge(const GroupProcess& process, std::int32_t maxChild, double z) {
  const std::int32_t K = maxChild, E = process.extra, F = process.faces();
  const std::vector<double>& p = process.probability;
  // z^(f c): the probabilities come with the sum over counts.
  std::vector<std::vector<double>> power(F + 1, std::vector<double>(K + 1, 1.0));
  for (std::int32_t f = 1; f <= F; ++f) {
    // power[f][c] = z^(f c) by repeated multiplication; column 0 stays 1.
    for (std::int32_t c = 1; c <= K; ++c) power[f][c] = power[f][c - 1] * std::pow(z, f);
  }
  std::vector<double> child(K + 1, 0.0);
  const PointAlgebra point{z};
  // Counts of 0 or 1 form no group, so they bring only z^(f c).
  auto term = [&](std::int32_t f, std::int32_t c) { return c < 2 ? power[f][c] : power[f][c] * child[c]; };
  for (std::int32_t iteration = 0; iteration < 2000; ++iteration) {
    const CountSums<PointAlgebra> sums = sumOverCounts(point, p, K + E, K, term, false);
    double change = 0.0;
    for (std::int32_t c = 2; c <= K; ++c) {
      const double value = sums.all[c + E];
      // NaN also fails this test and counts as divergence.
      if (!(value < 1e50)) return false;
      change = std::max(change, (value - child[c]) / value);
      child[c] = value;
    }
    if (change < 1e-10) return true;
  }
  return false;
}

}  // namespace

double tailRadius(const GroupProcess& process, std::int32_t maxChild) {
  if (process.extra < 0 || process.dice < 2) return std::numeric_limits<double>::infinity();
  double low = 1.0, high = 1.25;
  while (groupLawsConverge(process, maxChild, high)) {
    low = high;
    // The distance above 1 doubles each step: 1.25, 1.5, 2, 3, 5, and so on.
    high = 1.0 + 2.0 * (high - 1.0);
    if (high > 1e3) return low;
  }
  if (low == 1.0 && !groupLawsConverge(process, maxChild, 1.0 + 1e-9)) return 1.0;
  // Bisect on ln z until ln z0 is known to about 1e-3 relative.
  while (std::log(high) - std::log(low) > 1e-3 * std::log(high)) {
    const double middle = std::sqrt(low * high);
    (groupLawsConverge(process, maxChild, middle) ? low : high) = middle;
    if (low == 1.0 && high - 1.0 < 1e-9) break;
  }
  return low;
}

std::int64_t tailDegreeGuess(double mean, double radius, double eps) {
  // A tail decaying like radius^-(R - mean) drops below eps here, plus a margin of 8; mean 10,
  // radius e, eps e^-20 gives 38.
  return static_cast<std::int64_t>(std::ceil(mean + std::log(1.0 / eps) / std::log(radius))) + 8;
}

}  // namespace exact
