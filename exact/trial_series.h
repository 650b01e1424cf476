// The law of a whole trial's result without the capacity limit, as a series
// truncated at degree R: the first roll (with the correction rule when it
// applies), then the group laws of its children.
//
// Number is double, or an exact rational type for tests.
#ifndef EXACT_TRIAL_SERIES_H_
#define EXACT_TRIAL_SERIES_H_

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "exact/group_series.h"
#include "exact/roll_algebra.h"

namespace exact {

struct TrialShape {
  std::int32_t faces = 6;
  std::int32_t dice = 1;
  std::int32_t extra = 0;       // negative: one roll, no matching
  bool correction = false;      // the rule is on (it applies when 2 <= dice <= faces)
  std::int32_t maxChild = 2;    // K, child groups above it dropped
  std::int32_t degree = 0;      // R
};

// True when the correction rule changes the first roll of `shape`.
inline bool correctionApplies(const TrialShape& shape) {
  return shape.correction && shape.extra >= 0 && shape.dice >= 2 && shape.dice <= shape.faces;
}

// P(result = r) for r = 0..R. REQUIRES: probability[f] for f = 1..faces.
// Empty when *cancel becomes true.
template <class Number>
std::optional<std::vector<Number>> trialSeries(const TrialShape& shape,
                                               const std::vector<Number>& probability,
                                               const std::atomic<bool>* cancel = nullptr,
                                               const std::function<void(double)>& progress = {}) {
  const std::int32_t F = shape.faces, N = shape.dice, E = shape.extra, R = shape.degree;
  const SeriesAlgebra<Number> series{R};
  if (E < 0 || N < 2) {
    // One roll and no groups: the sum of N dice.
    std::vector<Number> law = series.monomial(Number(1), 0);
    for (std::int32_t die = 0; die < N; ++die) {
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return std::nullopt;
      std::vector<Number> next = series.zero();
      for (std::int32_t s = 0; s <= R; ++s) {
        if (law[s] == 0) continue;
        for (std::int32_t f = 1; f <= F && s + f <= R; ++f) next[s + f] += law[s] * probability[f];
      }
      law = std::move(next);
    }
    return law;
  }
  const std::int32_t K = shape.maxChild;
  GroupSeries<Number> groups(GroupShape{F, E, K, std::max(N, K + E), R}, probability);
  if (!groups.fill(cancel, progress)) return std::nullopt;
  if (!correctionApplies(shape)) return groups.groupLaw(N);

  // Rolls with some group as in the recursion; the all-distinct roll turned
  // into a pair by the rule.
  std::vector<std::vector<Number>> child(K + 1);
  for (std::int32_t c = 2; c <= K; ++c) child[c] = groups.groupLaw(c + E);
  auto term = [&](std::int32_t f, std::int32_t c) {
    std::vector<Number> value = series.monomial(Number(1), static_cast<std::int64_t>(f) * c);
    if (c < 2) return value;
    std::vector<Number> product = series.zero();
    series.addProduct(product, Number(1), value, child[c]);
    return product;
  };
  const CountSums<SeriesAlgebra<Number>> sums =
      sumOverCounts(series, probability, N, std::min(N, K), term, true);
  std::vector<Number> law = sums.grouped[N];
  series.addProduct(law, Number(1), correctedDistinctRoll(series, probability, N), child[2]);
  return law;
}

}  // namespace exact

#endif  // EXACT_TRIAL_SERIES_H_
