/*
 * Checks both chart builders. Whole results must become unit-width bars with the sample's mean and
 * nearest-rank percentiles. Classes of odd, even and unit width must land on their true middles,
 * with percentiles taken from the classes and a mean that is either given or computed.
 */
#include "dicelab/result_chart.h"

#include <gtest/gtest.h>

#include <vector>

namespace dicelab {
namespace {

TEST(ResultChart, ResultsBecomeBarsWithTheSampleMarkers) {
  study::ResultHistogram results;
  for (std::int64_t result : {3, 3, 4, 6, 6, 6, 6, 6, 6, 20})
    results.add(result);
  chart::DistributionChart chart = chartOfResults(results, "t");
  ASSERT_EQ(chart.classes.size(), 4u);
  EXPECT_EQ(chart.classes[2].x, 6);
  EXPECT_EQ(chart.classes[2].y, 6);
  EXPECT_EQ(chart.classWidth, 1);
  EXPECT_EQ(chart.unit, chart::Unit::kCount);
  // The ten results sum to 66, so the mean is 6.6.
  EXPECT_DOUBLE_EQ(*chart.mean, 6.6);
  EXPECT_EQ(*chart.percentile5, 3);    // rank 1
  EXPECT_EQ(*chart.percentile95, 20);  // rank 10
}

TEST(ResultChart, ClassesSpanTheirResultsAsDicefreqCountsThem) {
  struct Row {
    std::int32_t width;
    std::vector<dice::FrequencyLine> lines;
    std::vector<double> middles;
    double percentile5;
    double percentile95;
  };
  // Minimum 4: width 3 holds 4..6 (written 5), width 4 holds 4..7 (written
  // 6, the upper of the two middle values), width 1 is the result itself.
  const Row rows[] = {
      {3, {{5, 1}, {8, 1}, {11, 2}, {14, 1}}, {5, 8, 11, 14}, 5, 14},
      {4, {{6, 19}, {14, 1}}, {5.5, 13.5}, 5.5, 5.5},
      {4, {{6, 18}, {14, 2}}, {5.5, 13.5}, 5.5, 13.5},
      {1, {{4, 3}, {7, 1}}, {4, 7}, 4, 7},
  };
  // In the width-4 rows the total is 20, so the 95th rank is 19. Counts 19 and 1 reach it in the
  // first class (5.5); counts 18 and 2 reach it only in the second (13.5).
  for (const Row& row : rows) {
    chart::DistributionChart chart =
        chartOfClasses(row.lines, row.width, 9.5, "t");
    EXPECT_EQ(chart.classWidth, row.width);
    std::vector<double> middles;
    for (const chart::Point& point : chart.classes) middles.push_back(point.x);
    EXPECT_EQ(middles, row.middles) << row.width;
    EXPECT_EQ(*chart.percentile5, row.percentile5) << row.width;
    EXPECT_EQ(*chart.percentile95, row.percentile95) << row.width;
    EXPECT_EQ(*chart.mean, 9.5);
  }
  // No mean is given, so it comes from the class middles: (5*1 + 11*3) / 4 = 9.5. Width 3 leaves
  // the middles unshifted.
  std::vector<dice::FrequencyLine> lines = {{5, 1}, {11, 3}};
  EXPECT_DOUBLE_EQ(*chartOfClasses(lines, 3, std::nullopt, "t").mean, 9.5);
}

}  // namespace
}  // namespace dicelab
