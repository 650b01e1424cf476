// Where a chart goes: a file, or standard output for "-".
#ifndef DICELAB_CHART_FILE_H_
#define DICELAB_CHART_FILE_H_

#include <string>

#include "chart/distribution_chart.h"
#include "dicelab/program_streams.h"
#include "study/simulation.h"

namespace dicelab {

// Renders `chart` as SVG into `path` (created or replaced), or onto
// `streams.out` when `path` is "-". On failure tells on `streams.err` which
// file could not be written and returns false.
bool writeChart(const chart::DistributionChart& chart, const std::string& path,
                ProgramStreams& streams);

// The chart of the valid results of a simulation (simulate's and merge's
// --plot) into `path`; false, said on `streams.err`, when there is none or
// the file cannot be written.
bool plotSimulationResults(const study::SimulationRecord& record,
                           const std::string& path, ProgramStreams& streams);

// As writeChart, for an SVG document already rendered.
bool writeSvg(const std::string& svg, const std::string& path,
              ProgramStreams& streams);

}  // namespace dicelab

#endif  // DICELAB_CHART_FILE_H_
