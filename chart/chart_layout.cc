/*
 * Turns a DistributionChart into pixel positions on a fixed plot area. layOutChart first picks the
 * classes to show: those inside a chosen range of results, or all but the thin tails. It then
 * spans the x axis over them and any mark line, computes the bar or at-least heights and the
 * clipped overlay, fits a linear or logarithmic y axis to the highest of those, and chooses
 * between bars and a step line. The legend is placed last and may raise the y axis, so xPixel and
 * yPixel, which read the stored plot and axes, are final only once layOutChart returns.
 */
#include "chart/chart_layout.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "chart/xml_text.h"

namespace chart {
namespace {

// The plot's corners in picture pixels: 80 from the left, 64 from the top, 28 from the right and
// 80 from the bottom of the 800 x 500 picture.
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
  // Counting down with i-- > 0 visits size-1 down to 0 and does nothing for an empty vector, with
  // no unsigned wraparound.
  for (std::size_t i = points.size(); i-- > 0;) {
    sum += points[i].y;
    sums[i] = sum;
  }
  return sums;
}

// Drops classes from each end while the dropped mass stays strictly below cut * whole. For counts
// {1, 100000, 100000, 5, 3} and cut 1e-4 the limit is 20.0009, so the 1 goes below and the 3 and 5
// (8 in all) go above, leaving indexes 1 to 2 and leftOut 9 / 200009. Needs at least one class.
void cutTails(const DistributionChart& chart, double whole, double cut,
              ChartLayout* layout) {
  const std::vector<Point>& classes = chart.classes;
  double limit = cut * whole;
  std::size_t first = 0;
  std::size_t last = classes.size() - 1;
  double below = 0;
  // first < last keeps at least one class however small the masses, and a tail whose sum equals
  // the limit exactly stays in.
  while (first < last && below + classes[first].y < limit)
    below += classes[first++].y;
  double above = 0;
  while (last > first && above + classes[last].y < limit)
    above += classes[last--].y;
  layout->firstShown = first;
  layout->lastShown = last;
  // Classes of zero mass can be cut, but only a cut with mass raises the flags and the note.
  layout->cutBelow = below > 0;
  layout->cutAbove = above > 0;
  layout->leftOut = (below + above) / whole;
  // Whole-number results are named by their value, classes by their edges.
  bool byValue = chart.classWidth == 1;
  double half = chart.classWidth / 2;
  // With width 2 a class at 8 spans 7 to 9, so shownLow becomes 7.
  layout->shownLow = byValue ? classes[first].x : classes[first].x - half;
  layout->shownHigh = byValue ? classes[last].x : classes[last].x + half;
}

// The classes that hold a result of `range`: a class spans its results from
// x - width / 2 + 1/2 to x + width / 2 - 1/2. Returns how many.
std::size_t keepRange(const DistributionChart& chart, double whole,
                      const ResultRange& range, ChartLayout* layout) {
  const std::vector<Point>& classes = chart.classes;
  double half = chart.classWidth / 2;
  double below = 0;
  double above = 0;
  std::size_t first = classes.size();
  std::size_t last = 0;
  // A class stays when any part of its span reaches a result from low to high. With width 2 and
  // range 5 to 6, a class at 4 reaches 5 > 4.5 and stays, while one at 3 reaches only 4 and counts
  // below.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    if (classes[i].x + half <= range.low - 0.5) {
      below += classes[i].y;
    } else if (classes[i].x - half >= range.high + 0.5) {
      above += classes[i].y;
    } else {
      first = std::min(first, i);
      last = i;
    }
  }
  // With no class in range, firstShown becomes 0 and lastShown stays 0, and the returned 0 leaves
  // heights empty.
  layout->firstShown = first == classes.size() ? 0 : first;
  layout->lastShown = last;
  layout->cutBelow = below > 0;
  layout->cutAbove = above > 0;
  layout->leftOut = (below + above) / whole;
  layout->shownLow = range.low;
  layout->shownHigh = range.high;
  return first == classes.size() ? 0 : last - first + 1;
}

// A linear axis from 0 with about 6 ticks; an all-zero chart gets the ticks of 0 to 1.
Axis valueAxis(double highest, double minStep) {
  Axis axis;
  axis.min = 0;
  axis.ticks = niceTicks(0, highest > 0 ? highest : 1, 6, minStep);
  double step = axis.ticks.step;
  axis.max = axis.ticks.values.back();
  if (axis.max < highest) {
    // When the ticks stop short of the highest value, the axis ends on the next whole multiple of
    // the step. With a step of 20000, 100001 gives ceil(5.00005) = 6 steps, so 120000. The 1e-9
    // keeps a value already on a multiple from going one step further through rounding.
    axis.max = std::ceil(highest / step - 1e-9) * step;
    axis.ticks.values.push_back(axis.max);
  }
  return axis;
}

