/*
 * Checks layOutChart on small hand-built charts: which classes the tail cut keeps and what share
 * it reports, and the span and pixel mapping of both axes. Also the at-least heights, the scaling
 * and clipping of the overlay, the switch to a step line, and where the legend goes and how the y
 * axis grows to keep it clear.
 */
#include "chart/chart_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace chart {
namespace {

// Classes at firstX, firstX + 1, ... with the given masses, every other field left as
// DistributionChart sets it.
DistributionChart withMasses(const std::vector<double>& masses, Unit unit,
                             double firstX = 1) {
  DistributionChart chart;
  chart.unit = unit;
  for (std::size_t i = 0; i < masses.size(); ++i) {
    chart.classes.push_back({firstX + static_cast<double>(i), masses[i]});
  }
  return chart;
}

// One row of the tail table: masses in, and the expected shown indexes, cut flags and left-out
// share out.
struct TailCase {
  const char* what;
  std::vector<double> masses;
  Unit unit;
  std::size_t firstShown;
  std::size_t lastShown;
  bool cutBelow;
  bool cutAbove;
  double leftOut;
};

TEST(ChartLayout, CutsTailsBelowOneInTenThousand) {
  // Counts {1, 100000, 100000, 5, 3} total 200009, a limit of about 20, so the 1 is cut below and
  // 5 + 3 above. In the last row each 1e-6 is under the 1e-4 limit, but the walk from below stops
  // one class short, so index 1 alone stays.
  const TailCase cases[] = {
      {"both tails of counts",
       {1, 100000, 100000, 5, 3},
       Unit::kCount,
       1,
       2,
       true,
       true,
       9.0 / 200009},
      {"a tail of exactly the limit stays",
       {0.4999, 0.5, 1e-4},
       Unit::kProbability,
       0,
       2,
       false,
       false,
       0},
      {"just below the limit goes",
       {0.4999, 0.5, 4.9e-5, 5e-5},
       Unit::kProbability,
       0,
       1,
       false,
       true,
       4.9e-5 + 5e-5},
      // Probabilities count against 1 even when they do not add up to 1 (the
      // rest being failed trials).
      {"probabilities against one",
       {0.3, 0.3, 0.3, 9e-5},
       Unit::kProbability,
       0,
       2,
       false,
       true,
       9e-5},
      {"empty ends go without a note",
       {0, 3, 4, 0},
       Unit::kCount,
       1,
       2,
       false,
       false,
       0},
      {"one class", {7}, Unit::kCount, 0, 0, false, false, 0},
      {"never everything",
       {1e-6, 1e-6},
       Unit::kProbability,
       1,
       1,
       true,
       false,
       1e-6},
  };
  for (const TailCase& row : cases) {
    ChartLayout layout = layOutChart(withMasses(row.masses, row.unit));
    EXPECT_EQ(layout.firstShown, row.firstShown) << row.what;
    EXPECT_EQ(layout.lastShown, row.lastShown) << row.what;
    EXPECT_EQ(layout.cutBelow, row.cutBelow) << row.what;
    EXPECT_EQ(layout.cutAbove, row.cutAbove) << row.what;
    EXPECT_DOUBLE_EQ(layout.leftOut, row.leftOut) << row.what;
  }
}

// Midpoints 6 to 14 with width 2: the tail cut keeps the classes at 8 and 10, so the axis runs
// from edge 7 to edge 11.
TEST(ChartLayout, AxesSpanTheShownClassesAndTheHighestValue) {
  DistributionChart chart =
      withMasses({1, 100000, 60000, 5, 3}, Unit::kCount, 3);
  chart.classWidth = 2;
  for (Point& point : chart.classes) point.x *= 2;  // midpoints 6, 8, ... 14
  ChartLayout layout = layOutChart(chart);
  EXPECT_EQ(layout.x.min, 7);
  EXPECT_EQ(layout.x.max, 11);
  EXPECT_EQ(layout.y.min, 0);
  EXPECT_EQ(layout.y.max, 100000);
  EXPECT_EQ(layout.xPixel(7), layout.plot.left);
  EXPECT_EQ(layout.xPixel(11), layout.plot.right);
  EXPECT_EQ(layout.yPixel(0), layout.plot.bottom);
  EXPECT_EQ(layout.yPixel(100000), layout.plot.top);
  EXPECT_EQ(layout.heights, (std::vector<double>{100000, 60000}));
  EXPECT_FALSE(layout.steps);

  // The axis ends on a tick above the highest bar.
  chart.classes[1].y = 100001;
  EXPECT_EQ(layOutChart(chart).y.max, 120000);
  EXPECT_EQ(layOutChart(chart).y.ticks.values.back(), 120000);
}

// The total is 100000 and the final 1 is cut, yet each height still includes it: 9999 + 1 gives
// 0.1. Shares put y.max at 1.
TEST(ChartLayout, AtLeastModeCountsFromEachClassUpIncludingTheCutTail) {
  DistributionChart chart =
      withMasses({40000, 30000, 20000, 9999, 1}, Unit::kCount);
  chart.atLeast = true;
  ChartLayout layout = layOutChart(chart);
  EXPECT_EQ(layout.lastShown, 3u);
  ASSERT_EQ(layout.heights.size(), 4u);
  EXPECT_DOUBLE_EQ(layout.heights[0], 1);
  EXPECT_DOUBLE_EQ(layout.heights[1], 0.6);
  EXPECT_DOUBLE_EQ(layout.heights[2], 0.3);
  EXPECT_DOUBLE_EQ(layout.heights[3], 0.1);
  EXPECT_TRUE(layout.steps);
  EXPECT_EQ(layout.y.max, 1);
}

TEST(ChartLayout, OverlayIsScaledToTheCountsAndClippedToTheAxis) {
  DistributionChart chart = withMasses({100, 300, 600}, Unit::kCount, 2);
  chart.classWidth = 2;
  for (Point& point : chart.classes) point.x *= 2;  // classes [3,5] [5,7] [7,9]
  chart.overlay = {{2, 0.1}, {4, 0.2}, {6, 0.3}, {8, 0.25}, {10, 0.15}};
  // The axis spans 3 to 9, so overlay points at 2 and 10 are dropped; the rest are scaled by the
  // total count 1000.
  ChartLayout layout = layOutChart(chart);
  ASSERT_EQ(layout.overlay.size(), 3u);
  EXPECT_EQ(layout.overlay[0].x, 4);
  EXPECT_DOUBLE_EQ(layout.overlay[0].y, 0.2 * 1000);
  EXPECT_DOUBLE_EQ(layout.overlay[2].y, 0.25 * 1000);

  chart.atLeast = true;
  layout = layOutChart(chart);
  ASSERT_EQ(layout.overlay.size(), 3u);
  // At-least overlay sums run over the unclipped list: 0.2 + 0.3 + 0.25 + 0.15 = 0.9 at x = 4, and
  // 0.25 + 0.15 = 0.4 at x = 8.
  EXPECT_DOUBLE_EQ(layout.overlay[0].y, 0.9);
  EXPECT_DOUBLE_EQ(layout.overlay[2].y, 0.4);

  chart.atLeast = false;
  chart.unit = Unit::kProbability;
  for (Point& point : chart.classes) point.y /= 1000;
  // For probabilities the overlay is not scaled: the point at 6 keeps 0.3.
  EXPECT_DOUBLE_EQ(layOutChart(chart).overlay[1].y, 0.3);
}

TEST(ChartLayout, ClassesTooNarrowForBarsBecomeAStepLine) {
  // 400 classes on a 692-pixel plot are about 1.7 pixels each, under the 3-pixel limit; 200 are
  // about 3.5.
  std::vector<double> masses(400, 1.0);
  EXPECT_TRUE(layOutChart(withMasses(masses, Unit::kCount)).steps);
  masses.resize(200);
  EXPECT_FALSE(layOutChart(withMasses(masses, Unit::kCount)).steps);
}

TEST(ChartLayout, LegendKeepsClearOfTheData) {
  std::vector<double> rising;
  for (int i = 1; i <= 20; ++i) rising.push_back(i);
  DistributionChart chart = withMasses(rising, Unit::kCount);
  chart.dataLabel = "trials";
  // Rising bars stand high at the right and low at the left, so the box moves left and the axis
  // stays at 20.
  ChartLayout layout = layOutChart(chart);
  EXPECT_EQ(layout.legendBox.left, layout.plot.left + 10);
  EXPECT_EQ(layout.y.max, 20);

  std::reverse(chart.classes.begin(), chart.classes.end());
  for (std::size_t i = 0; i < chart.classes.size(); ++i) chart.classes[i].x = i + 1.0;
  // Mirrored, the right is the low side and keeps the box.
  layout = layOutChart(chart);
  EXPECT_EQ(layout.legendBox.right, layout.plot.right - 10);
  EXPECT_EQ(layout.y.max, 20);

  // Flat: the axis grows, on whole ticks, until the bars pass under the box.
  chart = withMasses(std::vector<double>(20, 10.0), Unit::kCount);
  chart.dataLabel = "trials";
  chart.mean = 10;
  layout = layOutChart(chart);
  ASSERT_EQ(layout.legend.size(), 2u);
  EXPECT_EQ(layout.legend[0].label, "trials");
  EXPECT_EQ(layout.legend[1].swatch, Swatch::kMean);
  // Two entries put the box bottom at plot.top + 70. The bars must sit at least 4 pixels below it,
  // but no more than a fifth of the 356-pixel plot height further down.
  EXPECT_GE(layout.yPixel(10), layout.legendBox.bottom + 4);
  EXPECT_LT(layout.yPixel(10), layout.legendBox.bottom + 4 + 0.2 * 356);
  EXPECT_EQ(layout.y.ticks.values.back(), layout.y.max);
}

}  // namespace
}  // namespace chart
