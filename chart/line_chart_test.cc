#include "chart/line_chart.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <utility>

#include "chart/testing/rendered_chart.h"

namespace chart {
namespace {

TEST(LineChartTest, TenSeriesHaveTenStyles) {
  std::set<std::pair<std::string, std::string>> styles;
  std::set<std::string> colours;
  for (std::size_t i = 0; i < 10; ++i) {
    LineStyle style = lineStyle(i);
    styles.insert({style.colour, style.dashes});
    colours.insert(style.colour);
  }
  EXPECT_EQ(styles.size(), 10u);
  EXPECT_EQ(colours.size(), 7u);
}

// Two laws of whole-number results: the first of 1 to 3, the second of 4 to
// 6, so that the picture holds the first line's colour on the left and the
// second's on the right, and both in the legend.
TEST(LineChartTest, EachSeriesIsDrawnInItsOwnColourWithItsLegend) {
  LineChart chart;
  chart.title = "two <laws>";
  chart.xLabel = "result";
  chart.yLabel = "P";
  chart.series = {{"first", {{1, 0.2}, {2, 0.5}, {3, 0.3}}, ""},
                  {"second", {{4, 0.3}, {5, 0.5}, {6, 0.2}}, ""}};
  const std::string svg = renderLineSvg(chart, false);
  EXPECT_NE(svg.find("<title>two &lt;laws&gt;</title>"), std::string::npos);
  EXPECT_NE(svg.find(">first</text>"), std::string::npos);
  EXPECT_NE(svg.find(">second</text>"), std::string::npos);

  const testing::Picture picture = testing::renderSvgPicture(svg);
  auto columnsOf = [&](const char* colour) {
    const int red = std::stoi(std::string(colour + 1, 2), nullptr, 16);
    const int green = std::stoi(std::string(colour + 3, 2), nullptr, 16);
    const int blue = std::stoi(std::string(colour + 5, 2), nullptr, 16);
    std::set<int> columns;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        testing::Rgb pixel = picture.at(x, y);
        if (std::abs(pixel.red - red) < 8 && std::abs(pixel.green - green) < 8 &&
            std::abs(pixel.blue - blue) < 8) {
          columns.insert(x);
        }
      }
    }
    return columns;
  };
  const std::set<int> first = columnsOf(lineStyle(0).colour);
  const std::set<int> second = columnsOf(lineStyle(1).colour);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  // The plot of each line lies on its own side; its legend swatch lies
  // right of both plots.
  EXPECT_LT(*first.begin(), *second.begin());
  EXPECT_GT(*first.rbegin(), *second.rbegin() - 40);
  EXPECT_GT(*first.rbegin(), *second.begin());
}

// The frame says where the picture draws each result: the step of a result
// r runs from r - 0.5 to r + 0.5 through it, in either form of the chart.
TEST(LineChartTest, TheFramePlacesEveryResultWhereItsStepIsDrawn) {
  LineChart chart;
  chart.series = {{"law", {{3, 0.2}, {4, 0.5}, {5, 0.3}}, ""},
                  {"wider", {{1, 0.1}, {9, 0.9}}, ""}};
  for (bool atLeast : {false, true}) {
    if (atLeast) chart.series[0].points = {{3, 1.0}, {4, 0.8}, {5, 0.3}};
    const std::string svg = renderLineSvg(chart, atLeast);
    const LineChartFrame frame = lineChartFrame(chart, atLeast);
    const std::size_t start = svg.find("<polyline points=\"") + 18;
    std::istringstream points(svg.substr(start, svg.find('"', start) - start));
    std::vector<double> xs;
    for (std::string pair; points >> pair;) xs.push_back(std::stod(pair));
    ASSERT_EQ(xs.size(), 6u);
    auto at = [&](double result) {
      return frame.plotLeft + (result - frame.xMin) / (frame.xMax - frame.xMin) *
                                  (frame.plotRight - frame.plotLeft);
    };
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_NEAR(xs[2 * k], at(3 + k - 0.5), 0.01) << atLeast << k;
      EXPECT_NEAR(xs[2 * k + 1], at(3 + k + 0.5), 0.01) << atLeast << k;
    }
    EXPECT_LE(frame.xMin, 1);
    EXPECT_GE(frame.xMax, 9);
  }
}

}  // namespace
}  // namespace chart
