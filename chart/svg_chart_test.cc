// The chart as rsvg-convert draws it: each test looks at pixels of the
// picture, placed through the layout the document was made from.
#include "chart/svg_chart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <locale>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/testing/rendered_chart.h"

namespace chart {
namespace {

using chart::testing::Picture;
using chart::testing::Rgb;
using PixelTest = std::function<bool(Rgb)>;

// A pixel matches when every channel lies within tolerance of the given colour.
bool near(Rgb pixel, int red, int green, int blue, int tolerance) {
  return std::abs(pixel.red - red) <= tolerance &&
         std::abs(pixel.green - green) <= tolerance &&
         std::abs(pixel.blue - blue) <= tolerance;
}
// This is the bar colour kBarColour with a tolerance of 30 for antialiased edges; the step fill
// kStepFillColour is held closer, at 12.
bool isBar(Rgb pixel) { return near(pixel, 0x5b, 0x8f, 0xc7, 30); }
bool isStepFill(Rgb pixel) { return near(pixel, 0xc6, 0xd8, 0xec, 12); }
// Overlay red is told apart by a strong red channel with weak green and blue; ink by all three
// channels being dark.
bool isOverlay(Rgb pixel) {
  return pixel.red > 150 && pixel.green < 120 && pixel.blue < 120;
}
bool isInk(Rgb pixel) {
  return pixel.red < 110 && pixel.green < 110 && pixel.blue < 110;
}

// Pixel k covers coordinates from k to k + 1, so a document coordinate is floored to find its
// pixel.
int column(double x) { return static_cast<int>(std::floor(x)); }
int row(double y) { return static_cast<int>(std::floor(y)); }

// The rows from `top` to `bottom` (inclusive) of column `x` that pass `test`.
std::vector<int> rowsWhere(const Picture& picture, int x, int top, int bottom,
                           const PixelTest& test) {
  std::vector<int> rows;
  for (int y = top; y <= bottom; ++y) {
    if (test(picture.at(x, y))) rows.push_back(y);
  }
  return rows;
}

// The mean row index. Callers assert that rows is non-empty first, then add 0.5 to move from a row
// index to the centre of that pixel.
double middleOf(const std::vector<int>& rows) {
  double sum = 0;
  for (int y : rows) sum += y;
  return sum / rows.size();
}

int countInRegion(const Picture& picture, int left, int top, int right,
                  int bottom, const PixelTest& test) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += test(picture.at(x, y));
  }
  return count;
}

// Two dice with the result 9 missing, so that one class stands empty.
DistributionChart twoDice() {
  // Counts rise by 100 per result to 600 at 7 and fall back again, with result 9 left out: 3200
  // trials in all.
  DistributionChart chart;
  chart.title = "Two dice, 3200 trials";
  chart.xLabel = "result";
  chart.yLabel = "trials";
  chart.dataLabel = "simulation";
  for (auto [result, count] : {std::pair{2, 100},
                               {3, 200},
                               {4, 300},
                               {5, 400},
                               {6, 500},
                               {7, 600},
                               {8, 500},
                               {10, 300},
                               {11, 200},
                               {12, 100}}) {
    chart.classes.push_back(
        {static_cast<double>(result), static_cast<double>(count)});
  }
  return chart;
}

