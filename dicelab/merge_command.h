// dicelab merge: the report of a whole run from the partial results of its
// shares (simulate --shard K/N --format state), played apart: the same
// report, to the last digit, as simulate gives for the run played at once.
#ifndef DICELAB_MERGE_COMMAND_H_
#define DICELAB_MERGE_COMMAND_H_

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/output_format.h"
#include "dicelab/program_streams.h"

namespace dicelab {

class MergeCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit MergeCommand(CLI::App& command);

  // Reads the parts, checks that they are the shares of one run, each once
  // and whole, and reports the run. kUnusableInput for a part that cannot
  // serve (the message names it), kOutputFailed when the report or the
  // chart could not be written.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  std::vector<std::string> parts_;
  OutputFormat format_ = OutputFormat::kText;
  std::string plotFile_;
};

}  // namespace dicelab

#endif  // DICELAB_MERGE_COMMAND_H_
