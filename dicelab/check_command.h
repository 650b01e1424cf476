// dicelab check: whether a run left in a folder by dicetrial or
// `dicelab simulate --data-dir` agrees with the exact law of its setting
// under the engine's face law.
#ifndef DICELAB_CHECK_COMMAND_H_
#define DICELAB_CHECK_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>

#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/output_format.h"
#include "dicelab/program_streams.h"

namespace dicelab {

class CheckCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit CheckCommand(CLI::App& command);

  // Reads the folder, computes the law, reports. Returns kDone when the run
  // agrees, kDisagrees when it does not, kUnusableInput for files that
  // cannot serve (the message names them), kOutputFailed when the report
  // could not be written, kInterrupted on Ctrl+C.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  std::string folder_ = ".";
  OutputFormat format_ = OutputFormat::kText;
};

}  // namespace dicelab

#endif  // DICELAB_CHECK_COMMAND_H_
