// dicelab sweep: a table of the figures of every setting in a grid of dice
// and extra dice, exact where that is practical, simulated otherwise.
#ifndef DICELAB_SWEEP_COMMAND_H_
#define DICELAB_SWEEP_COMMAND_H_

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>

#include "dicelab/command.h"
#include "dicelab/exit_status.h"
#include "dicelab/output_format.h"
#include "dicelab/program_streams.h"
#include "dicelab/shared_options.h"
#include "study/face_law.h"

namespace dicelab {

class SweepCommand : public Command {
 public:
  // Adds the options to `command`, which must outlive this.
  explicit SweepCommand(CLI::App& command);

  // Checks the options, computes the rows, reports. Ctrl+C stops after the
  // rows done so far, which are reported.
  ExitStatus run(ProgramStreams& streams) override;

 private:
  CLI::App* command_;
  GridOptions grid_;
  study::FaceLaw law_ = study::FaceLaw::kFair;
  ChanceOptions chances_;
  OutputFormat format_ = OutputFormat::kText;
  TrialsAndSeed trialsAndSeed_{"100_000", ""};
};

}  // namespace dicelab

#endif  // DICELAB_SWEEP_COMMAND_H_
