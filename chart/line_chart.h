// Several laws over the same results in one chart, each its own line in one
// legend: a self-contained SVG document of 800 x 500 units, as the
// distribution chart is. Lines differ in colour (the Okabe-Ito palette,
// which colour-blind readers keep apart) and in dashes, so that a grey print
// keeps them apart too.
#ifndef CHART_LINE_CHART_H_
#define CHART_LINE_CHART_H_

#include <string>
#include <vector>

#include "chart/chart_options.h"
#include "chart/distribution_chart.h"

namespace chart {

struct LineSeries {
  std::string label;          // its legend entry
  std::vector<Point> points;  // ascending x, every y >= 0
  // Beside the line of ChartOptions::mark, in the series' colour, e.g.
  // "P(result \u2265 12) = 23.4%"; empty for none.
  std::string markLabel;
};

struct LineChart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  // Drawn as steps from one whole-number result to the next. At least one
  // series holds a point with y > 0.
  std::vector<LineSeries> series;
};

// The colour and dashes of series `index`: no two of the first 28 alike.
struct LineStyle {
  const char* colour;
  const char* dashes;  // empty for a solid line
};
LineStyle lineStyle(std::size_t index);

// Without options.xRange the x range shows every series' results but the
// tails that hold below kTailCut of its mass (kLogTailCut on a logarithmic
// axis). With `atLeast` the y of a series are P(result >= x), falling from
// 1; else they are the masses of the results. Texts may hold any bytes:
// they are escaped.
std::string renderLineSvg(const LineChart& chart, bool atLeast,
                          const ChartOptions& options = {});

// Where renderLineSvg puts the results across the picture, in its units: a
// result x lies at plotLeft + (x - xMin) / (xMax - xMin) * (plotRight -
// plotLeft), so that a page can tell which result a pointer is over; the
// plot spans plotTop to plotBottom down the picture.
struct LineChartFrame {
  double xMin = 0;
  double xMax = 1;
  double plotLeft = 0;
  double plotRight = 1;
  double plotTop = 0;
  double plotBottom = 1;
};
LineChartFrame lineChartFrame(const LineChart& chart, bool atLeast,
                              const ChartOptions& options = {});

}  // namespace chart

#endif  // CHART_LINE_CHART_H_
