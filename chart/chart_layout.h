// Where everything of a distribution chart goes: the classes shown once the
// long tails are cut, the ranges and ticks of both axes, the plot area and
// the mapping from values to picture coordinates (pixels at 800 x 500).
#ifndef CHART_CHART_LAYOUT_H_
#define CHART_CHART_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_options.h"
#include "chart/distribution_chart.h"
#include "chart/ticks.h"

namespace chart {

// A tail whose share of the whole is below this is left out of the picture
// (and the share is said in a note).
inline constexpr double kTailCut = 1e-4;

inline constexpr double kChartWidth = 800;
inline constexpr double kChartHeight = 500;

struct Rect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

// A rough width of one character of the sans-serif font, per unit of its
// size, to place texts without measuring them.
inline constexpr double kCharacterWidth = 0.6;

// What a legend entry shows beside its label.
enum class Swatch { kBar, kStep, kOverlay, kMean, kPercentile };

struct LegendEntry {
  Swatch swatch;
  std::string label;
};

struct Axis {
  double min = 0;
  double max = 1;
  Ticks ticks;
  // Values map to pixels by their logarithm; min > 0, and the ticks are
  // powers of ten.
  bool logarithmic = false;
};

struct ChartLayout {
  Rect plot;
  // The classes shown: indexes into DistributionChart::classes, inclusive;
  // none, and `heights` empty, when a chosen range of results holds no
  // class.
  std::size_t firstShown = 0;
  std::size_t lastShown = 0;
  bool cutBelow = false;  // classes with results were left out below
  bool cutAbove = false;  // and above
  // Their share of the whole: of the total count for counts, of probability
  // 1 for probabilities.
  double leftOut = 0;
  // The results the note of what was left out names: those below
  // `shownLow` and above `shownHigh` were left out.
  double shownLow = 0;
  double shownHigh = 0;
  // The height drawn for every shown class, in units of the y axis: the
  // mass, or P(result >= x) in the at-least mode.
  std::vector<double> heights;
  // The overlay points within the x axis, in units of the y axis.
  std::vector<Point> overlay;
  Axis x;
  Axis y;
  // Drawn as a step line rather than bars: in the at-least mode, and when
  // bars would be too narrow to tell apart.
  bool steps = false;
  // The entries with a label, in a box at the top right, or at the top left
  // when the data stand high at the right; when they stand high on both
  // sides, the y axis grows until the box is clear of them.
  std::vector<LegendEntry> legend;
  Rect legendBox;
  // Where the line of ChartOptions::mark stands, in units of the x axis.
  std::optional<double> markAt;

  double xPixel(double value) const;
  // A value at or below 0 on a logarithmic axis, or below its min, maps to
  // the bottom of the plot.
  double yPixel(double value) const;
  // Whether a marker at `value` falls within the x axis.
  bool shows(const std::optional<double>& value) const;
};

// A logarithmic axis from the power of ten at or below `lowest` to the one
// at or above `highest` (an empty span grown to one power of ten), at most
// 15 powers of ten below the top; both above 0, or both 0 for an axis with
// nothing to show.
Axis logarithmicAxis(double lowest, double highest);

// REQUIRES: `chart` meets the contract of DistributionChart, and
// `options` that of ChartOptions.
ChartLayout layOutChart(const DistributionChart& chart,
                        const ChartOptions& options = {});

}  // namespace chart

#endif  // CHART_CHART_LAYOUT_H_
