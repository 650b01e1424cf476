/*
 * Turns counted results, or the classes of a frequency table, into a chart of trial counts with
 * the mean and the 5th and 95th percentiles marked. Whole results take their markers from the
 * study's sample summary. Classes are first moved to the true middle of the results they hold,
 * then take nearest-rank percentiles over the class counts. showAtLeast switches a finished chart
 * to the at-least probability.
 */
#include "dicelab/result_chart.h"

#include <cassert>
#include <cmath>

#include "study/sample_summary.h"

namespace dicelab {
namespace {

// Positions of 5 and 95 in the summary's percentile list; the static_assert stops the build if
// that list is reordered.
constexpr std::size_t kPercentile5 = 1;  // indexes into kPercentileLevels
constexpr std::size_t kPercentile95 = 7;
static_assert(study::kPercentileLevels[kPercentile5] == 5 &&
              study::kPercentileLevels[kPercentile95] == 95);

chart::DistributionChart countChart(const std::string& title) {
  chart::DistributionChart chart;
  chart.title = title;
  chart.xLabel = "result";
  chart.yLabel = "trials";
  chart.dataLabel = "trials";
  chart.unit = chart::Unit::kCount;
  return chart;
}

// The middle of the class with the nearest rank of `level` percent: the
// first class whose running count reaches ceil(level * total / 100).
double classPercentile(const std::vector<chart::Point>& classes, double total,
                       int level) {
  // Example: total 20 gives rank ceil(19) = 19 at level 95 and ceil(1) = 1 at level 5. The floor
  // of 1 keeps a tiny total from giving rank 0, which would pick the first class even when its
  // count is 0.
  double rank = std::max(1.0, std::ceil(level * total / 100));
  double running = 0;
  for (const chart::Point& point : classes) {
    running += point.y;
    if (running >= rank) return point.x;
  }
  // Reached only if the summed counts never reach the rank; the last class is taken then.
  return classes.back().x;
}

}  // namespace

chart::DistributionChart chartOfResults(const study::ResultHistogram& results,
                                        const std::string& title) {
  assert(!results.empty());
  chart::DistributionChart chart = countChart(title);
  // Each result becomes one bar at x = result with height = count, in forEach's order.
  results.forEach([&](std::int64_t result, std::uint64_t count) {
    chart.classes.push_back(
        {static_cast<double>(result), static_cast<double>(count)});
  });
  study::SampleSummary summary =
      study::summarizeSample(results, 0, results.total());
  chart.mean = summary.mean;
  chart.percentile5 = static_cast<double>(summary.percentiles[kPercentile5]);
  chart.percentile95 = static_cast<double>(summary.percentiles[kPercentile95]);
  return chart;
}

chart::DistributionChart chartOfClasses(
    std::span<const dice::FrequencyLine> classes, std::int32_t classWidth,
    std::optional<double> mean, const std::string& title) {
  assert(!classes.empty() && classWidth >= 1);
  chart::DistributionChart chart = countChart(title);
  chart.classWidth = classWidth;
  // The written midpoint is the lower result plus the rounded-down half.
  double shift = (classWidth - 1) / 2.0 - classWidth / 2;
  double total = 0;
  double weighted = 0;
  for (const dice::FrequencyLine& line : classes) {
    double middle = line.midpoint + shift;
    chart.classes.push_back({middle, line.count});
    total += line.count;
    weighted += middle * line.count;
  }
  // A given mean wins. Otherwise the mean is weighted over class middles, so it is only as exact
  // as the classes are narrow.
  chart.mean = mean ? *mean : weighted / total;
  chart.percentile5 = classPercentile(chart.classes, total, 5);
  chart.percentile95 = classPercentile(chart.classes, total, 95);
  return chart;
}

void showAtLeast(chart::DistributionChart* chart) {
  chart->atLeast = true;
  chart->yLabel = "P(result \u2265 r)";
}

}  // namespace dicelab
