// The law of everything a group roll of n dice and all its descendants add,
// ignoring the engine's capacity limit, as a series truncated at a degree R.
//
// A group roll of n dice adds every face; each face shown by c >= 2 of them
// becomes a child group that later rolls c + extra dice. Summing over the
// faces one at a time (T_f[j]: j dice that all show one of the faces 1..f,
// given that they do, see sumOverCounts) gives the tables
//   T_f[j] = sum_c Binomial(j, chance_f)(c) z^(f c) H_c T_(f-1)[j - c],
//   H_0 = H_1 = 1, H_c = T_F[c + extra] (2 <= c <= maxChild), 0 above,
// and G_n = T_F[n]. H_c is needed only below the degree being filled, so the
// tables are filled degree by degree; every term of degree s is one dot
// product over contiguous arrays (the partial tables are kept in reverse
// order so that both factors run forwards).
//
// Number is double, or an exact rational type for tests.
#ifndef EXACT_GROUP_SERIES_H_
#define EXACT_GROUP_SERIES_H_

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "exact/roll_algebra.h"

namespace exact {

struct GroupShape {
  std::int32_t faces = 6;
  std::int32_t extra = 0;     // >= 0
  std::int32_t maxChild = 2;  // K: child groups above K dice are dropped
  std::int32_t maxSize = 2;   // J: tables for 0..J dice; J >= K + extra
  std::int32_t degree = 0;    // R: series hold degrees 0..R
};

// Multiply-adds the fill of `shape` costs, for the cost estimate.
double groupSeriesWork(const GroupShape& shape);

template <class Number>
inline Number dotProduct(const Number* a, const Number* b, std::int64_t n) {
  Number sum = 0;
  for (std::int64_t i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

// Four independent sums let the compiler keep the vector units busy without
// reassociating one sum.
inline double dotProduct(const double* a, const double* b, std::int64_t n) {
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  std::int64_t i = 0;
  for (; i + 4 <= n; i += 4) {
    s0 += a[i] * b[i];
    s1 += a[i + 1] * b[i + 1];
    s2 += a[i + 2] * b[i + 2];
    s3 += a[i + 3] * b[i + 3];
  }
  for (; i < n; ++i) s0 += a[i] * b[i];
  return (s0 + s1) + (s2 + s3);
}

template <class Number>
class GroupSeries {
 public:
  // REQUIRES: probability[f] for f = 1..faces (index 0 unused); shape as
  // documented on GroupShape.
  GroupSeries(const GroupShape& shape, const std::vector<Number>& probability);

  // Fills every table up to the shape's degree. Returns false, leaving the
  // tables incomplete, when *cancel becomes true. `progress` (optional) gets
  // the fraction of the work done.
  bool fill(const std::atomic<bool>* cancel = nullptr,
            const std::function<void(double)>& progress = {});

  // T_f[j] in ascending degree, 0..R. REQUIRES: fill() returned true.
  std::vector<Number> partial(std::int32_t f, std::int32_t j) const;
  // G_n = T_F[n].
  std::vector<Number> groupLaw(std::int32_t n) const { return partial(shape_.faces, n); }
  const GroupShape& shape() const { return shape_; }

 private:
  std::int64_t offset(std::int32_t f, std::int32_t j) const {
    return (static_cast<std::int64_t>(f) * (shape_.maxSize + 1) + j) * (shape_.degree + 1);
  }
  // Reverse layout: degree s of T_f[j] sits at offset(f, j) + R - s.
  Number& at(std::int32_t f, std::int32_t j, std::int32_t s) {
    return tables_[offset(f, j) + shape_.degree - s];
  }
  void fillDegree(std::int32_t s);

  GroupShape shape_;
  std::vector<Number> probability_;
  std::vector<Number> tables_;
  std::vector<Number> children_;  // H_c in ascending degree, c = 0..K
  std::vector<Number> weight_;    // Binomial(j, chance_f)(c) by (f, j, c)
};

template <class Number>
GroupSeries<Number>::GroupSeries(const GroupShape& shape,
                                 const std::vector<Number>& probability)
    : shape_(shape), probability_(probability) {
  const std::int32_t F = shape_.faces, J = shape_.maxSize, K = shape_.maxChild;
  tables_.assign(static_cast<std::size_t>(offset(F + 1, 0)), Number(0));
  children_.assign(static_cast<std::size_t>(K + 1) * (shape_.degree + 1), Number(0));
  const std::vector<Number> chance = conditionalChances(probability_);
  weight_.assign(static_cast<std::size_t>(F + 1) * (J + 1) * (K + 1), Number(0));
  for (std::int32_t f = 1; f <= F; ++f) {
    BinomialRow<Number> binomial(chance[f], K);
    for (std::int32_t j = 0; j <= J; ++j) {
      if (j > 0) binomial.next();
      for (std::int32_t c = 0; c <= std::min(j, K); ++c) {
        weight_[(static_cast<std::size_t>(f) * (J + 1) + j) * (K + 1) + c] = binomial[c];
      }
    }
  }
}

template <class Number>
bool GroupSeries<Number>::fill(const std::atomic<bool>* cancel,
                               const std::function<void(double)>& progress) {
  const std::int32_t R = shape_.degree;
  for (std::int32_t s = 0; s <= R; ++s) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    fillDegree(s);
    if (progress) {
      double done = static_cast<double>(s + 1) / (R + 1);
      progress(done * done);
    }
  }
  return true;
}

template <class Number>
void GroupSeries<Number>::fillDegree(std::int32_t s) {
  const std::int32_t F = shape_.faces, J = shape_.maxSize, K = shape_.maxChild;
  const std::int32_t E = shape_.extra, R = shape_.degree;
  if (s == 0) {
    for (std::int32_t f = 0; f <= F; ++f) at(f, 0, 0) = 1;
  } else {
    for (std::int32_t f = 1; f <= F; ++f) {
      const Number* weight = &weight_[(static_cast<std::size_t>(f) * (J + 1) + 1) * (K + 1)];
      for (std::int32_t j = 1; j <= J; ++j, weight += K + 1) {
        Number value = weight[0] * at(f - 1, j, s);
        if (s >= f) value += weight[1] * at(f - 1, j - 1, s - f);
        for (std::int32_t c = 2; c <= std::min(j, K); ++c) {
          const std::int32_t rest = j - c;
          // T_0 is 1 for no dice and 0 otherwise; T_(f-1)[m] starts at degree m.
          if (f == 1 && rest > 0) continue;
          const std::int32_t low = c + E;
          const std::int32_t high = s - f * c - rest;
          if (high < low) break;
          const Number* child = &children_[static_cast<std::size_t>(c) * (R + 1) + low];
          const Number* table = &tables_[offset(f - 1, rest) + R - s + f * c + low];
          value += weight[c] * dotProduct(child, table, high - low + 1);
        }
        at(f, j, s) = value;
      }
    }
  }
  for (std::int32_t c = 2; c <= K; ++c) {
    children_[static_cast<std::size_t>(c) * (R + 1) + s] = at(F, c + E, s);
  }
}

template <class Number>
std::vector<Number> GroupSeries<Number>::partial(std::int32_t f, std::int32_t j) const {
  std::vector<Number> series(shape_.degree + 1);
  const Number* reversed = &tables_[offset(f, j)];
  for (std::int32_t s = 0; s <= shape_.degree; ++s) series[s] = reversed[shape_.degree - s];
  return series;
}

}  // namespace exact

#endif  // EXACT_GROUP_SERIES_H_
