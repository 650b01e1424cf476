// dicelab exact: the exact probability law of a setting's result, with the
// probability of the capacity error, the moments, the percentiles and what
// was left out.
#ifndef DICELAB_EXACT_COMMAND_H_
#define DICELAB_EXACT_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>

#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/output_format.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

class ExactCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit ExactCommand(CLI::App& command);
  // Checks the options, computes, reports. A setting estimated at about a
  // minute or more gets the cheap figures instead, said so on standard
  // error. Ctrl+C stops the computation: nothing is reported, status 130.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  SettingOptions setting_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  OutputFormat format_ = OutputFormat::kText;
  double tailEps_ = 1e-12;
  bool fullTable_ = false;
  std::string plotFile_;
  ChanceOptions chances_;
};

}  // namespace dicelab

#endif  // DICELAB_EXACT_COMMAND_H_
