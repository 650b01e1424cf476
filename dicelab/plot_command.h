// dicelab plot: the distribution of a run or of a setting as a chart, SVG or
// PNG.
//
// From a folder (the current one unless given): the classes of s_data.dat
// when it is there, else the results of data.dat, with the settings and
// count of stat.dat in the title; --exact draws the exact law of those
// settings (the engine's face law) over them. From a setting (NdF with
// --extra, --rule, --law): its exact law.
#ifndef DICELAB_PLOT_COMMAND_H_
#define DICELAB_PLOT_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>

#include "chart/distribution_chart.h"
#include "dicelab/chart_request.h"
#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

class PlotCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit PlotCommand(CLI::App& command);

  ExitStatus run(ProgramStreams& streams) override;

 private:
  ExitStatus plotSetting(ProgramStreams& streams);
  ExitStatus plotFolder(const std::string& folder, ProgramStreams& streams);
  // Draws `chart` as the chart options ask and says where.
  ExitStatus draw(chart::DistributionChart chart, ProgramStreams& streams);

  CLI::App* command_;
  std::string source_;
  SettingOptions setting_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  std::string output_ = "chart.svg";
  bool exact_ = false;
  bool atLeast_ = false;
  std::string title_;
  ChartOptionTexts chartTexts_;
  ChartRequest chartRequest_;
};

}  // namespace dicelab

#endif  // DICELAB_PLOT_COMMAND_H_
