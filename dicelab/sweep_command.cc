/*
 * Registers the sweep options on a CLI subcommand and, when run, turns them into a
 * study::SweepRequest. It then computes the table under an interrupt handler with a progress
 * display, and writes the table in the chosen format. The constructor binds each option to a
 * field, so those fields hold the parsed values only once the command line has been parsed, before
 * run reads them.
 */
#include "dicelab/sweep_command.h"

#include "dicelab/grid_progress.h"
#include "dicelab/interrupt.h"
#include "dicelab/number_format.h"
#include "dicelab/shared_options.h"
#include "dicelab/sweep_table.h"
#include "dicelab/translation.h"
#include "dicelab/value_range.h"
#include "study/run_resources.h"

namespace dicelab {

SweepCommand::SweepCommand(CLI::App& command) : command_(&command) {
  addGridOptions(*command_, &grid_);
  addLawOption(*command_, &law_);
  addChanceOptions(*command_, &chances_);
  addFormatOption(*command_, &format_, nullptr,
                  tr("one row per setting, with its figures and the chances "
                     "asked for"));
  addTrialsAndSeedOptions(*command_, &trialsAndSeed_, true);
}

ExitStatus SweepCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab sweep";
  study::SweepRequest request;
  request.rule = grid_.rule;
  request.law = law_;
  std::string error;
  // The checks run in order and stop at the first failure, whose message is left in `error`.
  // Options after a failing one are not checked.
  if (!resolveGrid(grid_, &request.faces, &request.dice, &request.extra,
                   &error) ||
      !resolveChances(chances_, &request.targets, &error) ||
      !resolveTrialsAndSeed(trialsAndSeed_, law_, &request.trials,
                            &request.seed, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  request.threads = study::availableCores();

  // catchInterrupt and releaseInterrupt bracket only the computation. Ctrl+C during it sets
  // `interrupted`, and computeSweep then returns the rows finished so far.
  const std::atomic<bool>& interrupted = catchInterrupt();
  GridProgress progress(streams, study::plannedRows(request).size(),
                        GridWork::kSweep);
  study::SweepTable table = study::computeSweep(request, interrupted, &progress);
  // The progress display is erased before the report is written, so it does not mix with the table
  // on the streams.
  progress.erase();
  releaseInterrupt();

  // CSV has no room for the seed; a drawn one is told apart so that the
  // table can be repeated.
  if (trialsAndSeed_.seed.empty() && format_ == OutputFormat::kCsv) {
    reportFailure(streams, trFormat("seed {}", request.seed));
  }
  if (!writeReport(streams, formatSweep(table, format_))) {
    return ExitStatus::kOutputFailed;
  }
  // An interrupted table is still written in full. Only the exit status tells that it was cut
  // short.
  return table.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
