// How far to extend a truncated law whose tail beyond its last degree is
// still too heavy: from the decay of its last quarter, assumed to go on
// geometrically.
#ifndef EXACT_TAIL_EXTENSION_H_
#define EXACT_TAIL_EXTENSION_H_

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace exact {

// REQUIRES: series holds degrees 0..R, tail > eps > 0. Returns a larger R.
inline std::int64_t extendedDegree(const std::vector<double>& series, double tail, double eps) {
  const std::int64_t R = static_cast<std::int64_t>(series.size()) - 1;
  const std::int64_t back = std::max<std::int64_t>(1, R / 4);
  const double last = series[R], earlier = series[R - back];
  const std::int64_t fallback = R * 3 / 2 + 16;
  if (!(last > 0.0 && earlier > last)) return fallback;
  const double decay = std::log(earlier / last) / static_cast<double>(back);  // per degree
  const double more = std::log(tail / eps) / decay;
  // A law that decays more slowly than geometric needs a margin.
  return std::clamp<std::int64_t>(R + static_cast<std::int64_t>(1.2 * more) + 16, R + 16, 4 * R + 16);
}

}  // namespace exact

#endif  // EXACT_TAIL_EXTENSION_H_
