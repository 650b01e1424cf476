// Where everything of a distribution chart goes: the classes shown once the
// long tails are cut, the ranges and ticks of both axes, the plot area and
// the mapping from values to picture coordinates (pixels at 800 x 500).
#ifndef CHART_CHART_LAYOUT_H_
#define CHART_CHART_LAYOUT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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
};

struct ChartLayout {
  Rect plot;
  // The classes shown: indexes into DistributionChart::classes, inclusive.
  std::size_t firstShown = 0;
  std::size_t lastShown = 0;
  bool cutBelow = false;  // classes with results were left out below
  bool cutAbove = false;  // and above
  // Their share of the whole: of the total count for counts, of probability
  // 1 for probabilities.
  double leftOut = 0;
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

  double xPixel(double value) const;
  double yPixel(double value) const;
  // Whether a marker at `value` falls within the x axis.
  bool shows(const std::optional<double>& value) const;
};

// REQUIRES: `chart` meets the contract of DistributionChart.
ChartLayout layOutChart(const DistributionChart& chart);

}  // namespace chart

#endif  // CHART_CHART_LAYOUT_H_
