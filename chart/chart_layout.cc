#include "chart/chart_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "chart/xml_text.h"

namespace chart {
namespace {

constexpr Rect kPlotArea{80, 64, 772, 420};
// Below this many pixels a bar and the gap beside it no longer read as a bar.
constexpr double kNarrowestBar = 3;

double sumOf(const std::vector<Point>& points) {
  double sum = 0;
  for (const Point& point : points) sum += point.y;
  return sum;
}

// The sum of y from every point to the end.
std::vector<double> sumsFromEach(const std::vector<Point>& points) {
  std::vector<double> sums(points.size());
  double sum = 0;
  for (std::size_t i = points.size(); i-- > 0;) {
    sum += points[i].y;
    sums[i] = sum;
  }
  return sums;
}

void cutTails(const DistributionChart& chart, double whole,
              ChartLayout* layout) {
  const std::vector<Point>& classes = chart.classes;
  double limit = kTailCut * whole;
  std::size_t first = 0;
  std::size_t last = classes.size() - 1;
  double below = 0;
  while (first < last && below + classes[first].y < limit)
    below += classes[first++].y;
  double above = 0;
  while (last > first && above + classes[last].y < limit)
    above += classes[last--].y;
  layout->firstShown = first;
  layout->lastShown = last;
  layout->cutBelow = below > 0;
  layout->cutAbove = above > 0;
  layout->leftOut = (below + above) / whole;
}

Axis valueAxis(double highest, double minStep) {
  Axis axis;
  axis.min = 0;
  axis.ticks = niceTicks(0, highest > 0 ? highest : 1, 6, minStep);
  double step = axis.ticks.step;
  axis.max = axis.ticks.values.back();
  if (axis.max < highest) {
    axis.max = std::ceil(highest / step - 1e-9) * step;
    axis.ticks.values.push_back(axis.max);
  }
  return axis;
}

std::vector<LegendEntry> legendEntries(const DistributionChart& chart,
                                       const ChartLayout& layout) {
  std::vector<LegendEntry> entries;
  if (!chart.dataLabel.empty()) {
    entries.push_back(
        {layout.steps ? Swatch::kStep : Swatch::kBar, chart.dataLabel});
  }
  if (!layout.overlay.empty() && !chart.overlayLabel.empty()) {
    entries.push_back({Swatch::kOverlay, chart.overlayLabel});
  }
  if (layout.shows(chart.mean)) entries.push_back({Swatch::kMean, "mean"});
  if (layout.shows(chart.percentile5) || layout.shows(chart.percentile95)) {
    entries.push_back({Swatch::kPercentile, "percentiles 5 and 95"});
  }
  return entries;
}

// The highest value drawn between the pixel columns `left` and `right`.
double highestBetween(const DistributionChart& chart, const ChartLayout& layout,
                      double left, double right) {
  double highest = 0;
  double half = chart.classWidth / 2;
  for (std::size_t i = layout.firstShown; i <= layout.lastShown; ++i) {
    if (layout.xPixel(chart.classes[i].x + half) >= left &&
        layout.xPixel(chart.classes[i].x - half) <= right) {
      highest = std::max(highest, layout.heights[i - layout.firstShown]);
    }
  }
  for (const Point& point : layout.overlay) {
    double x = layout.xPixel(point.x);
    if (x >= left && x <= right) highest = std::max(highest, point.y);
  }
  return highest;
}

void placeLegend(const DistributionChart& chart, ChartLayout* layout) {
  layout->legend = legendEntries(chart, *layout);
  if (layout->legend.empty()) return;
  std::size_t longest = 0;
  for (const LegendEntry& entry : layout->legend) {
    longest = std::max(longest, characterCount(entry.label));
  }
  const Rect& plot = layout->plot;
  double width = std::min(40 + longest * kCharacterWidth * 12, 360.0);
  double top = plot.top + 24;
  double bottom = top + 10 + 18 * layout->legend.size();
  Rect right{plot.right - 10 - width, top, plot.right - 10, bottom};
  Rect left{plot.left + 10, top, plot.left + 10 + width, bottom};
  // Below this many pixels from the top of the plot the data stay clear.
  double clearance = bottom + 4 - plot.top;
  double roomFor = layout->y.max * (1 - clearance / (plot.bottom - plot.top));
  double rightHighest = highestBetween(chart, *layout, right.left, right.right);
  double leftHighest = highestBetween(chart, *layout, left.left, left.right);
  layout->legendBox =
      rightHighest <= roomFor || rightHighest <= leftHighest ? right : left;
  double highest = std::min(rightHighest, leftHighest);
  if (highest <= roomFor) return;
  Axis& y = layout->y;
  double needed =
      highest * (plot.bottom - plot.top) / (plot.bottom - plot.top - clearance);
  while (y.max < needed) {
    y.max += y.ticks.step;
    y.ticks.values.push_back(y.max);
  }
}

}  // namespace

bool ChartLayout::shows(const std::optional<double>& value) const {
  return value && *value >= x.min && *value <= x.max;
}

double ChartLayout::xPixel(double value) const {
  return plot.left +
         (value - x.min) / (x.max - x.min) * (plot.right - plot.left);
}

double ChartLayout::yPixel(double value) const {
  return plot.bottom -
         (value - y.min) / (y.max - y.min) * (plot.bottom - plot.top);
}

ChartLayout layOutChart(const DistributionChart& chart) {
  assert(!chart.classes.empty() && chart.classWidth > 0);
  ChartLayout layout;
  layout.plot = kPlotArea;
  double total = sumOf(chart.classes);
  assert(total > 0);
  double whole = chart.unit == Unit::kCount ? total : 1;
  cutTails(chart, whole, &layout);

  double halfWidth = chart.classWidth / 2;
  layout.x.min = chart.classes[layout.firstShown].x - halfWidth;
  layout.x.max = chart.classes[layout.lastShown].x + halfWidth;
  layout.x.ticks =
      niceTicks(layout.x.min, layout.x.max, 10, chart.classWidth >= 1 ? 1 : 0);

  std::vector<double> fromEach = sumsFromEach(chart.classes);
  for (std::size_t i = layout.firstShown; i <= layout.lastShown; ++i) {
    layout.heights.push_back(chart.atLeast ? fromEach[i] / whole
                                           : chart.classes[i].y);
  }
  double overlayScale = chart.unit == Unit::kCount ? total : 1;
  std::vector<double> lawFromEach = sumsFromEach(chart.overlay);
  for (std::size_t i = 0; i < chart.overlay.size(); ++i) {
    double x = chart.overlay[i].x;
    if (x < layout.x.min || x > layout.x.max) continue;
    layout.overlay.push_back({x, chart.atLeast
                                     ? lawFromEach[i]
                                     : chart.overlay[i].y * overlayScale});
  }

  double highest =
      *std::max_element(layout.heights.begin(), layout.heights.end());
  for (const Point& point : layout.overlay)
    highest = std::max(highest, point.y);
  // Counts come in whole numbers; a share or a probability does not.
  bool wholeNumbers = chart.unit == Unit::kCount && !chart.atLeast;
  layout.y = valueAxis(highest, wholeNumbers ? 1 : 0);

  double barPixels = chart.classWidth * (layout.plot.right - layout.plot.left) /
                     (layout.x.max - layout.x.min);
  layout.steps = chart.atLeast || barPixels < kNarrowestBar;
  placeLegend(chart, &layout);
  return layout;
}

}  // namespace chart
