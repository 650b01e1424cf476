/*
 * Checks RunningStats against hand-worked series, the empty one included. Also checks the exact
 * summary-block text for a three-trial run and for an empty run.
 */
#include "dicetrial/running_stats.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "common/ieee_double.h"
#include "common/testing/test_console.h"
#include "dicetrial/summary_block.h"

namespace {

// Feeds each value in order after a reset; an empty list leaves the stats empty.
RunningStats statsOf(const std::vector<double>& values) {
  RunningStats stats;
  stats.reset();
  for (double v : values) stats.add(v);
  return stats;
}

// Compares the bit pattern with kDefaultNanBits, because a not-a-number never compares equal under
// ==, not even to itself.
bool isDefaultNan(double value) {
  return std::bit_cast<std::uint64_t>(value) == kDefaultNanBits;
}

TEST(RunningStatsTest, FiguresOfSmallSeries) {
  struct Row {
    std::vector<double> values;
    double count, minimum, maximum, mean, variance;
  };
  // The expected figures follow the same formula. {13, 26, 17} has a sum of squares of 1134, so
  // its variance is 1134 / 3 = 378 less (56 / 3)^2, about 29.56. {4, 7, 4, 4} gives 97 / 4 -
  // 4.75^2 = 24.25 - 22.5625 = 1.6875.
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
    // The test requires the deviation to equal std::sqrt of the variance exactly.
    EXPECT_EQ(stats.getStandardDeviation(), std::sqrt(row.variance));
  }
}

TEST(RunningStatsTest, EmptySeriesGivesZerosAndTheDefaultNotANumber) {
  // With no values, the count and extremes stay at their initial zeros, and every figure divided
  // by the count is the default not-a-number.
  RunningStats stats = statsOf({});
  EXPECT_EQ(stats.getCount(), 0);
  EXPECT_EQ(stats.getMinimum(), 0);
  EXPECT_EQ(stats.getMaximum(), 0);
  EXPECT_TRUE(isDefaultNan(stats.getMean()));
  EXPECT_TRUE(isDefaultNan(stats.getVariance()));
  EXPECT_TRUE(isDefaultNan(stats.getStandardDeviation()));
}

// Results 13, 26 and 17, with 4, 7 and 4 dice rolled and a largest pass of 4 each time.
RunStatistics exampleRun() {
  RunStatistics stats;
  stats.reset();
  stats.addTrial(13, 4, 4);
  stats.addTrial(26, 7, 4);
  stats.addTrial(17, 4, 4);
  return stats;
}

TEST(SummaryBlockTest, ExampleOfThreeTrials) {
  TestConsole tc;
  printSummaryBlock(tc.console, exampleRun());
  EXPECT_EQ(tc.text(),
            crlf("\n"
                 "---------------------------------------------------------------------\n"
                 "有効回数：3\n"
                 "\n"
                 "結果の平均：   18.666667\n"
                 "結果の分散： 29.555556\n"
                 "結果の標準偏差：  5.436502\n"
                 "\n"
                 "合計ダイス個数の平均：5.000000\n"
                 "\n"
                 "最大ダイス個数の平均：4.000000\n"
                 "\n"
                 "結果　－＞　最大値: 26           /最小値: 13          \n"
                 "合計ダイス個数－＞　最大値:7 / 最小値:4\n"
                 "最大ダイス個数－＞　最大値:4 / 最小値:4\n"));
}

TEST(SummaryBlockTest, TextsAreTheExactCodePage932Bytes) {
  TestConsole tc;
  printSummaryBlock(tc.console, exampleRun());
  // The ideographic spaces and the full-width arrow of the extremes rows.
  const std::string arrow = "\x81\x7C\x81\x84";
  const std::string space = "\x81\x40";
  EXPECT_NE(tc.text().find("\x8C\x8B\x89\xCA" + space + arrow + space), std::string::npos);
}

TEST(SummaryBlockTest, EmptyRunShowsNotANumberTexts) {
  TestConsole tc;
  RunStatistics stats;
  stats.reset();
  printSummaryBlock(tc.console, stats);
  const std::string& text = tc.text();
  for (const char* line :
       {"有効回数：0\r\n", "結果の平均：   -1.#IND00\r\n", "結果の分散： -1.#IND00\r\n",
        "結果の標準偏差： -1.#IND00\r\n", "合計ダイス個数の平均：-1.#IND00\r\n",
        "最大ダイス個数の平均：-1.#IND00\r\n",
        "結果　－＞　最大値: 0            /最小値: 0           \r\n",
        "合計ダイス個数－＞　最大値:0 / 最小値:0\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
