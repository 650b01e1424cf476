// What a distribution chart shows: the classes of a distribution, an
// optional exact law drawn over them, the mean and the percentiles 5 and 95,
// and the texts around them.
#ifndef CHART_DISTRIBUTION_CHART_H_
#define CHART_DISTRIBUTION_CHART_H_

#include <optional>
#include <string>
#include <vector>

namespace chart {

// Whether the masses of the classes are counts of trials or probabilities.
enum class Unit { kCount, kProbability };

struct Point {
  double x = 0;
  double y = 0;
};

struct DistributionChart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::string dataLabel;     // the legend entry of the classes
  std::string overlayLabel;  // the legend entry of the overlay

  Unit unit = Unit::kCount;
  // Every class covers [x - classWidth / 2, x + classWidth / 2]; whole-number
  // results are classes of width 1 around each result.
  double classWidth = 1;
  // x: the middle of a class; y: its count or probability. Ascending x, no
  // two classes overlapping, every y >= 0, at least one y > 0.
  std::vector<Point> classes;

  // The exact law of one trial in classes of the same width: x the middle of
  // a class, y the probability of a result in it; ascending x. With counts it
  // is drawn times the total count, the count the law expects in each class.
  // Empty for none.
  std::vector<Point> overlay;

  std::optional<double> mean;
  std::optional<double> percentile5;
  std::optional<double> percentile95;

  // Draws P(result >= x) instead of the masses: for counts the share of the
  // total count from each class upward, for probabilities (and the overlay)
  // the sum of the probabilities from each class or result upward.
  bool atLeast = false;

  // Beside the line of ChartOptions::mark, e.g. "P(result \u2265 12) = 23.4%".
  std::string markLabel;
  // A line at the bottom right of the chart, e.g. "P(fail) = 0.4%"; empty
  // for none.
  std::string failureText;
};

}  // namespace chart

#endif  // CHART_DISTRIBUTION_CHART_H_
