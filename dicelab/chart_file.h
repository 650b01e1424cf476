// Where a chart goes: a file, or standard output for "-". A file whose name
// ends in ".png" gets the picture as PNG, any other the SVG document; the
// folders of its path are made when they are missing, as --data-dir makes
// its folder.
#ifndef DICELAB_CHART_FILE_H_
#define DICELAB_CHART_FILE_H_

#include <string>

#include "chart/distribution_chart.h"
#include "chart/png_render.h"
#include "dicelab/chart_request.h"
#include "dicelab/program_streams.h"
#include "study/simulation.h"

namespace dicelab {

// Whether `path` asks for a PNG picture: it ends in ".png", in any case.
bool wantsPng(const std::string& path);

// Writes the SVG document `svg` into `path` (created or replaced): as a PNG
// of `size` when wantsPng(path), else as is; onto `streams.out` as SVG when
// `path` is "-". On failure tells on `streams.err` which file or folder could
// not be written and why, and returns false.
bool writeSvg(const std::string& svg, const std::string& path,
              ProgramStreams& streams, const chart::PngSize& size = {});

// Renders `chart` as `request` asks into `path`, as writeSvg.
bool writeChart(const chart::DistributionChart& chart, const std::string& path,
                ProgramStreams& streams, const ChartRequest& request = {});

// "dicelab: chart written to FILE" on `streams.err`, for a file (not "-").
void reportChartWritten(const std::string& path, ProgramStreams& streams);

// The chart of the valid results of a simulation (simulate's and merge's
// --plot) into `path`; false, said on `streams.err`, when there is none or
// the file cannot be written.
bool plotSimulationResults(const study::SimulationRecord& record,
                           const std::string& path, ProgramStreams& streams);

}  // namespace dicelab

#endif  // DICELAB_CHART_FILE_H_
