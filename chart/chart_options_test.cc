// The options every chart takes, read from the structure of the SVG text:
// which bars, lines, ticks and labels the document holds and where.
#include "chart/chart_options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/line_chart.h"
#include "chart/svg_chart.h"
#include "chart/testing/rendered_chart.h"
#include "chart/testing/svg_elements.h"

namespace chart {
namespace {

using testing::polylinePoints;
using testing::SvgElement;
using testing::svgElements;

// The bars: the only rects without a fill of their own (their group has it).
std::vector<SvgElement> bars(const std::string& svg) {
  std::vector<SvgElement> found;
  for (const SvgElement& rect : svgElements(svg, "rect")) {
    if (rect.attributes.count("fill") == 0) found.push_back(rect);
  }
  return found;
}

// The labels of the y ticks (right-aligned left of the plot), top to bottom
// as written: in the order of the ticks, bottom first.
std::vector<SvgElement> yTickLabels(const std::string& svg, double x) {
  std::vector<SvgElement> found;
  for (const SvgElement& text : svgElements(svg, "text")) {
    if (text.has("text-anchor", "end") && text.number("x") == x) found.push_back(text);
  }
  return found;
}

std::vector<SvgElement> linesOf(const std::string& svg, const char* colour) {
  std::vector<SvgElement> found;
  for (const SvgElement& line : svgElements(svg, "line")) {
    if (line.has("stroke", colour)) found.push_back(line);
  }
  return found;
}

std::vector<std::string> textsOf(const std::string& svg) {
  std::vector<std::string> texts;
  for (const SvgElement& text : svgElements(svg, "text")) texts.push_back(text.text);
  return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// P(r) = 2^-r for r = 1 .. 30, and 0 at r = 3: a tail that a linear axis
// cuts after 13 and a logarithmic one keeps down to 1e-9.
DistributionChart halvingLaw() {
  DistributionChart chart;
  chart.unit = Unit::kProbability;
  for (int result = 1; result <= 30; ++result) {
    chart.classes.push_back(
        {static_cast<double>(result), result == 3 ? 0 : std::ldexp(1.0, -result)});
  }
  return chart;
}

TEST(ChartOptions, LogAxisKeepsTheTailAndTicksAtPowersOfTen) {
  const DistributionChart chart = halvingLaw();
  ChartOptions log;
  log.logScale = true;
  const ChartLayout layout = layOutChart(chart, log);
  EXPECT_TRUE(layout.y.logarithmic);
  EXPECT_EQ(layout.lastShown, 28u);  // from 30 up, 2^-30 < 1e-9 is cut
  const std::string svg = renderSvg(chart, log);
  // Every nonzero class a bar, and the one of mass 0 none.
  EXPECT_EQ(bars(renderSvg(chart)).size(), 13u);  // up to 14 on a linear axis
  EXPECT_EQ(bars(svg).size(), 28u);
  // Ticks every second power down from 1, equally spaced, rising.
  std::vector<std::string> labels;
  std::vector<double> rows;
  for (const SvgElement& label : yTickLabels(svg, layout.plot.left - 8)) {
    labels.push_back(label.text);
    rows.push_back(label.number("y"));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"1e-10", "1e-8", "1e-6", "0.0001",
                                              "0.01", "1"}));
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_NEAR(rows[i - 1] - rows[i], rows[0] - rows[1], 0.02) << labels[i];
  }
  // A bar's top sits at its value on that axis: 2^-10 a little below 1e-3.
  for (const SvgElement& bar : bars(svg)) {
    double top = bar.number("y");
    double bottom = top + bar.number("height");
    EXPECT_NEAR(bottom, layout.plot.bottom, 0.01);
  }
  EXPECT_NEAR(layout.yPixel(std::ldexp(1.0, -10)),
              layout.yPixel(1e-3) + (layout.yPixel(1e-4) - layout.yPixel(1e-3)) *
                                        (-3 - std::log10(std::ldexp(1.0, -10))),
              1e-6);
}

