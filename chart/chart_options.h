// How a chart is drawn beyond its data: which results it shows, the scale
// of its probability axis and a marked result. Every chart of the project
// (the distribution chart, the overlaid lines, the charts of a report) takes
// the same options, so that each command draws them alike.
#ifndef CHART_CHART_OPTIONS_H_
#define CHART_CHART_OPTIONS_H_

#include <optional>

namespace chart {

// Whole-number results from `low` to `high`, both included.
struct ResultRange {
  double low = 0;
  double high = 0;
};

// Below this share of the whole, a tail is left out of a chart on a
// logarithmic axis (on a linear one, kTailCut of chart_layout.h holds).
inline constexpr double kLogTailCut = 1e-9;

struct ChartOptions {
  // The results drawn: the x axis spans exactly these, and what lies
  // outside is left out (and its share said in the distribution chart's
  // note). Empty: every result but the thin tails. REQUIRES: low <= high.
  std::optional<ResultRange> xRange;
  // The y axis logarithmic, ticks at powers of ten, so that the tails can be
  // read: a class or point of mass 0 is left out of the drawing, and tails
  // are cut only below kLogTailCut.
  bool logScale = false;
  // A vertical line where the results `mark` and above begin (half a result
  // below it), labelled with the chart's mark label: what P(result >= mark)
  // is. The x axis reaches to it when no xRange is given.
  std::optional<double> mark;
};

}  // namespace chart

#endif  // CHART_CHART_OPTIONS_H_
