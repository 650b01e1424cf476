/*
 * Checks that ResultHistogram keeps one count per result in ascending order, whatever order
 * results were added in. It also checks that merging adds another histogram's counts to matching
 * results, and that clear resets the extremes. It then checks summarizeSample's failure rate,
 * moments, interval and nine percentiles against hand-worked samples, including empty,
 * single-result and large-valued ones. Each summary test builds the histogram of valid results
 * first and passes the failed and total trial counts alongside it.
 */
#include "study/sample_summary.h"

#include <gtest/gtest.h>

#include <cmath>

namespace study {
namespace {

TEST(ResultHistogramTest, GrowsBothWaysAndMergesAsOneSeries) {
  ResultHistogram a;
  // -7 and 100000 lie below and far above the first result added, so the range reaches out in both
  // directions.
  for (std::int64_t r : {50, 3, 900, 50, -7, 100000}) a.add(r);
  ResultHistogram b;
  // add(r, c) adds c copies: these 4 join a's single 3 to give the {3, 5} entry after the merge.
  b.add(3, 4);
  b.add(2000000);
  a.merge(b);
  std::vector<std::pair<std::int64_t, std::uint64_t>> seen;
  a.forEach([&](std::int64_t r, std::uint64_t c) { seen.emplace_back(r, c); });
  EXPECT_EQ(
      seen,
      (std::vector<std::pair<std::int64_t, std::uint64_t>>{
          {-7, 1}, {3, 5}, {50, 2}, {900, 1}, {100000, 1}, {2000000, 1}}));
  // 6 results from a, plus 5 from b (four 3s and one 2000000).
  EXPECT_EQ(a.total(), 11u);
  EXPECT_EQ(a.minimum(), -7);
  EXPECT_EQ(a.maximum(), 2000000);
  // After clear, the minimum and maximum come from the new results only, not from the old -7 and
  // 2000000.
  a.clear();
  a.add(5);
  EXPECT_EQ(a.minimum(), 5);
  EXPECT_EQ(a.maximum(), 5);
  EXPECT_EQ(a.total(), 1u);
}

// Ten valid results 1, 2, 2, 3, 3, 3, 4, 4, 4, 4 and 2 capacity errors.
// Mean 3, squares about the mean 1*4 + 2*1 + 0 + 4*1 = 10, sd sqrt(10/9).
TEST(SampleSummaryTest, HandCheckedDistribution) {
  ResultHistogram results;
  results.add(1, 1);
  results.add(2, 2);
  results.add(3, 3);
  results.add(4, 4);
  // 2 capacity errors out of 12 trials; the histogram holds the other 10.
  SampleSummary s = summarizeSample(results, 2, 12);
  EXPECT_EQ(s.valid, 10u);
  EXPECT_DOUBLE_EQ(*s.failRate, 2.0 / 12);
  // Binomial standard error sqrt(p(1-p)/n), with p = 2/12 and n = 12.
  EXPECT_DOUBLE_EQ(*s.failRateStderr, std::sqrt(2.0 / 12 * 10.0 / 12 / 12));
  EXPECT_DOUBLE_EQ(*s.mean, 3.0);
  EXPECT_DOUBLE_EQ(*s.standardDeviation, std::sqrt(10.0 / 9));
  // The standard deviation over sqrt(valid), with valid = 10.
  EXPECT_DOUBLE_EQ(*s.meanStderr, std::sqrt(10.0 / 9 / 10));
  // 1.959963984540054 is the two-sided 95% normal quantile, so the interval runs 1.96 standard
  // errors on each side of the mean.
  EXPECT_DOUBLE_EQ(*s.intervalHigh - *s.mean,
                   1.959963984540054 * *s.meanStderr);
  EXPECT_EQ(*s.minimum, 1);
  EXPECT_EQ(*s.maximum, 4);
  // Ranks ceil(p * 10 / 100): 1, 1, 1, 3, 5, 8, 9, 10, 10.
  std::array<std::int64_t, 9> expected = {1, 1, 1, 2, 3, 4, 4, 4, 4};
  // In the sorted results 1,2,2,3,3,3,4,4,4,4, rank 3 is a 2, rank 5 is a 3 and rank 8 is a 4.
  EXPECT_EQ(s.percentiles, expected);
}

TEST(SampleSummaryTest, RankBoundariesOfAHundredResults) {
  // Results 1..100 once each: percentile p is exactly p.
  ResultHistogram results;
  for (int r = 1; r <= 100; ++r) results.add(r);
  SampleSummary s = summarizeSample(results, 0, 100);
  // ceil(p * 100 / 100) is p, so each level picks result p itself.
  std::array<std::int64_t, 9> expected = {1, 5, 10, 25, 50, 75, 90, 95, 99};
  EXPECT_EQ(s.percentiles, expected);
  EXPECT_DOUBLE_EQ(*s.failRate, 0);
  // With no failures the rate's error is 0, not an empty optional.
  EXPECT_DOUBLE_EQ(*s.failRateStderr, 0);
}

TEST(SampleSummaryTest, SmallSamplesLeaveOutWhatTheyCannotGive) {
  ResultHistogram none;
  // With no valid result the fail rate is still given, but the mean and the extremes are empty
  // optionals.
  SampleSummary allFailed = summarizeSample(none, 3, 3);
  EXPECT_DOUBLE_EQ(*allFailed.failRate, 1);
  EXPECT_FALSE(allFailed.mean);
  EXPECT_FALSE(allFailed.minimum);

  ResultHistogram one;
  one.add(17);
  SampleSummary single = summarizeSample(one, 0, 1);
  EXPECT_DOUBLE_EQ(*single.mean, 17);
  // The deviation divides by valid - 1, so a single result leaves it and the mean's error empty.
  EXPECT_FALSE(single.standardDeviation);
  EXPECT_FALSE(single.meanStderr);
  EXPECT_EQ(single.percentiles[0], 17);
  EXPECT_EQ(single.percentiles[8], 17);
}

TEST(SampleSummaryTest, LargeResultsKeepTheirPrecision) {
  // A spread of 1 around 10^12: squares of raw values would lose it all.
  ResultHistogram results;
  // Mean 10^12 + 1, with every result 1 away from it.
  results.add(1000000000000, 5);
  results.add(1000000000002, 5);
  SampleSummary s = summarizeSample(results, 0, 10);
  EXPECT_DOUBLE_EQ(*s.mean, 1000000000001.0);
  // Ten squared deviations of 1 over 9 degrees of freedom.
  EXPECT_DOUBLE_EQ(*s.standardDeviation, std::sqrt(10.0 / 9));
}

}  // namespace
}  // namespace study
