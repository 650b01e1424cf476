#include "exact/group_series.h"

#include <algorithm>

namespace exact {

double groupSeriesWork(const GroupShape& shape) {
  double work = 0.0;
  const double R = shape.degree;
  for (std::int32_t f = 1; f <= shape.faces; ++f) {
    for (std::int32_t j = 2; j <= shape.maxSize; ++j) {
      for (std::int32_t c = 2; c <= std::min(j, shape.maxChild); ++c) {
        if (f == 1 && c < j) continue;
        // Degree s costs s - a + 1 terms from s = a on.
        const double a = static_cast<double>(f) * c + j + shape.extra;
        if (a > R) break;
        work += (R - a + 1) * (R - a + 2) / 2;
      }
    }
  }
  return work;
}

}  // namespace exact
