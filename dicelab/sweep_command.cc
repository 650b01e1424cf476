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

constexpr std::uint64_t kMaxTrials = 1000000000000;  // 10^12 per row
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
  command_
      ->add_option("--faces", faces_,
                   trFormat("Faces of every die, from {} to {}",
                            dice::kMinFaces, dice::kMaxFaces))
      ->type_name("F")
      ->required();
  command_
      ->add_option("--dice", dice_,
                   trFormat("Dice: a range A..B or one number, from 0 to {}",
                            dice::kMaxDice))
      ->type_name("A..B")
      ->required();
  command_
      ->add_option("-e,--extra", extra_,
                   tr("Extra dice per surviving group: a range C..D or one "
                      "number, from -1 (one roll without matching) to F-2"))
      ->type_name("C..D")
      ->capture_default_str();
  addRuleChoiceOption(*command_, &rule_);
  addLawOption(*command_, &law_);
  addChanceOptions(*command_, &chances_);
  addFormatOption(*command_, &format_, nullptr,
                  tr("one row per setting, with its figures and the chances "
                     "asked for"));
  command_
      ->add_option("-t,--trials", trials_,
                   tr("Trials of every simulated row, from 1 to 10^12"))
      ->type_name("T")
      ->capture_default_str();
  command_
      ->add_option("-s,--seed", seed_,
                   tr("Seed of every simulated row, from 0 to 2^64-1; a "
                      "fresh one from the system unless given"))
      ->type_name("S");
}

ExitStatus SweepCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab sweep";
  study::SweepRequest request;
  request.rule = rule_;
  request.law = law_;
  std::string error;
  std::int64_t faces = 0;
  if (!resolveWholeNumber("--faces", faces_, dice::kMinFaces, dice::kMaxFaces,
                          &faces, &error) ||
      !parseValueRange(dice_, "--dice", 0, dice::kMaxDice, &request.dice,
                       &error) ||
      !parseValueRange(extra_, "--extra", -1,
                       static_cast<std::int32_t>(faces) - 2, &request.extra,
                       &error) ||
      !resolveChances(chances_, &request.targets, &error) ||
      !resolveCount("--trials", trials_, 1, kMaxTrials, &request.trials,
                    &error) ||
      (!seed_.empty() && !resolveCount("--seed", seed_, 0, UINT64_MAX,
                                       &request.seed, &error))) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  request.faces = static_cast<std::int32_t>(faces);
  if (seed_.empty()) request.seed = study::freshSeed(law_);
  request.threads = study::availableCores();

  const std::atomic<bool>& interrupted = catchInterrupt();
  SweepProgress progress(streams, study::plannedRows(request).size());
  study::SweepTable table = study::computeSweep(request, interrupted, &progress);
  progress.erase();
  releaseInterrupt();

  // CSV has no room for the seed; a drawn one is told apart so that the
  // table can be repeated.
  if (seed_.empty() && format_ == OutputFormat::kCsv) {
    reportFailure(streams, trFormat("seed {}", request.seed));
  }
  if (!writeReport(streams, formatSweep(table, format_))) {
    return ExitStatus::kOutputFailed;
  }
  return table.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
