// The chance that a valid trial's result meets a target a designer names
// ("at least 40", "at most 10", "between 12 and 18"), from the exact law or
// from a sample of trials. A sampled chance carries a 95% Wilson score
// interval, which stays within [0, 1] and keeps its coverage near 0 and 1,
// where the normal interval fails.
#ifndef STUDY_CHANCE_H_
#define STUDY_CHANCE_H_

#include <cstdint>
#include <limits>
#include <optional>

#include "exact/exact_law.h"
#include "study/result_histogram.h"

namespace study {

enum class TargetKind { kAtLeast, kAtMost, kBetween };

// The results from `low` to `high`, both included.
struct ResultTarget {
  TargetKind kind = TargetKind::kAtLeast;
  std::int64_t low = 0;
  std::int64_t high = std::numeric_limits<std::int64_t>::max();

  static ResultTarget atLeast(std::int64_t x) {
    return {TargetKind::kAtLeast, x, std::numeric_limits<std::int64_t>::max()};
  }
  static ResultTarget atMost(std::int64_t x) {
    return {TargetKind::kAtMost, std::numeric_limits<std::int64_t>::min(), x};
  }
  // REQUIRES: a <= b.
  static ResultTarget between(std::int64_t a, std::int64_t b) {
    return {TargetKind::kBetween, a, b};
  }
  bool holds(std::int64_t result) const { return result >= low && result <= high; }
  friend bool operator==(const ResultTarget&, const ResultTarget&) = default;
};

struct Interval {
  double low = 0.0;
  double high = 1.0;
};

// The Wilson score interval of a proportion of `hits` in `n` at the normal
// quantile `z` (1.959964 for 95%). REQUIRES: hits <= n, n > 0.
Interval wilsonInterval(std::uint64_t hits, std::uint64_t n, double z);

inline constexpr double kZ95 = 1.959963984540054;

struct Chance {
  ResultTarget target;
  // P(the result meets the target | the trial is valid).
  double probability = 0.0;
  // Sampled only: the 95% Wilson interval, the standard error
  // sqrt(p (1 - p) / n), and the counts it comes from.
  std::optional<Interval> interval;
  std::optional<double> standardError;
  std::uint64_t hits = 0;
  std::uint64_t valid = 0;
};

// From the table of an exact law, divided by the table's whole mass (the
// law of a valid trial). The mass beyond the table's last result, at most
// the law's tail, counts for an at-least target that reaches past it and
// for nothing else. REQUIRES: law.anyValidTrial.
Chance exactChance(const exact::ExactLaw& law, const ResultTarget& target);

// From the valid results of a sample. REQUIRES: !validResults.empty().
Chance sampledChance(const ResultHistogram& validResults,
                     const ResultTarget& target);

}  // namespace study

#endif  // STUDY_CHANCE_H_
