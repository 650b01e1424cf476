#include "exact/group_series.h"

#include <algorithm>

namespace exact {

namespace {

// sum_(x = 0..X) (x + 1)(x + 2) / 2; 0 for X < 0.
double tetrahedral(double X) { return X < 0 ? 0.0 : (X + 1) * (X + 2) * (X + 3) / 6; }

}  // namespace

double groupSeriesWork(const GroupShape& shape) {
  // Degree s of T_f[j] costs s - a + 1 terms for a child of c dice, from
  // s = a = f c + j + extra on: (R - a + 1)(R - a + 2) / 2 in all, summed
  // over j in closed form so that the estimate stays cheap for any pool.
  double work = 0.0;
  const double R = shape.degree;
  for (std::int32_t f = 1; f <= shape.faces; ++f) {
    for (std::int32_t c = 2; c <= shape.maxChild; ++c) {
      const double base = R - static_cast<double>(f) * c - shape.extra;  // R - a + j
      const double firstJ = c;
      const double lastJ = f == 1 ? c : std::min<double>(shape.maxSize, base);
      if (lastJ < firstJ || base - firstJ < 0) break;
      work += tetrahedral(base - firstJ) - tetrahedral(base - lastJ - 1);
    }
  }
  return work;
}

}  // namespace exact