TEST(ChartOptions, LogAxisBreaksAnOverlayAtAResultOfMassZero) {
  DistributionChart chart = halvingLaw();
  chart.classes.resize(8);
  chart.overlay = chart.classes;
  ChartOptions log;
  log.logScale = true;
  const std::string svg = renderSvg(chart, log);
  std::vector<std::size_t> pieces;
  for (const SvgElement& line : svgElements(svg, "polyline")) {
    if (line.has("stroke", kOverlayColour)) pieces.push_back(polylinePoints(line).size());
  }
  EXPECT_EQ(pieces, (std::vector<std::size_t>{2, 5}));
  // On a linear axis the line runs through 0.
  pieces.clear();
  for (const SvgElement& line : svgElements(renderSvg(chart), "polyline")) {
    if (line.has("stroke", kOverlayColour)) pieces.push_back(polylinePoints(line).size());
  }
  EXPECT_EQ(pieces, (std::vector<std::size_t>{8}));
}

struct RangeCase {
  const char* what;
  double low;
  double high;
  std::size_t bars;
  const char* note;  // empty for none
};

TEST(ChartOptions, XRangeDrawsOnlyItsResults) {
  DistributionChart chart;  // two dice, 3600 trials
  chart.title = "two dice";
  for (int result = 2; result <= 12; ++result) {
    chart.classes.push_back({static_cast<double>(result), 100.0 * (6 - std::abs(result - 7))});
  }
  const RangeCase cases[] = {
      {"the middle", 5, 9, 5, "Not shown: results below 5 and above 9 (33% of the trials)."},
      {"one end", 2, 4, 3, "Not shown: results above 4 (83% of the trials)."},
      {"wider than the data", -5, 20, 11, ""},
      {"no result in it", 20, 30, 0, "Not shown: results below 20 (100% of the trials)."},
  };
  for (const RangeCase& row : cases) {
    SCOPED_TRACE(row.what);
    ChartOptions options;
    options.xRange = ResultRange{row.low, row.high};
    const ChartLayout layout = layOutChart(chart, options);
    EXPECT_EQ(layout.x.min, row.low - 0.5);
    EXPECT_EQ(layout.x.max, row.high + 0.5);
    const std::string svg = renderSvg(chart, options);
    const std::vector<SvgElement> drawn = bars(svg);
    ASSERT_EQ(drawn.size(), row.bars);
    double previous = layout.plot.left;
    for (const SvgElement& bar : drawn) {
      EXPECT_GE(bar.number("x"), previous);
      previous = bar.number("x") + bar.number("width");
    }
    EXPECT_LE(previous, layout.plot.right);
    bool noted = false;
    for (const std::string& text : textsOf(svg)) {
      if (text.rfind("Not shown", 0) != 0) continue;
      noted = true;
      EXPECT_EQ(text, row.note);
    }
    EXPECT_EQ(noted, row.note[0] != '\0');
    for (const SvgElement& text : svgElements(svg, "text")) {
      if (text.has("text-anchor", "middle") && text.number("y") == layout.plot.bottom + 19) {
        double tick = std::stod(text.text);
        EXPECT_GE(tick, row.low);
        EXPECT_LE(tick, row.high);
      }
    }
  }
}

struct MarkCase {
  const char* what;
  double mark;
  double xMin;
  double xMax;
  const char* anchor;
};

TEST(ChartOptions, MarkStandsWhereItsResultsBeginWithItsLabel) {
  DistributionChart chart;
  for (int result = 3; result <= 18; ++result) {
    chart.classes.push_back({static_cast<double>(result), 10});
  }
  chart.markLabel = "P(result \u2265 R) = 23.4%";
  const MarkCase cases[] = {
      {"within the results", 10, 2.5, 18.5, "start"},
      {"at the top, label on the left", 18, 2.5, 18.5, "end"},
      {"above the results, the axis grows", 25, 2.5, 25.5, "end"},
      {"below the results, the axis grows", 1, -0.5, 18.5, "start"},
  };
  for (const MarkCase& row : cases) {
    SCOPED_TRACE(row.what);
    ChartOptions options;
    options.mark = row.mark;
    const ChartLayout layout = layOutChart(chart, options);
    EXPECT_EQ(layout.x.min, row.xMin);
    EXPECT_EQ(layout.x.max, row.xMax);
    const std::string svg = renderSvg(chart, options);
    const std::vector<SvgElement> lines = linesOf(svg, kMarkColour);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].number("x1"), layout.xPixel(row.mark - 0.5), 0.01);
    EXPECT_EQ(lines[0].number("x1"), lines[0].number("x2"));
    EXPECT_EQ(lines[0].number("y1"), layout.plot.top);
    EXPECT_EQ(lines[0].number("y2"), layout.plot.bottom);
    int labels = 0;
    for (const SvgElement& text : svgElements(svg, "text")) {
      if (text.text != chart.markLabel) continue;
      ++labels;
      EXPECT_TRUE(text.has("text-anchor", row.anchor));
    }
    EXPECT_EQ(labels, 1);
  }
  EXPECT_TRUE(linesOf(renderSvg(chart), kMarkColour).empty());
}

