// The charts of dicelab's results: whole-number results counted by a
// simulation or read from data.dat, and the classes of a frequency table
// from s_data.dat. The mean and the percentiles 5 and 95 are marked.
#ifndef DICELAB_RESULT_CHART_H_
#define DICELAB_RESULT_CHART_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "chart/distribution_chart.h"
#include "dice/frequency_file.h"
#include "study/result_histogram.h"

namespace dicelab {

// Bars of width 1 at every result, with the sample's mean and nearest-rank
// percentiles (as simulate reports them). REQUIRES: !results.empty().
chart::DistributionChart chartOfResults(const study::ResultHistogram& results,
                                        const std::string& title);

// Bars over the classes of a frequency table of width `classWidth`, as
// dicefreq writes them: class k holds the whole-number results from
// minimum + k * width to minimum + k * width + width - 1 and is written with
// the midpoint minimum + k * width + width / 2 (the half rounded down), so a
// bar spans its results from the lower to the upper. The percentiles are
// those of the classes (the middle of the class that holds them); the mean
// is `mean` when given, else that of the class middles.
// REQUIRES: classes ascending, counts >= 0 and not all 0, classWidth >= 1.
chart::DistributionChart chartOfClasses(
    std::span<const dice::FrequencyLine> classes, std::int32_t classWidth,
    std::optional<double> mean, const std::string& title);

// Draws P(result >= r) instead of the counts (see DistributionChart).
void showAtLeast(chart::DistributionChart* chart);

}  // namespace dicelab

#endif  // DICELAB_RESULT_CHART_H_
