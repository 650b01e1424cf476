/*
 * Draws a LineChart as an SVG document of steps, one polyline colour and dash pattern per series,
 * with a shared legend. layOutAcross settles everything across the picture: the results shown (the
 * chosen xRange, or the union of each series' range without thin tails, widened for a mark), the x
 * ticks, the drawn x bounds, the legend width and the plot rectangle. renderLineSvg and
 * lineChartFrame both start from it, so the frame a page reads matches where the steps are drawn.
 * renderLineSvg then fits the y axis to the points inside the shown results and writes grid,
 * ticks, axes, steps, the mark, the titles and the legend in that order.
 */
#include "chart/line_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "chart/chart_layout.h"
#include "chart/svg_chart.h"
#include "chart/svg_text.h"
#include "chart/ticks.h"
#include "chart/xml_text.h"

namespace chart {
namespace {

// Okabe and Ito's colours without the yellow, which white paper loses.
constexpr const char* kColours[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                    "#e69f00", "#56b4e9", "#000000"};
// Four patterns against seven colours: as 7 and 4 share no factor, the pair (index % 7, index % 4)
// that lineStyle picks repeats only after 28 series.
constexpr const char* kDashes[] = {"", "8 4", "2 3", "8 3 2 3"};

// Every text of this chart is in ink.
std::string inkText(double x, double y, std::string_view text, double size,
                    const char* anchor, const std::string& extra = "") {
  // `extra` is appended raw after the fill, so it must begin with a space.
  return textElement(x, y, text, size, anchor,
                     std::string(" fill=\"") + kInkColour + "\"" + extra);
}

std::string lineElement(double x1, double y1, double x2, double y2,
                        const std::string& style) {
  // `style` is pasted in as attributes and must start with a space, as every style string in this
  // file does.
  return "<line x1=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(y1) + "\" x2=\"" + svgNumber(x2) +
         "\" y2=\"" + svgNumber(y2) + "\"" + style + "/>\n";
}

std::string strokeOf(const LineStyle& style, double width) {
  std::string stroke = std::string(" fill=\"none\" stroke=\"") + style.colour +
                       "\" stroke-width=\"" + svgNumber(width) + "\"";
  // An empty pattern writes no dasharray, giving a solid line.
  if (style.dashes[0] != '\0') {
    stroke += std::string(" stroke-dasharray=\"") + style.dashes + "\"";
  }
  return stroke;
}

// The x range of a series without its thin tails: the results whose share
// is below kTailCut at either end, read from the masses or, in the at-least
// form, from where P(result >= x) leaves 1 and where it falls below the cut.
void shownRange(const LineSeries& series, bool atLeast, double cut, double* low,
                double* high) {
  // Needs at least one point, as `points.size() - 1` would wrap on an empty series; layOutAcross
  // skips those.
  const std::vector<Point>& points = series.points;
  std::size_t first = 0;
  std::size_t last = points.size() - 1;
  // At-least form: `first` moves on while the next point still reads about 1, e.g. y = 1, 1, 0.8
  // with cut 1e-3 stops at index 1; `last` drops the trailing points below the cut.
  if (atLeast) {
    while (first + 1 < points.size() && points[first + 1].y > 1 - cut) ++first;
    while (last > first && points[last].y < cut) --last;
  } else {
    double total = 0;
    for (const Point& point : points) total += point.y;
    double below = 0;
    // Each end is trimmed only while the mass removed stays below cut * total, and `first < last`
    // keeps at least one point. The results only widen *low and *high, so across series they form
    // a union.
    while (first < last && below + points[first].y < cut * total) {
      below += points[first++].y;
    }
    double above = 0;
    while (last > first && above + points[last].y < cut * total) {
      above += points[last--].y;
    }
  }
  *low = std::min(*low, points[first].x);
  *high = std::max(*high, points[last].x);
}

// The results shown across the plot, and the plot's place beside the legend.
struct Across {
  double xLow = 0;  // the results shown
  double xHigh = 0;
  Ticks xTicks;
  double xMin = 0;  // the range drawn
  double xMax = 0;
  double legendWidth = 0;
  Rect plot;
};

Across layOutAcross(const LineChart& chart, bool atLeast, const ChartOptions& options) {
  Across across;
  double xLow = std::numeric_limits<double>::infinity();
  double xHigh = -xLow;
  if (options.xRange) {
    xLow = options.xRange->low;
    xHigh = options.xRange->high;
  } else {
    for (const LineSeries& series : chart.series) {
      if (!series.points.empty()) {
        shownRange(series, atLeast, options.logScale ? kLogTailCut : kTailCut,
                   &xLow, &xHigh);
      }
    }
    // Widening to mark - 1 and mark puts a whole result on each side of the line at mark - 0.5:
    // mark 3 over data 4..6 gives xLow 2.
    if (options.mark) {  // a result of its own on either side of the line
      xLow = std::min(xLow, *options.mark - 1);
      xHigh = std::max(xHigh, *options.mark);
    }
  }
  across.xLow = xLow;
  across.xHigh = xHigh;
  across.xTicks = niceTicks(xLow, xHigh, 8, 1);
  // A chosen range is drawn exactly, the steps of its ends whole.
  across.xMin = options.xRange ? xLow - 0.5 : std::min(xLow, across.xTicks.values.front());
  across.xMax = options.xRange ? xHigh + 0.5 : std::max(xHigh, across.xTicks.values.back());
  // The legend stands to the right of the plot, one line per series.
  double legendWidth = 0;
  for (const LineSeries& series : chart.series) {
    // Text width is estimated from the character count at font size 12. The legend gets 50 more
    // units for its swatch and margins, capped at 260.
    legendWidth = std::max(legendWidth, characterCount(series.label) * kCharacterWidth * 12);
  }
  across.legendWidth = std::min(legendWidth + 50, 260.0);
  // The legend box is drawn at plot.right + 10, so the plot's right edge leaves room for the
  // legend and a margin.
  across.plot = Rect{70, 50, kChartWidth - 20 - across.legendWidth - 10, kChartHeight - 60};
  return across;
}

}  // namespace

LineChartFrame lineChartFrame(const LineChart& chart, bool atLeast,
                              const ChartOptions& options) {
  // Same layout as renderLineSvg, so the returned bounds are exactly those used for drawing.
  const Across across = layOutAcross(chart, atLeast, options);
  return {across.xMin,      across.xMax,     across.plot.left,
          across.plot.right, across.plot.top, across.plot.bottom};
}

LineStyle lineStyle(std::size_t index) {
  // Colour and dashes cycle independently by index.
  return {kColours[index % std::size(kColours)], kDashes[index % std::size(kDashes)]};
}

std::string renderLineSvg(const LineChart& chart, bool atLeast,
                          const ChartOptions& options) {
  const Across across = layOutAcross(chart, atLeast, options);
  const double xLow = across.xLow;
  const double xHigh = across.xHigh;
  // Only points inside the shown results set the y range, so cut tails neither raise the peak nor
  // push the lowest positive value, the lower bound of a logarithmic axis, down.
  double yHigh = 0;
  double yLowest = 0;  // the lowest above 0
  for (const LineSeries& series : chart.series) {
    for (const Point& point : series.points) {
      if (point.x < xLow || point.x > xHigh) continue;
      yHigh = std::max(yHigh, point.y);
      if (point.y > 0 && (yLowest == 0 || point.y < yLowest)) yLowest = point.y;
    }
  }
  const Ticks& xTicks = across.xTicks;
  const Axis yAxis = options.logScale ? logarithmicAxis(yLowest, yHigh)
                                      : Axis{0, 0, niceTicks(0, yHigh * 1.05, 6)};
  const Ticks& yTicks = yAxis.ticks;
  const double xMin = across.xMin;
  const double xMax = across.xMax;
  const double yMin = yAxis.logarithmic ? yAxis.min : 0;
  const double yMax = yAxis.logarithmic ? yAxis.max : std::max(yHigh, yTicks.values.back());
  const double legendWidth = across.legendWidth;
  const Rect plot = across.plot;
  auto xPixel = [&](double x) {
    return plot.left + (x - xMin) / (xMax - xMin) * (plot.right - plot.left);
  };
  auto yPixel = [&](double y) {
    if (yAxis.logarithmic) {
      // Values at or below the axis floor are pinned to the bottom edge.
      if (y <= yMin) return plot.bottom;
      return plot.bottom -
             std::log10(y / yMin) / std::log10(yMax / yMin) * (plot.bottom - plot.top);
    }
    return plot.bottom - y / yMax * (plot.bottom - plot.top);
  };

  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" "
      "viewBox=\"0 0 800 500\" font-family=\"sans-serif\">\n";
  svg += "<title>" + escapeXml(chart.title) + "</title>\n";
  svg += "<rect width=\"800\" height=\"500\" fill=\"#ffffff\"/>\n";
  const std::string grid = " stroke=\"#e6e6e6\" stroke-width=\"1\"";
  const std::string ink = std::string(" stroke=\"") + kInkColour + "\" stroke-width=\"1\"";
  for (double tick : yTicks.values) {
    // No grid line at the bottom tick, where the x axis line lies.
    if (tick > yMin) svg += lineElement(plot.left, yPixel(tick), plot.right, yPixel(tick), grid);
    svg += inkText(plot.left - 6, yPixel(tick) + 4,
                   yAxis.logarithmic ? formatPowerOfTen(tick)
                                     : formatFixed(tick, yTicks.decimals),
                   12, "end");
  }
  for (double tick : xTicks.values) {
    if (tick < xMin || tick > xMax) continue;
    svg += lineElement(xPixel(tick), plot.bottom, xPixel(tick), plot.bottom + 5, ink);
    svg += inkText(xPixel(tick), plot.bottom + 18, formatFixed(tick, xTicks.decimals), 12, "middle");
  }
  svg += lineElement(plot.left, plot.bottom, plot.right, plot.bottom, ink);
  svg += lineElement(plot.left, plot.top, plot.left, plot.bottom, ink);
  // Steps from each result to the next, clipped to the shown range. On a
  // logarithmic axis a result of mass 0 has no place: the line breaks there.
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    std::string points;
    auto endPiece = [&] {
      if (points.empty()) return;
      // Drops the trailing space left by the last coordinate pair.
      points.pop_back();
      svg += "<polyline points=\"" + points + "\"" +
             strokeOf(lineStyle(i), 2) + " stroke-linejoin=\"round\"/>\n";
      points.clear();
    };
    for (const Point& point : chart.series[i].points) {
      // Steps are clipped to [xMin, xMax] and dropped when nothing is left: with xMin 1.5, the
      // point at 1 passes this test (1 is not below 1), but its step 0.5..1.5 clips to 1.5..1.5
      // and is skipped.
      if (point.x < xMin - 0.5 || point.x > xMax + 0.5) continue;
      // On a log axis a mass of 0 closes the current polyline and the next positive point starts a
      // new one: series "a" of 1, 0, 0.25, 0.25 becomes pieces of one step and of two.
      if (yAxis.logarithmic && point.y <= 0) {
        endPiece();
        continue;
      }
      const double left = std::max(xMin, point.x - 0.5);
      const double right = std::min(xMax, point.x + 0.5);
      if (left >= right) continue;
      points += svgNumber(xPixel(left)) + "," + svgNumber(yPixel(point.y)) + " " +
                svgNumber(xPixel(right)) + "," + svgNumber(yPixel(point.y)) + " ";
    }
    endPiece();
  }
  // The marked results begin half a result below the mark; each series'
  // label beside the line in its colour, one below the other.
  if (options.mark && *options.mark - 0.5 >= xMin && *options.mark - 0.5 <= xMax) {
    const double x = xPixel(*options.mark - 0.5);
    svg += lineElement(x, plot.top, x, plot.bottom,
                       std::string(" stroke=\"") + kMarkColour + "\" stroke-width=\"2\"");
    double y = plot.top + 14;
    for (std::size_t i = 0; i < chart.series.size(); ++i) {
      const std::string& label = chart.series[i].markLabel;
      if (label.empty()) continue;
      const double width = characterCount(label) * kCharacterWidth * 12;
      const bool roomOnRight = x + 5 + width <= plot.right;
      svg += textElement(roomOnRight ? x + 5 : x - 5, y, label, 12,
                         roomOnRight ? "start" : "end",
                         std::string(" fill=\"") + lineStyle(i).colour +
                             "\" stroke=\"#ffffff\" stroke-width=\"3\" "
                             "stroke-linejoin=\"round\" paint-order=\"stroke\"");
      y += 16;
    }
  }
  svg += inkText(kChartWidth / 2, 30, chart.title, 18, "middle", " font-weight=\"bold\"");
  svg += inkText((plot.left + plot.right) / 2, kChartHeight - 22, chart.xLabel, 14, "middle");
  // Placed at the origin, then moved to x = 22 beside the plot's middle and turned to read
  // upwards.
  svg += inkText(0, 0, chart.yLabel, 14, "middle",
                     " transform=\"translate(22 " + svgNumber((plot.top + plot.bottom) / 2) +
                         ") rotate(-90)\"");
  const double boxLeft = plot.right + 10;
  const double boxTop = plot.top;
  // The box is 10 units plus 20 per series tall, matching rows 20 apart that start 15 below its
  // top.
  svg += "<rect x=\"" + svgNumber(boxLeft) + "\" y=\"" + svgNumber(boxTop) + "\" width=\"" +
         svgNumber(legendWidth) + "\" height=\"" + svgNumber(10 + 20.0 * chart.series.size()) +
         "\" fill=\"#ffffff\" stroke=\"#bbbbbb\"/>\n";
  for (std::size_t i = 0; i < chart.series.size(); ++i) {
    const double y = boxTop + 15 + 20.0 * i;
    svg += lineElement(boxLeft + 8, y, boxLeft + 38, y, strokeOf(lineStyle(i), 2.5));
    svg += inkText(boxLeft + 44, y + 4, chart.series[i].label, 12, "start");
  }
  svg += "</svg>\n";
  return svg;
}

}  // namespace chart
