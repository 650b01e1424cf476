#include "dicelab/chart_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "chart/svg_chart.h"
#include "dicelab/dice_notation.h"
#include "dicelab/result_chart.h"
#include "dicelab/translation.h"

namespace dicelab {

bool writeChart(const chart::DistributionChart& chart, const std::string& path,
                ProgramStreams& streams) {
  return writeSvg(chart::renderSvg(chart), path, streams);
}

bool writeSvg(const std::string& svg, const std::string& path,
              ProgramStreams& streams) {
  if (path == "-") {
    return writeReport(streams, svg);
  }
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << svg;
  file.close();
  if (file) return true;
  std::string reason =
      errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
  reportFailure(streams,
                trFormat("could not write the chart to {}{}", path, reason));
  return false;
}

bool plotSimulationResults(const study::SimulationRecord& record,
                           const std::string& path, ProgramStreams& streams) {
  if (record.validResults.empty()) {
    reportFailure(streams, trFormat("no valid trial to draw in {}", path));
    return false;
  }
  std::string title = settingName(record.settings) + ": " +
                      std::to_string(record.summary.trials) + " trials, " +
                      study::lawDice(record.law);
  return writeChart(chartOfResults(record.validResults, title), path, streams);
}

}  // namespace dicelab
