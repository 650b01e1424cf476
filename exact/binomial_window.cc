#include "exact/binomial_window.h"

#include <algorithm>
#include <cmath>

#include <boost/math/distributions/binomial.hpp>

namespace exact {

BinomialWindow binomialWindow(std::int32_t trials, double q, double floor) {
  BinomialWindow window;
  if (q >= 1.0) {
    window.first = trials;
    window.probability = {1.0};
    return window;
  }
  // The mode from Boost.Math (to a few units in the last place at any size),
  // then the ratios of neighbours: each step loses at most an ulp or two.
  const std::int32_t mode =
      std::min(trials, static_cast<std::int32_t>(std::floor((trials + 1.0) * q)));
  const double peak =
      boost::math::pdf(boost::math::binomial_distribution<double>(trials, q), mode);
  const double odds = q / (1.0 - q);
  std::vector<double> below;
  double value = peak;
  for (std::int32_t c = mode; c > 0; --c) {
    value *= c / ((trials - c + 1.0) * odds);
    if (!(value >= floor)) break;
    below.push_back(value);
  }
  window.first = mode - static_cast<std::int32_t>(below.size());
  window.probability.assign(below.rbegin(), below.rend());
  window.probability.push_back(peak);
  value = peak;
  for (std::int32_t c = mode; c < trials; ++c) {
    value *= (trials - c) * odds / (c + 1.0);
    if (!(value >= floor)) break;
    window.probability.push_back(value);
  }
  return window;
}

}  // namespace exact
