/*
 * Summarizes a histogram of valid results and a fail count: P(fail) with its standard error, then,
 * if any result is valid, the mean, extremes and percentiles, and from two valid results on the sd
 * and the mean's interval. The histogram is walked three times: for the sum, the percentiles and
 * the squares.
 */
#include "study/sample_summary.h"

#include <cassert>
#include <cmath>

namespace study {

namespace {

constexpr double kNormalQuantile975 = 1.959963984540054;

// The nearest-rank percentiles, in one ascending walk.
void fillPercentiles(const ResultHistogram& results, SampleSummary* summary) {
  // 128 bits keep n times a level from overflowing.
  const unsigned __int128 n = results.total();
  std::size_t level = 0;
  unsigned __int128 below = 0;  // results counted before the current one
  results.forEach([&](std::int64_t result, std::uint64_t count) {
    below += count;
    while (level < kPercentileLevels.size()) {
      // rank is ceil(n level / 100): with n = 10 and level 25 it is 3, the third smallest result.
      unsigned __int128 rank =
          (n * static_cast<unsigned>(kPercentileLevels[level]) + 99) / 100;
      if (rank < 1) rank = 1;
      // One result can settle several levels when its count covers their ranks.
      if (below < rank) break;
      summary->percentiles[level++] = result;
    }
  });
}

}  // namespace

SampleSummary summarizeSample(const ResultHistogram& validResults,
                              std::uint64_t failed, std::uint64_t trials) {
  assert(validResults.total() + failed == trials);
  SampleSummary summary;
  summary.trials = trials;
  summary.valid = validResults.total();
  summary.failed = failed;
  if (trials > 0) {
    double p = static_cast<double>(failed) / static_cast<double>(trials);
    summary.failRate = p;
    summary.failRateStderr =
        std::sqrt(p * (1 - p) / static_cast<double>(trials));
  }
  // With no valid result, mean, sd and extremes stay empty and the percentiles zero.
  if (validResults.empty()) return summary;

  const long double n = static_cast<long double>(summary.valid);
  // The sum is exact in 128 bits; the squares are taken about the mean, in a
  // second walk, which loses nothing to cancellation.
  __int128 sum = 0;
  validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    sum += static_cast<__int128>(result) * count;
  });
  long double mean = static_cast<long double>(sum) / n;
  summary.mean = static_cast<double>(mean);
  summary.minimum = validResults.minimum();
  summary.maximum = validResults.maximum();
  fillPercentiles(validResults, &summary);
  // One valid result gives a mean but no sd, which needs n - 1 > 0.
  if (summary.valid < 2) return summary;

  long double squares = 0;
  validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    long double deviation = static_cast<long double>(result) - mean;
    squares += deviation * deviation * static_cast<long double>(count);
  });
  long double sd = std::sqrt(squares / (n - 1));
  long double stderrOfMean = sd / std::sqrt(n);
  summary.standardDeviation = static_cast<double>(sd);
  summary.meanStderr = static_cast<double>(stderrOfMean);
  summary.intervalLow =
      static_cast<double>(mean - kNormalQuantile975 * stderrOfMean);
  summary.intervalHigh =
      static_cast<double>(mean + kNormalQuantile975 * stderrOfMean);
  return summary;
}

}  // namespace study
