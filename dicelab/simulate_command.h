// dicelab simulate: a batch of trials of one setting, on every core, seeded,
// with the sampling error of every figure.
#ifndef DICELAB_SIMULATE_COMMAND_H_
#define DICELAB_SIMULATE_COMMAND_H_

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/output_format.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

class SimulateCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit SimulateCommand(CLI::App& command);

  // Checks the options, runs, reports. Ctrl+C stops the run cleanly.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  SettingOptions setting_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  OutputFormat format_ = OutputFormat::kText;
  std::string trials_ = "1_000_000";
  std::string seed_;
  std::string threads_;
  std::string dataDir_;
  std::string plotFile_;
  std::string shard_;
  bool state_ = false;  // --format state
  ChanceOptions chances_;
};

}  // namespace dicelab

#endif  // DICELAB_SIMULATE_COMMAND_H_
