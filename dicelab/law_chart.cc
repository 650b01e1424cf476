/*
 * Turns an exact::ExactLaw into chart data. chartOfLaw makes one class per result, marked with the
 * mean and the 5th and 95th percentiles. noteFailure adds failure text when the law carries a
 * failure probability. overlayLaw regroups the law onto a run chart's class grid so the two are
 * drawn together; it needs a chart whose classes and classWidth are already set.
 */
#include "dicelab/law_chart.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "dicelab/chart_request.h"

namespace dicelab {
namespace {

// The static_assert ties these indexes to levels 5 and 95, so reordering kPercentileLevels breaks
// the build instead of charting the wrong percentiles.
constexpr std::size_t kPercentile5 = 1;  // indexes into kPercentileLevels
constexpr std::size_t kPercentile95 = 7;
static_assert(exact::kPercentileLevels[kPercentile5] == 5 &&
              exact::kPercentileLevels[kPercentile95] == 95);

// A missing percentile stays missing on the chart.
std::optional<double> asDouble(const std::optional<std::int64_t>& value) {
  if (!value) return std::nullopt;
  return static_cast<double>(*value);
}

}  // namespace

chart::DistributionChart chartOfLaw(const exact::ExactLaw& law,
                                    const std::string& title) {
  chart::DistributionChart chart;
  chart.title = title;
  chart.xLabel = "result";
  chart.yLabel = "probability";
  chart.unit = chart::Unit::kProbability;
  for (std::size_t i = 0; i < law.probability.size(); ++i) {
    // Class i sits at x = firstResult + i. With firstResult 3, probability[0] is drawn at x = 3.
    chart.classes.push_back(
        {static_cast<double>(law.firstResult + static_cast<std::int64_t>(i)),
         law.probability[i]});
  }
  chart.mean = law.mean;
  chart.percentile5 = asDouble(law.percentiles[kPercentile5]);
  chart.percentile95 = asDouble(law.percentiles[kPercentile95]);
  return chart;
}

void noteFailure(const exact::ExactLaw& law, chart::DistributionChart* chart) {
  // Any other failure method leaves failureText as it was. For bounds, the high bound is shown and
  // flagged with true.
  if (law.failMethod == exact::FailMethod::kExact) {
    chart->failureText = failureText(law.pFail);
  } else if (law.failMethod == exact::FailMethod::kBounds) {
    chart->failureText = failureText(law.pFailHigh, true);
  }
}

void overlayLaw(const exact::ExactLaw& law, chart::DistributionChart* chart) {
  assert(!chart->classes.empty());
  // Dividing by this sum makes the overlay's y values add up to 1, whatever the law's
  // probabilities add up to.
  double valid =
      std::accumulate(law.probability.begin(), law.probability.end(), 0.0);
  assert(valid > 0);
  // The classes of the run lie on a grid of its width; the lowest result of
  // the class of a middle x is x - (width - 1) / 2.
  auto width = static_cast<std::int64_t>(chart->classWidth);
  // With width 3 and a first class centred on 10, lowest is 10 - 1 = 9.
  auto lowest = static_cast<std::int64_t>(
      std::llround(chart->classes.front().x - (chart->classWidth - 1) / 2));
  // Cleared first, so calling this again replaces the overlay instead of adding to it.
  chart->overlay.clear();
  for (std::size_t i = 0; i < law.probability.size(); ++i) {
    std::int64_t result = law.firstResult + static_cast<std::int64_t>(i);
    std::int64_t offset = result - lowest;
    // Floor division: results below the run's lowest class fall in classes
    // of their own.
    std::int64_t k =
        offset >= 0 ? offset / width : -((-offset + width - 1) / width);
    double middle =
        static_cast<double>(lowest + k * width) + (chart->classWidth - 1) / 2;
    // Results rise with i, so results in the same class are consecutive and add up in the last
    // point; a new point starts when the middle changes.
    if (chart->overlay.empty() || chart->overlay.back().x != middle) {
      chart->overlay.push_back({middle, 0});
    }
    chart->overlay.back().y += law.probability[i] / valid;
  }
  chart->overlayLabel = "exact law";
}

}  // namespace dicelab