TEST(ChartOptions, FailureTextIsWrittenWhenGiven) {
  DistributionChart chart = halvingLaw();
  EXPECT_FALSE(holds(textsOf(renderSvg(chart)), "P(fail) = 0.4%"));
  chart.failureText = "P(fail) = 0.4%";
  EXPECT_TRUE(holds(textsOf(renderSvg(chart)), "P(fail) = 0.4%"));
}

// Two laws: 1..4 and 3..6 with a result of mass 0 in the middle of each.
LineChart twoLaws() {
  LineChart chart;
  chart.series = {{"a", {{1, 0.5}, {2, 0}, {3, 0.25}, {4, 0.25}}, "P(result \u2265 3) = 50%"},
                  {"b", {{3, 0.25}, {4, 0.25}, {5, 0}, {6, 0.5}}, "P(result \u2265 3) = 100%"}};
  return chart;
}

std::vector<std::vector<testing::SvgPoint>> seriesLines(const std::string& svg,
                                                        std::size_t series) {
  std::vector<std::vector<testing::SvgPoint>> lines;
  for (const SvgElement& line : svgElements(svg, "polyline")) {
    if (line.has("stroke", lineStyle(series).colour)) lines.push_back(polylinePoints(line));
  }
  return lines;
}

TEST(ChartOptions, LineChartTakesTheSameOptions) {
  const LineChart chart = twoLaws();
  // Linear: one line a series; logarithmic: broken at the mass 0.
  EXPECT_EQ(seriesLines(renderLineSvg(chart, false), 0).size(), 1u);
  ChartOptions log;
  log.logScale = true;
  const std::string logSvg = renderLineSvg(chart, false, log);
  ASSERT_EQ(seriesLines(logSvg, 0).size(), 2u);
  EXPECT_EQ(seriesLines(logSvg, 0)[0].size(), 2u);
  EXPECT_EQ(seriesLines(logSvg, 1).size(), 2u);
  const std::vector<SvgElement> ticks = yTickLabels(logSvg, 64);
  ASSERT_EQ(ticks.size(), 2u);
  EXPECT_EQ(ticks[0].text, "0.1");
  EXPECT_EQ(ticks[1].text, "1");

  // A range: every point within the plot, the lines of a series in order.
  ChartOptions range;
  range.xRange = ResultRange{2, 4};
  const std::string ranged = renderLineSvg(chart, false, range);
  for (std::size_t series = 0; series < 2; ++series) {
    ASSERT_EQ(seriesLines(ranged, series).size(), 1u);
    const std::vector<testing::SvgPoint> points = seriesLines(ranged, series)[0];
    EXPECT_EQ(points.size(), series == 0 ? 6u : 4u);
    for (std::size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i].x, points[i - 1].x);
    EXPECT_EQ(points.front().x, series == 0 ? 70 : points.front().x);
  }

  // A mark: one line, each series' label in its colour.
  ChartOptions mark;
  mark.mark = 3;
  const std::string marked = renderLineSvg(chart, false, mark);
  ASSERT_EQ(linesOf(marked, kMarkColour).size(), 1u);
  int labels = 0;
  for (const SvgElement& text : svgElements(marked, "text")) {
    for (std::size_t series = 0; series < 2; ++series) {
      if (text.text == chart.series[series].markLabel) {
        ++labels;
        EXPECT_TRUE(text.has("fill", lineStyle(series).colour));
      }
    }
  }
  EXPECT_EQ(labels, 2);
}

}  // namespace
}  // namespace chart
