// dicelab compare: two to ten settings side by side, each exactly where its
// law costs a few seconds or less and by simulation otherwise, with the
// chances asked for, as a table and, with --plot, as one chart.
#ifndef DICELAB_COMPARE_COMMAND_H_
#define DICELAB_COMPARE_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "dicelab/chart_request.h"
#include "dicelab/command.h"
#include "dicelab/comparison_report.h"
#include "dicelab/exit_status.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

// --format text|json|csv|markdown, text unless given.
void addTableFormatOption(CLI::App& command, TableFormat* format);

class CompareCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit CompareCommand(CLI::App& command);
  // Checks the options, computes the rows in order, reports, draws. Ctrl+C
  // stops after the settings done so far, which are reported (status 130).
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  std::vector<std::string> settings_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  TableFormat format_ = TableFormat::kText;
  TrialsAndSeed trialsAndSeed_{"1_000_000", ""};
  std::string plotFile_;
  ChartOptionTexts chartTexts_;
  ChanceOptions chances_;
};

}  // namespace dicelab

#endif  // DICELAB_COMPARE_COMMAND_H_
