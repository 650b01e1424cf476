/*
 * Writes SVG charts to standard output or to files, and turns them into PNG when the file name
 * ends in .png. writeChart renders a DistributionChart and passes it to writeSvg.
 * plotSimulationResults builds a chart and a title from a simulation record. Every failure is
 * reported through reportFailure and returned as false.
 */
#include "dicelab/chart_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "chart/svg_chart.h"
#include "dicelab/dice_notation.h"
#include "dicelab/result_chart.h"
#include "dicelab/translation.h"

namespace dicelab {
namespace {

// Makes the folders of `path` that are missing; false, said on
// `streams.err`, when one cannot be made.
bool makeFoldersOf(const std::string& path, ProgramStreams& streams) {
  // A bare file name has an empty parent and needs no folder.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) return true;
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  // is_directory confirms the folder after the attempt. When it is not a folder but no error code
  // was set, the message gives no reason.
  if (!failure && std::filesystem::is_directory(folder, failure)) return true;
  reportFailure(streams, failure ? trFormat("cannot make the folder {} ({})",
                                            folder.string(), failure.message())
                                 : trFormat("cannot make the folder {}", folder.string()));
  return false;
}

}  // namespace

bool wantsPng(const std::string& path) {
  // Paths shorter than four characters cannot end in .png. The last four characters are lowered,
  // so .PNG and .Png count too.
  if (path.size() < 4) return false;
  std::string ending = path.substr(path.size() - 4);
  for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ending == ".png";
}

bool writeChart(const chart::DistributionChart& chart, const std::string& path,
                ProgramStreams& streams, const ChartRequest& request) {
  return writeSvg(chart::renderSvg(chart, request.look), path, streams, request.png);
}

bool writeSvg(const std::string& svg, const std::string& path,
              ProgramStreams& streams, const chart::PngSize& size) {
  if (path == "-") {
    return writeReport(streams, svg);
  }
  std::string bytes;
  // The PNG is rendered before any folder is made or file opened, so a failed render touches
  // nothing on disk.
  if (wantsPng(path)) {
    std::string error;
    if (!chart::renderPng(svg, size, &bytes, &error)) {
      reportFailure(streams, trFormat("could not draw the chart as PNG ({})", error));
      return false;
    }
  }
  if (!makeFoldersOf(path, streams)) return false;
  // errno is cleared so that the reason shown comes from this write. If it stays 0, the message
  // has no reason.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  // An open that fails is not checked on its own: the stream's failbit, set by the failed open or
  // write, is what the test after close sees.
  file << (wantsPng(path) ? bytes : svg);
  file.close();
  if (file) return true;
  std::string reason =
      errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
  reportFailure(streams,
                trFormat("could not write the chart to {}{}", path, reason));
  return false;
}

void reportChartWritten(const std::string& path, ProgramStreams& streams) {
  // For "-" the chart itself went to standard output, so nothing is announced.
  if (path == "-") return;
  // Not a failure, but told the same way, its path shown safely.
  reportFailure(streams, trFormat("chart written to {}", path));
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
  // No ChartRequest is passed, so the default look and the default PNG size apply.
  return writeChart(chartOfResults(record.validResults, title), path, streams);
}

}  // namespace dicelab