// Further below its top a logarithmic axis shows nothing a reader can use.
constexpr int kLogDecades = 15;

}  // namespace

Axis logarithmicAxis(double lowest, double highest) {
  Axis axis;
  axis.logarithmic = true;
  // A non-positive or NaN highest gives both ends 1, which the lines below turn into the decades
  // -1 to 0.
  if (!(highest > 0)) lowest = highest = 1;
  // The 1e-9 margins keep exact powers of ten from being pushed a decade out by rounding in log10.
  // Highest 1000 gives top 3, and lowest 0.002 gives bottom -3.
  int top = static_cast<int>(std::ceil(std::log10(highest) - 1e-9));
  int bottom = static_cast<int>(std::floor(std::log10(lowest) + 1e-9));
  bottom = std::max(bottom, top - kLogDecades);
  // When lowest and highest are the same power of ten, one decade is added below so the axis never
  // has zero span.
  if (bottom == top) --bottom;
  axis.ticks = powerTicks(bottom, top, 6);
  axis.min = axis.ticks.values.front();
  axis.max = axis.ticks.values.back();
  return axis;
}

namespace {

// The data entry takes the swatch that matches how the data are drawn, so steps must be set before
// this runs. The overlay, mean and percentile entries appear only when they fall within the x
// axis.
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
  // A class counts when any part of its bar, from x - width/2 to x + width/2 in pixels, overlaps
  // the columns; overlay points count only when they lie inside.
  for (std::size_t k = 0; k < layout.heights.size(); ++k) {
    const Point& shown = chart.classes[layout.firstShown + k];
    if (layout.xPixel(shown.x + half) >= left &&
        layout.xPixel(shown.x - half) <= right) {
      highest = std::max(highest, layout.heights[k]);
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
  // "percentiles 5 and 95" has 20 characters, giving 40 + 20 * 0.6 * 12 = 184 pixels; no box is
  // wider than 360.
  double width = std::min(40 + longest * kCharacterWidth * 12, 360.0);
  double top = plot.top + 24;
  // Each entry takes 18 pixels plus 10 for the box, so two entries give a box from plot.top + 24
  // to plot.top + 70.
  double bottom = top + 10 + 18 * layout->legend.size();
  Rect right{plot.right - 10 - width, top, plot.right - 10, bottom};
  Rect left{plot.left + 10, top, plot.left + 10 + width, bottom};
  // Below this many pixels from the top of the plot the data stay clear.
  double clearance = bottom + 4 - plot.top;
  double rightHighest = highestBetween(chart, *layout, right.left, right.right);
  double leftHighest = highestBetween(chart, *layout, left.left, left.right);
  // A value is clear when its pixel lies at least clearance below the plot top, 4 pixels under the
  // box; with two entries clearance is 74.
  auto clear = [&](double value) {
    return layout->yPixel(value) >= plot.top + clearance - 1e-9;
  };
  // The right box stays if its data are clear or no higher than those on the left; otherwise the
  // left box is used. Either way the box sits over the lower side, which is the side the axis
  // growth below clears.
  layout->legendBox =
      clear(rightHighest) || rightHighest <= leftHighest ? right : left;
  // Only the lower side's highest value has to clear, since the box sits there.
  double highest = std::min(rightHighest, leftHighest);
  if (clear(highest)) return;
  Axis& y = layout->y;
  if (y.logarithmic) {
    while (!clear(highest)) {
      // The top grows by a factor of the tick step at a time, each new top added as a tick.
      y.max *= y.ticks.step;
      y.ticks.values.push_back(y.max);
    }
    return;
  }
  // With y.min at 0, highest sits exactly clearance below the top when y.max = highest * H / (H -
  // clearance), H being the plot height. Flat bars of 10 with two entries give 10 * 356 / 282 ≈
  // 12.6.
  double needed =
      highest * (plot.bottom - plot.top) / (plot.bottom - plot.top - clearance);
  // Growing by whole steps keeps the axis ending on a tick.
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
  if (y.logarithmic) {
    // Covers 0 and negative values, which have no logarithm.
    if (value <= y.min) return plot.bottom;
    return plot.bottom - std::log10(value / y.min) / std::log10(y.max / y.min) *
                             (plot.bottom - plot.top);
  }
  return plot.bottom -
         (value - y.min) / (y.max - y.min) * (plot.bottom - plot.top);
}

ChartLayout layOutChart(const DistributionChart& chart,
                        const ChartOptions& options) {
  assert(!chart.classes.empty() && chart.classWidth > 0);
  ChartLayout layout;
  layout.plot = kPlotArea;
  double total = sumOf(chart.classes);
  assert(total > 0);
  // A count's share is taken of the total, a probability's of 1, even when the probabilities sum
  // to less.
  double whole = chart.unit == Unit::kCount ? total : 1;
  double halfWidth = chart.classWidth / 2;
  std::size_t shown = 0;
  if (options.xRange) {
    shown = keepRange(chart, whole, *options.xRange, &layout);
    // Half a result of room beyond each end puts every whole result of the range at the middle of
    // a unit-wide slot.
    layout.x.min = options.xRange->low - 0.5;
    layout.x.max = options.xRange->high + 0.5;
  } else {
    cutTails(chart, whole, options.logScale ? kLogTailCut : kTailCut, &layout);
    shown = layout.lastShown - layout.firstShown + 1;
    // The axis runs from the lower edge of the first shown class to the upper edge of the last.
    layout.x.min = chart.classes[layout.firstShown].x - halfWidth;
    layout.x.max = chart.classes[layout.lastShown].x + halfWidth;
  }
  if (options.mark) {
    // The line stands between the slots of mark - 1 and mark: mark 10 puts it at 9.5.
    layout.markAt = *options.mark - 0.5;
    if (!options.xRange) {
      // A result of its own on either side, so that the line stands clear
      // of the axis.
      layout.x.min = std::min(layout.x.min, *layout.markAt - 1);
      layout.x.max = std::max(layout.x.max, *layout.markAt + 1);
    }
  }
  // Classes at least one result wide get ticks no finer than 1.
  layout.x.ticks =
      niceTicks(layout.x.min, layout.x.max, 10, chart.classWidth >= 1 ? 1 : 0);

  std::vector<double> fromEach = sumsFromEach(chart.classes);
  for (std::size_t k = 0; k < shown; ++k) {
    std::size_t i = layout.firstShown + k;
    // In at-least mode a class's height is the mass from it to the very end, including any cut
    // upper tail, divided by whole. Masses 40000, 30000, 20000, 9999, 1 give 1, 0.6, 0.3, 0.1,
    // with the last class cut.
    layout.heights.push_back(chart.atLeast ? fromEach[i] / whole
                                           : chart.classes[i].y);
  }
  // Overlay values are scaled by the total count for counts, so they share the axis of count bars.
  double overlayScale = chart.unit == Unit::kCount ? total : 1;
  // The at-least sums cover the whole overlay before clipping, so points beyond the axis still add
  // to those inside. These sums stay unscaled, as the at-least heights are shares.
  std::vector<double> lawFromEach = sumsFromEach(chart.overlay);
  for (std::size_t i = 0; i < chart.overlay.size(); ++i) {
    double x = chart.overlay[i].x;
    if (x < layout.x.min || x > layout.x.max) continue;
    layout.overlay.push_back({x, chart.atLeast
                                     ? lawFromEach[i]
                                     : chart.overlay[i].y * overlayScale});
  }

  double highest = 0;
  double lowest = 0;  // the lowest above 0
  auto take = [&](double value) {
    highest = std::max(highest, value);
    // lowest keeps the smallest value above 0, which a logarithmic axis needs; it stays 0 only
    // when no value is positive.
    if (value > 0 && (lowest == 0 || value < lowest)) lowest = value;
  };
  for (double height : layout.heights) take(height);
  for (const Point& point : layout.overlay) take(point.y);
  if (options.logScale) {
    layout.y = logarithmicAxis(lowest, highest);
  } else {
    // Counts come in whole numbers; a share or a probability does not.
    bool wholeNumbers = chart.unit == Unit::kCount && !chart.atLeast;
    layout.y = valueAxis(highest, wholeNumbers ? 1 : 0);
  }

  // 400 classes of width 1 on a 400-wide axis get 692 / 400 ≈ 1.7 pixels each, so a step line; 200
  // get about 3.5, so bars.
  double barPixels = chart.classWidth * (layout.plot.right - layout.plot.left) /
                     (layout.x.max - layout.x.min);
  layout.steps = chart.atLeast || barPixels < kNarrowestBar;
  // Placed last, since it reads the heights, overlay, steps and both axes, and may raise y.max.
  placeLegend(chart, &layout);
  return layout;
}

}  // namespace chart
