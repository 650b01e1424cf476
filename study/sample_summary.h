// The figures of a simulation, from its histogram of valid results and its
// count of capacity errors.
//
// - P(fail) = failed / trials, standard error sqrt(p (1 - p) / trials).
// - Mean over valid trials, its standard error sd / sqrt(valid) and the 95%
//   interval mean +- 1.959964 standard errors (normal approximation).
// - sd: the sample standard deviation (divisor valid - 1).
// - Percentile p: the nearest-rank order statistic, the smallest result r
//   with at least ceil(p valid / 100) valid results <= r; exact, as results
//   are whole numbers.
// Figures that a sample cannot give (a mean of no trial, an sd of one) are
// empty.
#ifndef STUDY_SAMPLE_SUMMARY_H_
#define STUDY_SAMPLE_SUMMARY_H_

#include <array>
#include <cstdint>
#include <optional>

#include "study/result_histogram.h"

namespace study {

inline constexpr std::array<int, 9> kPercentileLevels = {1,  5,  10, 25, 50,
                                                         75, 90, 95, 99};

struct SampleSummary {
  std::uint64_t trials = 0;
  std::uint64_t valid = 0;
  std::uint64_t failed = 0;
  std::optional<double> failRate;
  std::optional<double> failRateStderr;
  std::optional<double> mean;
  std::optional<double> meanStderr;
  std::optional<double> intervalLow;  // of the mean, 95%
  std::optional<double> intervalHigh;
  std::optional<double> standardDeviation;
  std::optional<std::int64_t> minimum;
  std::optional<std::int64_t> maximum;
  // Parallel to kPercentileLevels; empty when no trial was valid.
  std::array<std::int64_t, kPercentileLevels.size()> percentiles{};
};

// REQUIRES: validResults.total() + failed == trials.
SampleSummary summarizeSample(const ResultHistogram& validResults,
                              std::uint64_t failed, std::uint64_t trials);

}  // namespace study

#endif  // STUDY_SAMPLE_SUMMARY_H_
