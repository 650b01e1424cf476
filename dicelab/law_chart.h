// The exact law of a setting in a chart: on its own, as the probability of
// every result, or over the results of a run, as the count it expects in
// each class.
#ifndef DICELAB_LAW_CHART_H_
#define DICELAB_LAW_CHART_H_

#include <string>

#include "chart/distribution_chart.h"
#include "exact/exact_law.h"

namespace dicelab {

// Bars of P(result = r and the trial is valid) at every result of the law,
// with its mean and percentiles 5 and 95 (those of a valid trial).
// REQUIRES: the law holds a result with probability above 0.
chart::DistributionChart chartOfLaw(const exact::ExactLaw& law,
                                    const std::string& title);

// Writes the law's P(fail) on `chart` where it is above kShownFailure
// (chart_request.h): its value, or its proven upper bound.
void noteFailure(const exact::ExactLaw& law, chart::DistributionChart* chart);

// Sets the overlay of `chart`, a run's valid trials in classes of its width
// (see chartOfResults, chartOfClasses): the probability of each class under
// the law of a valid trial, P(result = r | valid) summed over the results of
// the class. REQUIRES: chart->classes not empty, the law as above.
void overlayLaw(const exact::ExactLaw& law, chart::DistributionChart* chart);

}  // namespace dicelab

#endif  // DICELAB_LAW_CHART_H_
