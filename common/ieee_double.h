// The not-a-number of the system: 0/0 and the square root of a negative
// number give the default not-a-number with its sign bit set, whatever the
// processor or the compiler's constant folding would produce.
#ifndef COMMON_IEEE_DOUBLE_H_
#define COMMON_IEEE_DOUBLE_H_

#include <bit>
#include <cmath>
#include <cstdint>

namespace common {

inline constexpr std::uint64_t kDefaultNanBits = 0xFFF8000000000000ULL;

inline double defaultNan() { return std::bit_cast<double>(kDefaultNanBits); }

// a / b, where an invalid division (0/0, inf/inf) gives the default NaN.
inline double divide(double a, double b) {
  double q = a / b;
  if (std::isnan(q) && !std::isnan(a) && !std::isnan(b)) return defaultNan();
  return q;
}

// The square root, where a negative operand gives the default NaN.
inline double squareRoot(double x) {
  if (x < 0) return defaultNan();
  return std::sqrt(x);
}

}  // namespace common

#endif  // COMMON_IEEE_DOUBLE_H_
