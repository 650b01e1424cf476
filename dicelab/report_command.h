// dicelab report: one to ten settings as one HTML page to share (see
// report_page.h): compare's table, the laws as lines of one chart, each
// setting's short table, and the command that makes the page again.
#ifndef DICELAB_REPORT_COMMAND_H_
#define DICELAB_REPORT_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "dicelab/command.h"
#include "dicelab/chart_request.h"
#include "dicelab/exit_status.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

class ReportCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit ReportCommand(CLI::App& command);
  // Checks the options, computes the settings as compare does and writes
  // the page. Ctrl+C stops after the settings done so far, whose page is
  // written (status 130).
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  std::vector<std::string> settings_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  // Left out of the page's command when the user kept it.
  static constexpr const char* kDefaultTrials = "1_000_000";
  TrialsAndSeed trialsAndSeed_{kDefaultTrials, ""};
  std::string title_;
  std::string output_;
  ChanceOptions chances_;
  ChartOptionTexts chartTexts_;
};

}  // namespace dicelab

#endif  // DICELAB_REPORT_COMMAND_H_
