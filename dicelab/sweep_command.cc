#include "dicelab/sweep_command.h"

#include <chrono>
#include <optional>

#include "dicelab/interrupt.h"
#include "dicelab/number_format.h"
#include "dicelab/progress_line.h"
#include "dicelab/shared_options.h"
#include "dicelab/sweep_table.h"
#include "dicelab/translation.h"
#include "dicelab/value_range.h"
#include "study/run_resources.h"

namespace dicelab {

namespace {

constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr double kAnnouncedSeconds = 2.0;

// Tells how long a sweep will take, and shows its progress on a terminal.
class SweepProgress : public study::SweepObserver {
 public:
  SweepProgress(ProgramStreams& streams, std::size_t settings)
      : streams_(streams), settings_(settings) {
    if (streams.errTerminalWidth > 0) {
      line_.emplace(streams.err, streams.errTerminalWidth, kProgressDelay);
    }
  }
  void judged(double fraction) override {
    if (line_) line_->fractionDone(fraction, tr("judging the settings"));
  }
  void planned(double seconds) override {
    // Never a silent wait: a long sweep is announced.
    if (seconds < kAnnouncedSeconds) return;
    erase();
    streams_.err << "dicelab: "
                 << trPluralFormat("sweeping {} setting, about {} s",
                                   "sweeping {} settings, about {} s",
                                   static_cast<unsigned long>(settings_),
                                   settings_, formatSignificant(seconds, 2))
                 << "\n"
                 << std::flush;
  }
  void computed(double fraction) override {
    if (line_) line_->fractionDone(fraction, tr("sweep"));
  }
  void erase() {
    if (line_) line_->erase();
  }

 private:
  ProgramStreams& streams_;
  std::size_t settings_;
  std::optional<ProgressLine> line_;
};

}  // namespace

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
  if (!resolveGrid(grid_, &request.faces, &request.dice, &request.extra,
                   &error) ||
      !resolveChances(chances_, &request.targets, &error) ||
      !resolveTrialsAndSeed(trialsAndSeed_, law_, &request.trials,
                            &request.seed, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  request.threads = study::availableCores();

  const std::atomic<bool>& interrupted = catchInterrupt();
  SweepProgress progress(streams, study::plannedRows(request).size());
  study::SweepTable table = study::computeSweep(request, interrupted, &progress);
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
  return table.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
