/*
 * Checks RunningStats against hand-worked small series, against the zeros and default not-a-number
 * of an empty series, and checks that merging the two parts of a series in either order reproduces
 * every figure of the whole.
 */
#include "dice/running_stats.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/ieee_double.h"

namespace dice {
namespace {

RunningStats statsOf(const std::vector<double>& values) {
  RunningStats stats;
  stats.reset();
  for (double v : values) stats.add(v);
  return stats;
}

// Compares bit patterns because a not-a-number never equals itself under ==, and because the exact
// default pattern, sign bit included, is what getMean and getVariance promise.
bool isDefaultNan(double value) {
  return std::bit_cast<std::uint64_t>(value) == common::kDefaultNanBits;
}

TEST(RunningStatsTest, FiguresOfSmallSeries) {
  struct Row {
    std::vector<double> values;
    double count, minimum, maximum, mean, variance;
  };
  // For {13, 26, 17}: the sum is 56, and the squares 169 + 676 + 289 = 1134 over 3 give 378, so
  // the variance is 378 - (56/3)^2. For {4, 7, 4, 4}: 97 / 4 = 24.25 less 4.75^2 = 22.5625 gives
  // 1.6875.
  const Row rows[] = {
      {{7}, 1, 7, 7, 7, 0},
      {{13, 26, 17}, 3, 13, 26, 56.0 / 3, 378 - std::pow(56.0 / 3, 2.0)},
      {{-3, -5}, 2, -5, -3, -4, 1},
      {{4, 7, 4, 4}, 4, 4, 7, 4.75, 1.6875},
      {{0, 0}, 2, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    RunningStats stats = statsOf(row.values);
    EXPECT_EQ(stats.getCount(), row.count);
    EXPECT_EQ(stats.getMinimum(), row.minimum);
    EXPECT_EQ(stats.getMaximum(), row.maximum);
    EXPECT_EQ(stats.getMean(), row.mean);
    EXPECT_EQ(stats.getVariance(), row.variance);
    // Exact equality holds because getStandardDeviation takes one square root of the same
    // variance.
    EXPECT_EQ(stats.getStandardDeviation(), std::sqrt(row.variance));
  }
}

TEST(RunningStatsTest, EmptySeriesGivesZerosAndTheDefaultNotANumber) {
  RunningStats stats = statsOf({});
  EXPECT_EQ(stats.getCount(), 0);
  EXPECT_EQ(stats.getMinimum(), 0);
  EXPECT_EQ(stats.getMaximum(), 0);
  EXPECT_TRUE(isDefaultNan(stats.getMean()));
  EXPECT_TRUE(isDefaultNan(stats.getVariance()));
  EXPECT_TRUE(isDefaultNan(stats.getStandardDeviation()));
}

// Merging the parts of a series gives the figures of the whole series,
// wherever it is split and in either order.
TEST(RunningStatsTest, MergedPartsGiveTheWholeSeries) {
  const std::vector<double> series = {13, 26, 17, 4, 4, 58, 7, 9, 11, 30};
  const RunningStats whole = statsOf(series);
  // Splits at 0 and at the full size leave one part empty, exercising both early returns of merge.
  for (std::size_t split = 0; split <= series.size(); ++split) {
    RunningStats first = statsOf({series.begin(), series.begin() + split});
    RunningStats second = statsOf({series.begin() + split, series.end()});
    RunningStats forward = first;
    forward.merge(second);
    RunningStats backward = second;
    backward.merge(first);
    for (const RunningStats& merged : {forward, backward}) {
      EXPECT_EQ(merged.getCount(), whole.getCount()) << split;
      EXPECT_EQ(merged.getMinimum(), whole.getMinimum()) << split;
      EXPECT_EQ(merged.getMaximum(), whole.getMaximum()) << split;
      // Exact equality of mean and variance holds because every partial sum here is a whole number
      // far below 2^53.
      EXPECT_EQ(merged.getMean(), whole.getMean()) << split;
      EXPECT_EQ(merged.getVariance(), whole.getVariance()) << split;
    }
  }
}

TEST(RunningStatsTest, MergingKeepsNegativeExtremesAndEmptyParts) {
  RunningStats negative = statsOf({-3, -5});
  RunningStats empty;
  negative.merge(empty);
  EXPECT_EQ(negative.getMinimum(), -5);
  EXPECT_EQ(negative.getMaximum(), -3);
  empty.merge(negative);
  EXPECT_EQ(empty.getCount(), 2);
  EXPECT_EQ(empty.getMaximum(), -3);
  RunningStats both;
  // Two empty series merge into an empty one, whose mean stays the default not-a-number.
  both.merge(RunningStats());
  EXPECT_TRUE(isDefaultNan(both.getMean()));
}

}  // namespace
}  // namespace dice