TEST(SvgChart, BarsStandWhereTheDataSays) {
  DistributionChart chart = twoDice();
  chart.dataLabel = "";  // no legend swatch in the columns looked at
  ChartLayout layout = layOutChart(chart);
  Picture picture = testing::renderSvgPicture(renderSvg(chart));
  ASSERT_EQ(picture.width(), 800);
  ASSERT_EQ(picture.height(), 500);
  int plotTop = row(layout.plot.top);
  // Stopping one row above the axis row keeps the horizontal axis line out of the scan.
  int plotBottom = row(layout.plot.bottom) - 1;
  // Pixels per trial, taking the value axis to start at 0.
  double pixelsPerCount = (layout.plot.bottom - layout.plot.top) / layout.y.max;
  // Pixels per unit of x, which is one class here since each class is expected to span bar.x ±
  // 0.5.
  double classPixels = layout.xPixel(1) - layout.xPixel(0);

  for (const Point& bar : chart.classes) {
    SCOPED_TRACE(bar.x);
    int x = column(layout.xPixel(bar.x));
    std::vector<int> rows = rowsWhere(picture, x, plotTop, plotBottom, isBar);
    ASSERT_FALSE(rows.empty());
    // One solid bar from the axis up to its count.
    EXPECT_EQ(rows.back() - rows.front() + 1, static_cast<int>(rows.size()));
    EXPECT_NEAR(rows.back(), plotBottom, 1);
    // A bar of 600 trials spans about 600 * pixelsPerCount rows, within 1.5.
    EXPECT_NEAR(rows.size(), bar.y * pixelsPerCount, 1.5);
    // As wide as its class, less a thin gap on either side.
    int y = (rows.front() + rows.back()) / 2;
    int left = x;
    int right = x;
    while (isBar(picture.at(left - 1, y))) --left;
    while (isBar(picture.at(right + 1, y))) ++right;
    // The edges sit 1 pixel inside the class bounds, the gap drawBars leaves on bars at least 6
    // pixels wide.
    EXPECT_NEAR(left, layout.xPixel(bar.x - 0.5) + 1, 1.5);
    EXPECT_NEAR(right + 1, layout.xPixel(bar.x + 0.5) - 1, 1.5);
    EXPECT_NEAR(right - left + 1, classPixels - 2, 2);
  }
  // Nothing stands at the missing result.
  EXPECT_TRUE(
      rowsWhere(picture, column(layout.xPixel(9)), plotTop, plotBottom, isBar)
          .empty());
}

TEST(SvgChart, OverlayFollowsTheLawScaledToTheCounts) {
  DistributionChart chart;
  for (int result = 2; result <= 12; ++result) {
    // Eleven classes of 300 make 3300 trials, so each overlay probability is expected at
    // probability * 3300 counts.
    chart.classes.push_back({static_cast<double>(result), 300});
    chart.overlay.push_back(
        {static_cast<double>(result), (6 - std::abs(result - 7)) / 36.0});
  }
  ChartLayout layout = layOutChart(chart);
  Picture picture = testing::renderSvgPicture(renderSvg(chart));
  auto expected = [&](double x) {
    // At 6.5 the law gives 5.5 / 36 = 0.153, drawn at about 504 counts. The halfway points check
    // the straight segments between results.
    double probability =
        (6 - std::abs(x - 7)) / 36.0;  // linear between results
    return layout.yPixel(probability * 3300);
  };
  // At every result and halfway between two.
  for (double x = 2; x <= 12; x += 0.5) {
    SCOPED_TRACE(x);
    if (x == 7) continue;  // the peak, where the line bends
    std::vector<int> rows =
        rowsWhere(picture, column(layout.xPixel(x)), row(layout.plot.top),
                  row(layout.plot.bottom), isOverlay);
    ASSERT_FALSE(rows.empty());
    EXPECT_NEAR(middleOf(rows) + 0.5, expected(x), 2);
  }
}

TEST(SvgChart, AtLeastModeDrawsBothLawsFromEachResultUp) {
  DistributionChart chart;
  chart.atLeast = true;
  // Counts 2, 2, 3, 3 total 10. At least 1 holds all 10, at least 2 holds 8, at least 3 holds 6
  // and at least 4 holds 3, giving the fractions in dataAtLeast.
  chart.classes = {{1, 2}, {2, 2}, {3, 3}, {4, 3}};
  chart.overlay = {{1, 0.4}, {2, 0.3}, {3, 0.2}, {4, 0.1}};
  const double dataAtLeast[] = {1, 0.8, 0.6, 0.3};
  // Likewise the law's tail sums: 1, then 0.3 + 0.2 + 0.1 = 0.6, then 0.3, then 0.1.
  const double lawAtLeast[] = {1, 0.6, 0.3, 0.1};
  ChartLayout layout = layOutChart(chart);
  ASSERT_TRUE(layout.steps);
  Picture picture = testing::renderSvgPicture(renderSvg(chart));
  int plotTop = row(layout.plot.top);
  // Stopping two rows above the axis keeps its line out of the scan.
  int plotBottom = row(layout.plot.bottom) - 2;
  for (int result = 1; result <= 4; ++result) {
    SCOPED_TRACE(result);
    // Beside the overlay's dot, which sits in the middle of the class.
    int x = column(layout.xPixel(result + 0.3));
    // The outline stroke has the bar colour. Its first row is the class's top, and the rows under
    // it down to the axis must be step fill.
    std::vector<int> outline =
        rowsWhere(picture, x, plotTop, plotBottom, isBar);
    if (result > 1) {  // at 1 the overlay covers the outline
      ASSERT_FALSE(outline.empty());
      EXPECT_NEAR(outline.front(), layout.yPixel(dataAtLeast[result - 1]), 2);
      std::vector<int> filled =
          rowsWhere(picture, x, outline.back() + 1, plotBottom, isStepFill);
      EXPECT_GE(filled.size(), 0.9 * (plotBottom - outline.back()));
    }
    std::vector<int> law = rowsWhere(picture, column(layout.xPixel(result)),
                                     plotTop, plotBottom, isOverlay);
    ASSERT_FALSE(law.empty());
    EXPECT_NEAR(middleOf(law) + 0.5, layout.yPixel(lawAtLeast[result - 1]), 2);
  }
}

