// The chart options of every command that draws one (plot, compare --plot,
// report), declared once so that they read and check alike: what the chart
// shows (--x-range, --log, --mark) and how large a PNG file is drawn
// (--width, --scale). Also the texts that these options put on a chart.
#ifndef DICELAB_CHART_REQUEST_H_
#define DICELAB_CHART_REQUEST_H_

#include <CLI/CLI.hpp>
#include <cstdint>
#include <optional>
#include <string>

#include "chart/chart_options.h"
#include "chart/png_render.h"

namespace dicelab {

// The options as typed; empty for an option not given.
struct ChartOptionTexts {
  std::string xRange;
  bool log = false;
  std::string mark;
  std::string width = "800";
  std::string scale = "1";
};

// What the options ask for, once checked.
struct ChartRequest {
  chart::ChartOptions look;
  std::optional<std::int64_t> mark;  // the same as look.mark, as a result
  chart::PngSize png;
};

// Adds --x-range A..B, --log, --mark X, --width PX and --scale S.
void addChartOptions(CLI::App& command, ChartOptionTexts* texts);

// Reads and checks the options: --x-range a range of whole numbers from low
// to high (a single number for a range of one), --mark a whole number within
// it, --width from 100 to 10000, --scale a number from 1 to 4. On failure a
// message naming the option in `*error`.
bool resolveChartOptions(const ChartOptionTexts& texts, ChartRequest* request,
                         std::string* error);

// "P(result ≥ 12) = 23.4%": the label of a mark, the chance as the chance
// options print it.
std::string markText(std::int64_t mark, double probability);

// "P(fail) = 0.4%", or "P(fail) ≤ 0.4%" for an upper bound; empty at or
// below kShownFailure, where the chart does better without it.
inline constexpr double kShownFailure = 0.001;
std::string failureText(double pFail, bool upperBound = false);

}  // namespace dicelab

#endif  // DICELAB_CHART_REQUEST_H_
