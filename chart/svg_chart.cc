/*
 * Writes a DistributionChart as SVG text. layOutChart first computes a ChartLayout holding the
 * plot rectangle, axis ranges and ticks, the shown classes, the overlay points and the legend.
 * Each draw function then appends one layer's elements to a single string, placing them through
 * the layout's xPixel and yPixel. renderSvg calls the layers in a fixed order, and since later SVG
 * elements paint over earlier ones, that order decides what stays visible: grid under bars,
 * markers over the overlay, legend over all.
 */
#include "chart/svg_chart.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/svg_text.h"
#include "chart/ticks.h"
#include "chart/xml_text.h"

namespace chart {
namespace {

constexpr const char* kGridColour = "#e6e6e6";
constexpr const char* kNoteColour = "#444444";
constexpr const char* kPercentileColour = "#555555";
// Ink with a white edge, for a label that may stand over a bar.
constexpr const char* kHaloedInk =
    " fill=\"#222222\" stroke=\"#ffffff\" stroke-width=\"3\" "
    "stroke-linejoin=\"round\" paint-order=\"stroke\"";
// Dash patterns: 7 on and 4 off for the mean, 2 on and 3 off for percentiles. The legend swatches
// reuse them so each key matches its line.
constexpr const char* kMeanDashes = "7 4";
constexpr const char* kPercentileDashes = "2 3";

// Writes a solid line unless dashes is given, which adds stroke-dasharray.
std::string lineElement(double x1, double y1, double x2, double y2,
                        const char* colour, double width,
                        const char* dashes = nullptr) {
  std::string line = "<line x1=\"" + svgNumber(x1) + "\" y1=\"" + svgNumber(y1) + "\" x2=\"" +
                     svgNumber(x2) + "\" y2=\"" + svgNumber(y2) + "\" stroke=\"" + colour +
                     "\" stroke-width=\"" + svgNumber(width) + "\"";
  if (dashes != nullptr)
    line += std::string(" stroke-dasharray=\"") + dashes + "\"";
  return line + "/>\n";
}

// The font size at which `text` fits `width`, at most `size`.
double fittingSize(std::string_view text, double size, double width) {
  // Width is estimated as characters times kCharacterWidth times size. When that is too wide the
  // size shrinks in proportion, never below 8: an estimate of 900 at size 18 for a width of 760
  // gives 18 * 760 / 900 = 15.2.
  double estimated = characterCount(text) * kCharacterWidth * size;
  return estimated <= width ? size : std::max(8.0, size * width / estimated);
}

void drawGrid(const ChartLayout& layout, std::string* svg) {
  for (double tick : layout.y.ticks.values) {
    if (tick == layout.y.min) continue;
    double y = layout.yPixel(tick);
    *svg +=
        lineElement(layout.plot.left, y, layout.plot.right, y, kGridColour, 1);
  }
}

void drawBars(const DistributionChart& chart, const ChartLayout& layout,
              std::string* svg) {
  *svg += "<g fill=\"" + std::string(kBarColour) +
          "\" shape-rendering=\"crispEdges\">\n";
  // The baseline is the pixel of value 0. SVG y grows downward, so a visible bar's top has a
  // smaller y, and a top at or below the baseline draws nothing.
  double base = layout.yPixel(0);
  for (std::size_t k = 0; k < layout.heights.size(); ++k) {
    // heights lists only the shown classes, so index k is class firstShown + k.
    const Point& shown = chart.classes[layout.firstShown + k];
    double top = layout.yPixel(layout.heights[k]);
    if (top >= base) continue;
    double left = layout.xPixel(shown.x - chart.classWidth / 2);
    double right = layout.xPixel(shown.x + chart.classWidth / 2);
    // Bars at least 6 pixels wide lose 1 pixel on each side and narrower ones 0.5, leaving a white
    // gap between neighbours: a 40-pixel class gives a 38-pixel rect from left + 1.
    double gap = right - left >= 6 ? 1 : 0.5;
    *svg += "<rect x=\"" + svgNumber(left + gap) + "\" y=\"" + svgNumber(top) +
            "\" width=\"" + svgNumber(right - left - 2 * gap) + "\" height=\"" +
            svgNumber(base - top) + "\"/>\n";
  }
  *svg += "</g>\n";
}

// One outline over all shown classes, filled below. Between classes that do
// not touch it stays at 0, or in the at-least mode at the next class.
void drawSteps(const DistributionChart& chart, const ChartLayout& layout,
               std::string* svg) {
  if (layout.heights.empty()) return;
  double half = chart.classWidth / 2;
  // The path starts on the baseline at the left end of the x axis, so the first class rises from
  // 0.
  std::string path =
      "M" + svgNumber(layout.xPixel(layout.x.min)) + " " + svgNumber(layout.yPixel(0));
  for (std::size_t k = 0; k < layout.heights.size(); ++k) {
    const Point& shown = chart.classes[layout.firstShown + k];
    path += " H" + svgNumber(layout.xPixel(shown.x - half)) + " V" +
            svgNumber(layout.yPixel(layout.heights[k])) + " H" +
            svgNumber(layout.xPixel(shown.x + half));
    // There is no step after the last class; the closing drop below takes the outline down
    // instead.
    if (k + 1 < layout.heights.size()) {
      double next = chart.atLeast ? layout.heights[k + 1] : 0;
      path += " V" + svgNumber(layout.yPixel(next));
    }
  }
  // Dropping to the baseline and closing with Z makes a closed shape, so the fill lies under the
  // outline.
  path += " V" + svgNumber(layout.yPixel(0)) + " Z";
  *svg += "<path d=\"" + path + "\" fill=\"" + kStepFillColour +
          "\" stroke=\"" + kBarColour +
          "\" stroke-width=\"2\" stroke-linejoin=\"miter\"/>\n";
}

// On a logarithmic axis a point of mass 0 has no place: the line breaks
// there, and a piece of one point is a dot alone.
bool leftOut(const ChartLayout& layout, const Point& point) {
  return layout.y.logarithmic && point.y <= 0;
}

void drawOverlay(const ChartLayout& layout, std::string* svg) {
  if (layout.overlay.empty()) return;
  std::string points;
  // Emits the gathered points as a polyline only when they hold a space, meaning two points or
  // more, and always starts a new piece.
  auto endPiece = [&] {
    if (points.find(' ') != std::string::npos) {
      *svg += "<polyline points=\"" + points + "\" fill=\"none\" stroke=\"" +
              kOverlayColour +
              "\" stroke-width=\"2\" stroke-linejoin=\"round\"/>\n";
    }
    points.clear();
  };
  for (const Point& point : layout.overlay) {
    if (leftOut(layout, point)) {
      endPiece();
      continue;
    }
    if (!points.empty()) points += ' ';
    points += svgNumber(layout.xPixel(point.x)) + "," + svgNumber(layout.yPixel(point.y));
  }
  endPiece();
  // Dots only where they stay apart.
  double spacing =
      (layout.plot.right - layout.plot.left) / layout.overlay.size();
  if (spacing < 8) return;
  *svg += "<g fill=\"" + std::string(kOverlayColour) + "\">\n";
  for (const Point& point : layout.overlay) {
    if (leftOut(layout, point)) continue;
    *svg += "<circle cx=\"" + svgNumber(layout.xPixel(point.x)) + "\" cy=\"" +
            svgNumber(layout.yPixel(point.y)) + "\" r=\"3\"/>\n";
  }
  *svg += "</g>\n";
}

void drawMarkers(const DistributionChart& chart, const ChartLayout& layout,
                 std::string* svg) {
  const Rect& plot = layout.plot;
  if (layout.shows(chart.mean)) {
    double x = layout.xPixel(*chart.mean);
    *svg +=
        lineElement(x, plot.top, x, plot.bottom, kInkColour, 1.5, kMeanDashes);
    // The label goes right of the line with a start anchor when more than 110 pixels remain before
    // plot.right, and otherwise left with an end anchor. It sits 14 below the plot's top, haloed
    // against the bars.
    bool roomOnRight = x < plot.right - 110;
    *svg += textElement(roomOnRight ? x + 5 : x - 5, plot.top + 14,
                        "mean = " + formatSignificant(*chart.mean, 4), 12,
                        roomOnRight ? "start" : "end", kHaloedInk);
  }
  // The label of the 5th percentile reaches left from its line and that of
  // the 95th right, so that the two never run into each other.
  struct Percentile {
    const std::optional<double>& value;
    const char* name;
    bool reachesLeft;
  };
  for (const Percentile& percentile :
       {Percentile{chart.percentile5, "P5 = ", true},
        Percentile{chart.percentile95, "P95 = ", false}}) {
    if (!layout.shows(percentile.value)) continue;
    double x = layout.xPixel(*percentile.value);
    *svg += lineElement(x, plot.top, x, plot.bottom, kPercentileColour, 1.5,
                        kPercentileDashes);
    std::string label =
        percentile.name + formatSignificant(*percentile.value, 6);
    // The same width estimate as fittingSize, at size 12.
    double width = characterCount(label) * kCharacterWidth * 12;
    // The P5 text ends at x + 4 but moves right until its left edge is at least 8. The P95 text
    // starts at x - 4 but moves left until its right edge is 8 inside kChartWidth. Both sit 6
    // above the plot.
    double anchor = percentile.reachesLeft
                        ? std::max(x + 4, 8 + width)
                        : std::min(x - 4, kChartWidth - 8 - width);
    *svg += textElement(anchor, plot.top - 6, label, 12,
                        percentile.reachesLeft ? "end" : "start",
                        " fill=\"" + std::string(kInkColour) + "\"");
  }
}

// A solid line where the marked results begin, its label beside it on the
// side with room, below the mean's label.
void drawMark(const DistributionChart& chart, const ChartLayout& layout,
              std::string* svg) {
  if (!layout.markAt) return;
  const Rect& plot = layout.plot;
  double x = layout.xPixel(*layout.markAt);
  *svg += lineElement(x, plot.top, x, plot.bottom, kMarkColour, 2);
  if (chart.markLabel.empty()) return;
  double width = characterCount(chart.markLabel) * kCharacterWidth * 12;
  // Room is judged by the label's own estimated width, not the mean's fixed 110. The label sits at
  // plot.top + 32, a row below the mean's at plot.top + 14.
  bool roomOnRight = x + 5 + width <= plot.right;
  *svg += textElement(roomOnRight ? x + 5 : x - 5, plot.top + 32,
                      chart.markLabel, 12, roomOnRight ? "start" : "end",
                      kHaloedInk);
}

void drawAxes(const ChartLayout& layout, std::string* svg) {
  const Rect& plot = layout.plot;
  *svg += "<g fill=\"" + std::string(kInkColour) + "\">\n";
  for (double tick : layout.x.ticks.values) {
    // Each x tick gets a 5-pixel mark below the plot and its value centred 19 pixels down, with as
    // many decimals as the tick set chose.
    double x = layout.xPixel(tick);
    *svg += lineElement(x, plot.bottom, x, plot.bottom + 5, kInkColour, 1);
    *svg +=
        textElement(x, plot.bottom + 19,
                    formatFixed(tick, layout.x.ticks.decimals), 12, "middle");
  }
  for (double tick : layout.y.ticks.values) {
    // Each y tick gets a 5-pixel mark left of the plot and a right-aligned label 8 pixels out,
    // lowered 4 to sit level with the tick. A logarithmic axis writes powers of ten.
    double y = layout.yPixel(tick);
    *svg += lineElement(plot.left - 5, y, plot.left, y, kInkColour, 1);
    *svg += textElement(plot.left - 8, y + 4,
                        layout.y.logarithmic
                            ? formatPowerOfTen(tick)
                            : formatFixed(tick, layout.y.ticks.decimals),
                        12, "end");
  }
  *svg += "</g>\n";
  *svg +=
      lineElement(plot.left, plot.top, plot.left, plot.bottom, kInkColour, 1.5);
  *svg += lineElement(plot.left, plot.bottom, plot.right, plot.bottom,
                      kInkColour, 1.5);
}

// Two significant digits, but never in exponent form for a whole share:
// "0.0061", "44", "100".
std::string shareText(double percent) {
  // From 10 up the share is rounded to a whole number, so 12.4 gives 12, while 9.87 keeps two
  // significant digits as 9.9.
  return percent >= 10 ? formatFixed(percent, 0) : formatSignificant(percent, 2);
}

// "Not shown: results above 57 (0.0081% of the trials)."
std::string tailNote(const DistributionChart& chart,
                     const ChartLayout& layout) {
  std::string where;
  if (layout.cutBelow) where = "below " + formatSignificant(layout.shownLow, 6);
  if (layout.cutBelow && layout.cutAbove) where += " and ";
  if (layout.cutAbove) where += "above " + formatSignificant(layout.shownHigh, 6);
  // leftOut is a fraction. In count mode it becomes a percent, so 6.1e-5 turns into 0.0061%;
  // otherwise it is written as a probability to two significant digits.
  std::string share =
      chart.unit == Unit::kCount
          ? shareText(layout.leftOut * 100) + "% of the trials"
          : "probability " + formatSignificant(layout.leftOut, 2);
  return "Not shown: results " + where + " (" + share + ").";
}

void drawTexts(const DistributionChart& chart, const ChartLayout& layout,
               std::string* svg) {
  const Rect& plot = layout.plot;
  std::string ink = " fill=\"" + std::string(kInkColour) + "\"";
  // middle centres the x label under the plot. The title is centred on the whole chart at up to
  // size 18, fitted to the chart width less 40.
  double middle = (plot.left + plot.right) / 2;
  *svg += textElement(kChartWidth / 2, 30, chart.title,
                      fittingSize(chart.title, 18, kChartWidth - 40), "middle",
                      ink + " font-weight=\"bold\"");
  *svg += textElement(middle, plot.bottom + 44, chart.xLabel,
                      fittingSize(chart.xLabel, 14, plot.right - plot.left),
                      "middle", ink);
  // The y label is drawn at the origin and moved by its transform: it is translated to x 22 and
  // this vertical centre, then turned a quarter left so it reads upward. Its size is fitted to the
  // plot's height.
  double centre = (plot.top + plot.bottom) / 2;
  *svg += textElement(
      0, 0, chart.yLabel, fittingSize(chart.yLabel, 14, plot.bottom - plot.top),
      "middle",
      ink + " transform=\"translate(22 " + svgNumber(centre) + ") rotate(-90)\"");
  // The tail note goes bottom left and the failure text bottom right, on the same row 10 above the
  // chart's lower edge.
  if (layout.cutBelow || layout.cutAbove) {
    *svg +=
        textElement(plot.left, kChartHeight - 10, tailNote(chart, layout), 12,
                    "start", " fill=\"" + std::string(kNoteColour) + "\"");
  }
  if (!chart.failureText.empty()) {
    *svg += textElement(plot.right, kChartHeight - 10, chart.failureText, 12,
                        "end", " fill=\"" + std::string(kInkColour) + "\"");
  }
}

std::string swatchElement(Swatch swatch, double x, double y) {
  // Each swatch is 22 wide and centred on y. Boxes are 12 high from y - 6, lines run along y, and
  // the overlay's dot sits at the middle, x + 11.
  switch (swatch) {
    case Swatch::kBar:
      return "<rect x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y - 6) +
             "\" width=\"22\" height=\"12\" fill=\"" + kBarColour + "\"/>\n";
    case Swatch::kStep:
      return "<rect x=\"" + svgNumber(x) + "\" y=\"" + svgNumber(y - 6) +
             "\" width=\"22\" height=\"12\" fill=\"" + kStepFillColour +
             "\" stroke=\"" + kBarColour + "\" stroke-width=\"2\"/>\n";
    case Swatch::kOverlay:
      return lineElement(x, y, x + 22, y, kOverlayColour, 2) + "<circle cx=\"" +
             svgNumber(x + 11) + "\" cy=\"" + svgNumber(y) + "\" r=\"3\" fill=\"" +
             kOverlayColour + "\"/>\n";
    case Swatch::kMean:
      return lineElement(x, y, x + 22, y, kInkColour, 1.5, kMeanDashes);
    case Swatch::kPercentile:
      return lineElement(x, y, x + 22, y, kPercentileColour, 1.5,
                         kPercentileDashes);
  }
  return "";
}

void drawLegend(const ChartLayout& layout, std::string* svg) {
  if (layout.legend.empty()) return;
  // The box is white at 0.9 opacity, so the plot under it still shows faintly.
  const Rect& box = layout.legendBox;
  *svg += "<rect x=\"" + svgNumber(box.left) + "\" y=\"" + svgNumber(box.top) +
          "\" width=\"" + svgNumber(box.right - box.left) + "\" height=\"" +
          svgNumber(box.bottom - box.top) +
          "\" fill=\"#ffffff\" fill-opacity=\"0.9\" stroke=\"#bbbbbb\"/>\n";
  for (std::size_t i = 0; i < layout.legend.size(); ++i) {
    // Rows are 18 apart, the first 14 below the box's top. Labels start at left + 38, 8 past the
    // 22-wide swatch at left + 8.
    double y = box.top + 14 + 18 * i;
    *svg += swatchElement(layout.legend[i].swatch, box.left + 8, y);
    *svg += textElement(box.left + 38, y + 4, layout.legend[i].label, 12,
                        "start", " fill=\"" + std::string(kInkColour) + "\"");
  }
}

}  // namespace

std::string renderSvg(const DistributionChart& chart,
                      const ChartOptions& options) {
  ChartLayout layout = layOutChart(chart, options);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"800\" height=\"500\" "
      "viewBox=\"0 0 800 500\" font-family=\"sans-serif\">\n";
  svg += "<title>" + escapeXml(chart.title) + "</title>\n";
  // A white rect over the whole view box makes the picture opaque, whatever the renderer puts
  // behind it.
  svg += "<rect width=\"800\" height=\"500\" fill=\"#ffffff\"/>\n";
  drawGrid(layout, &svg);
  // The layout chooses steps or bars; the overlay, markers and mark then paint over either.
  if (layout.steps) {
    drawSteps(chart, layout, &svg);
  } else {
    drawBars(chart, layout, &svg);
  }
  drawOverlay(layout, &svg);
  drawMarkers(chart, layout, &svg);
  drawMark(chart, layout, &svg);
  drawAxes(layout, &svg);
  drawTexts(chart, layout, &svg);
  drawLegend(layout, &svg);
  svg += "</svg>\n";
  return svg;
}

}  // namespace chart