TEST(SvgChart, TitleAxisLabelsTicksAndLegendAreDrawn) {
  DistributionChart chart = twoDice();
  DistributionChart unlabelled = chart;
  // The bare chart differs only in its texts, so each region must have ink in one picture and none
  // in the other.
  unlabelled.title = unlabelled.xLabel = unlabelled.yLabel =
      unlabelled.dataLabel = "";
  ChartLayout layout = layOutChart(chart);
  Picture labelled = testing::renderSvgPicture(renderSvg(chart));
  Picture bare = testing::renderSvgPicture(renderSvg(unlabelled));
  const Rect& plot = layout.plot;
  struct Region {
    const char* what;
    int left, top, right, bottom;
  };
  // These are the bands where the title, the x label, the rotated y label and the legend's first
  // row are expected. The x bounds also go through row, which floors the same way as column.
  const Region regions[] = {
      {"title", 100, 10, 700, 38},
      {"x label", row(plot.left), row(plot.bottom) + 28, row(plot.right),
       row(plot.bottom) + 50},
      {"y label", 6, row(plot.top), 30, row(plot.bottom)},
      {"legend", row(plot.right) - 120, row(plot.top) + 24,
       row(plot.right) - 12, row(plot.top) + 44},
  };
  for (const Region& region : regions) {
    EXPECT_GT(countInRegion(labelled, region.left, region.top, region.right,
                            region.bottom, isInk),
              20)
        << region.what;
    EXPECT_EQ(countInRegion(bare, region.left, region.top, region.right,
                            region.bottom, isInk),
              0)
        << region.what;
  }
  for (double tick : layout.x.ticks.values) {
    int x = column(layout.xPixel(tick));
    // Tick labels are drawn even without axis texts, so they are looked for in the bare picture:
    // within 10 pixels of each x tick, 8 to 24 below the plot.
    EXPECT_GT(countInRegion(bare, x - 10, row(plot.bottom) + 8, x + 10,
                            row(plot.bottom) + 24, isInk),
              5)
        << "x tick " << tick;
  }
  for (double tick : layout.y.ticks.values) {
    int y = row(layout.yPixel(tick));
    // Y tick labels lie left of the plot, between 50 and 7 pixels off its edge, within 6 rows of
    // the tick.
    EXPECT_GT(countInRegion(bare, row(plot.left) - 50, y - 6,
                            row(plot.left) - 7, y + 6, isInk),
              5)
        << "y tick " << tick;
  }
  std::string svg = renderSvg(chart);
  // Each text must appear as a text element's content, including the tick labels 600 and 12.
  for (const char* text :
       {">Two dice, 3200 trials</text>", ">result</text>", ">trials</text>",
        ">simulation</text>", ">600</text>", ">12</text>"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

TEST(SvgChart, MarkersStandAtTheMeanAndThePercentiles) {
  DistributionChart plain = twoDice();
  plain.dataLabel = "";
  DistributionChart marked = plain;
  marked.mean = 7.1;
  marked.percentile5 = 3;
  marked.percentile95 = 11;
  ChartLayout layout = layOutChart(marked);
  Picture without = testing::renderSvgPicture(renderSvg(plain));
  Picture with = testing::renderSvgPicture(renderSvg(marked));
  // Rows below the marker labels where the marker changed the picture.
  auto changedRows = [&](double value) {
    int x = column(layout.xPixel(value));
    int changed = 0;
    for (int y = row(layout.plot.top) + 20; y < row(layout.plot.bottom); ++y) {
      for (int dx = -1; dx <= 1; ++dx) {
        Rgb a = with.at(x + dx, y);
        Rgb b = without.at(x + dx, y);
        if (std::abs(a.red - b.red) + std::abs(a.green - b.green) +
                std::abs(a.blue - b.blue) >
            60) {
          ++changed;
          break;
        }
      }
    }
    return changed / (layout.plot.bottom - layout.plot.top - 20);
  };
  // The thresholds sit below the on fractions 7/11 = 0.64 and 2/5 = 0.4. At 5 there is no marker,
  // so nothing may change there.
  EXPECT_GT(changedRows(7.1), 0.5);  // dashes of 7 in 11
  EXPECT_GT(changedRows(3), 0.3);    // dots of 2 in 5
  EXPECT_GT(changedRows(11), 0.3);
  EXPECT_EQ(changedRows(5), 0);
  std::string svg = renderSvg(marked);
  for (const char* text :
       {">mean = 7.1</text>", ">P5 = 3</text>", ">P95 = 11</text>"}) {
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  }
}

TEST(SvgChart, LongTailIsCutWithANoteOfWhatWasLeftOut) {
  // 2^(30 - r) trials had the result r: from 15 up the rest is 65535 of
  // 2^30 - 1 trials, below one in ten thousand.
  DistributionChart chart;
  for (int result = 1; result <= 30; ++result) {
    chart.classes.push_back(
        {static_cast<double>(result), std::ldexp(1.0, 30 - result)});
  }
  DistributionChart shortTail = chart;
  // The short chart keeps results 1 to 14 and raises the last to 2^20, leaving no tail to cut and
  // so no note.
  shortTail.classes.resize(14);
  shortTail.classes.back().y = std::ldexp(1.0, 20);
  Picture cut = testing::renderSvgPicture(renderSvg(chart));
  Picture whole = testing::renderSvgPicture(renderSvg(shortTail));
  // The note row near the bottom edge has ink only when a tail was cut.
  EXPECT_GT(countInRegion(cut, 80, 482, 500, 498, isInk), 50);
  EXPECT_EQ(countInRegion(whole, 80, 482, 500, 498, isInk), 0);
  // The cut ends at the right edge of class 14, which is 14 + 0.5.
  EXPECT_EQ(layOutChart(chart).x.max, 14.5);
  EXPECT_NE(renderSvg(chart).find(
                ">Not shown: results above 14 (0.0061% of the trials).</text>"),
            std::string::npos);

  chart.unit = Unit::kProbability;
  for (Point& point : chart.classes) point.y = std::ldexp(point.y, -30);
  chart.classes[0].y = 0;  // an empty class on the left is not a tail
  // Class 2 now holds 5e-5 and is cut too. Added to the right tail's 65535 * 2^-30 = 6.1e-5, that
  // leaves out 1.1e-4, written as 0.00011.
  chart.classes[1].y = 5e-5;
  EXPECT_NE(renderSvg(chart).find(">Not shown: results below 3 and above 14 "
                                  "(probability 0.00011).</text>"),
            std::string::npos);
}

TEST(SvgChart, AnyTitleGivesADocumentTheRendererReads) {
  DistributionChart chart = twoDice();
  chart.title = "<b>&\xff\x01'\" 4D6 \xe2\x89\xa5";
  std::string svg = renderSvg(chart);
  // The expected text is the escaped form of the title. The picture check then shows that the
  // renderer still reads the document and draws the title.
  EXPECT_NE(svg.find(">&lt;b&gt;&amp;\xEF\xBF\xBD\xEF\xBF\xBD&apos;&quot; 4D6 "
                     "\xe2\x89\xa5</text>"),
            std::string::npos);
  Picture picture = testing::renderSvgPicture(svg);
  EXPECT_GT(countInRegion(picture, 100, 10, 700, 38, isInk), 20);
}

// Decimal commas and digit groups, as many locales have them.
struct CommaNumbers : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(SvgChart, NumbersDoNotDependOnTheLocale) {
  DistributionChart chart = twoDice();
  chart.mean = 7.0625;
  chart.percentile5 = 3;
  chart.percentile95 = 11;
  for (Point& point : chart.classes) point.y *= 1000;
  std::string classic = renderSvg(chart);
  // The global locale is swapped only around the second render and restored after it, so later
  // tests see the old one.
  std::locale previous = std::locale::global(
      std::locale(std::locale::classic(), new CommaNumbers));
  std::string commas = renderSvg(chart);
  std::locale::global(previous);
  // The two documents must match byte for byte. 600 * 1000 stays 600000 with no group separators,
  // and the mean 7.0625 is written to four significant digits.
  EXPECT_EQ(commas, classic);
  EXPECT_NE(classic.find(">600000</text>"), std::string::npos);
  EXPECT_NE(classic.find(">mean = 7.062</text>"), std::string::npos);
}

}  // namespace
}  // namespace chart
