/*
 * Implements the simulate subcommand: the constructor binds each option to a raw string or flag
 * member, and run() checks those members, builds a study::SimulationRequest, plays it and writes
 * the results. Checks run in a fixed order (setting, chances, trials, seed, threads, plot file,
 * then --shard), and the first failure ends in kUsageError before any seed is drawn, any folder
 * opened or any interrupt handler installed. runSimulation plays under an interrupt flag, with an
 * optional progress line and data folder, and the record it returns feeds the report, the folder,
 * the plot and, for a stopped run, a rerun command.
 */
#include "dicelab/simulate_command.h"

#include <chrono>
#include <cstdint>

#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/interrupt.h"
#include "dicelab/progress_line.h"
#include "dicelab/rerun_command.h"
#include "dicelab/result_chart.h"
#include "dicelab/run_folder_output.h"
#include "dicelab/run_state.h"
#include "dicelab/simulation_report.h"
#include "dicelab/translation.h"
#include "study/run_resources.h"
#include "study/run_shard.h"
#include "study/simulation.h"

namespace dicelab {

namespace {

// Upper bound for --trials, checked in run(); the -t help text states the same limit, so the two
// must change together.
constexpr std::uint64_t kMaxTrials = 1000000000000000;  // 10^15
// Bounds only an explicit --threads; without the option the count comes from
// study::availableCores() and is not checked against this.
constexpr int kMaxThreads = 1024;
// A run shorter than this shows no progress line at all.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);

// Reads K/N of --shard into `shard`.
bool resolveShard(const std::string& text, study::Shard* shard,
                  std::string* error) {
  // N after the slash is read first because it is the upper bound for K: for "3/4", N=4 is checked
  // within 1..kMaxShards, then K=3 within 1..4. A missing slash, K of 0 or K above N all give the
  // one message below, so resolveCount's own error goes to `ignored`.
  const auto slash = text.find('/');
  std::uint64_t index = 0;
  std::uint64_t count = 0;
  std::string ignored;
  if (slash == std::string::npos ||
      !resolveCount("--shard", text.substr(slash + 1), 1, study::kMaxShards,
                    &count, &ignored) ||
      !resolveCount("--shard", text.substr(0, slash), 1, count, &index,
                    &ignored)) {
    *error = trFormat(
        "--shard takes K/N, the K-th of N shares (1 <= K <= N <= {}), not {}",
        study::kMaxShards, text);
    return false;
  }
  *shard = {index, count};
  return true;
}

}  // namespace

// CLI11 fills the bound members while parsing, so they hold raw text until run() validates them;
// capture_default_str shows the trials_ default in the help.
SimulateCommand::SimulateCommand(CLI::App& command) : command_(&command) {
  addSettingOptions(*command_, &setting_);
  command_
      ->add_option("-t,--trials", trials_,
                   tr("Trials to play, from 1 to 10^15; 1e6 and 1_000_000 "
                      "forms are read"))
      ->type_name("T")
      ->capture_default_str();
  // No default on purpose: an empty seed_ is how run() decides to draw a fresh seed.
  command_
      ->add_option("-s,--seed", seed_,
                   tr("Seed, from 0 to 2^64-1 (the engine's law takes it "
                      "modulo 2^32); a fresh one from the system unless "
                      "given"))
      ->type_name("S");
  command_
      ->add_option("-j,--threads", threads_,
                   tr("Threads for the fair law (the engine's law plays one "
                      "stream on one thread); the number of cores unless "
                      "given"))
      ->type_name("K");
  addLawOption(*command_, &law_);
  addChanceOptions(*command_, &chances_);
  // Sets both format_ and state_; with state_ set, run() writes formatRunState and format_ then
  // matters only for the CSV seed note.
  addFormatOption(*command_, &format_, &state_);
  command_
      ->add_option("--shard", shard_,
                   tr("Play only the K-th of N shares of the run's blocks, "
                      "for dicelab merge (with --format state and --seed)"))
      ->type_name("K/N");
  command_
      ->add_option("-d,--data-dir", dataDir_,
                   tr("Also write data.dat and stat.dat, as dicetrial does, "
                      "in this folder (made if missing)"))
      ->type_name("DIR");
  addPlotOption(*command_, &plotFile_);
}

ExitStatus SimulateCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab simulate";
  study::SimulationRequest request;
  std::string error;
  IdleRule idleRule = IdleRule::kNone;
  std::vector<study::ResultTarget> targets;
  // The || chain stops at the first failure, so `error` holds only that message; --seed is parsed
  // only when given, over the full 64-bit range.
  if (!resolveSetting(setting_, &request.settings, &error, &idleRule) ||
      !resolveChances(chances_, &targets, &error) ||
      !resolveCount("--trials", trials_, 1, kMaxTrials, &request.trials,
                    &error) ||
      (!seed_.empty() &&
       !resolveCount("--seed", seed_, 0, UINT64_MAX, &request.seed, &error))) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  // Counted rather than tested for emptiness, so an explicit value is validated even under the
  // engine law: -j 1 with --law engine passes, -j 4 is refused.
  bool threadsGiven = command_->count("--threads") > 0;
  std::int64_t threads = 0;
  if (threadsGiven && !resolveWholeNumber("--threads", threads_, 1,
                                          kMaxThreads, &threads, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  if (law_ == study::FaceLaw::kEngine && threadsGiven && threads != 1) {
    reportUsageError(streams, name,
                     tr("--law engine plays one stream on one thread; leave "
                        "out --threads"));
    return ExitStatus::kUsageError;
  }
  request.law = law_;
  // The engine law always gets one thread; for the fair law an explicit count wins over the core
  // count.
  request.threads = law_ == study::FaceLaw::kEngine ? 1
                    : threadsGiven       ? static_cast<int>(threads)
                                         : study::availableCores();
  // "-" would put the plot on standard output, which already carries the report.
  if (plotFile_ == "-") {
    reportUsageError(streams, name,
                     tr("--plot needs a file: standard output takes the "
                        "report"));
    return ExitStatus::kUsageError;
  }
  // A malformed K/N is reported before any conflict, and only the first refusal found is shown.
  if (!shard_.empty()) {
    std::string refusal;
    if (!resolveShard(shard_, &request.shard, &error)) {
      refusal = error;
    } else if (law_ == study::FaceLaw::kEngine) {
      refusal = tr("--law engine plays one stream on one thread: it cannot "
                   "be split with --shard");
    } else if (!state_) {
      refusal = tr("--shard writes a share's partial result: add --format "
                   "state, and give the files to dicelab merge");
    } else if (seed_.empty()) {
      refusal = tr("--shard needs --seed: every share must play the same run");
    } else if (!dataDir_.empty()) {
      refusal = tr("--data-dir takes the whole run in order: leave out "
                   "--shard");
    }
    if (!refusal.empty()) {
      reportUsageError(streams, name, refusal);
      return ExitStatus::kUsageError;
    }
  }
  // Kept before request.seed is filled, because the CSV seed note below depends on whether the
  // user gave the seed.
  bool seedDrawn = seed_.empty();
  if (seedDrawn) request.seed = study::freshSeed(law_);

  // Opened before the run so a busy or failing folder stops the command with its own exit status
  // before any trial is played.
  std::optional<RunFolderOutput> folder;
  if (!dataDir_.empty()) {
    folder.emplace();
    RunFolderOutput::Opening opening = folder->open(dataDir_, &error);
    if (opening != RunFolderOutput::Opening::kOpen) {
      reportFailure(streams, error);
      return opening == RunFolderOutput::Opening::kBusy
                 ? ExitStatus::kFolderBusy
                 : ExitStatus::kOutputFailed;
    }
  }

  // The handler covers only runSimulation: it is released right after the run, before any output
  // is written.
  const std::atomic<bool>& interrupted = catchInterrupt();
  std::optional<ProgressLine> progress;
  // A progress line exists only when the streams report a positive error-terminal width; otherwise
  // runSimulation gets null.
  if (streams.errTerminalWidth > 0) {
    progress.emplace(streams.err, streams.errTerminalWidth, kProgressDelay);
  }
  study::SimulationRecord record = study::runSimulation(
      request, interrupted, progress ? &*progress : nullptr,
      folder ? &*folder : nullptr);
  // Erased before anything else goes to standard error, so the seed or rerun lines do not share a
  // line with the progress text.
  if (progress) progress->erase();
  releaseInterrupt();

  // CSV has no room for the seed; a drawn one is told apart so that the run
  // can be repeated.
  if (seedDrawn && format_ == OutputFormat::kCsv) {
    streams.err << "dicelab: " << trFormat("seed {}", record.seed) << "\n"
                << std::flush;
  }
  // Computed from the record's valid results, so an interrupted run gets the chances of the trials
  // it played; with no valid trial the vector stays empty even when targets were asked for.
  std::vector<study::Chance> chances;
  if (record.summary.valid > 0) {
    for (const study::ResultTarget& target : targets) {
      chances.push_back(study::sampledChance(record.validResults, target));
    }
  }
  // A non-null chances pointer (any target asked for) makes the CSV form print the chances instead
  // of the distribution.
  bool written = writeReport(
      streams, state_ ? formatRunState(record, idleRule)
                      : formatReport(record, format_, idleRule,
                                     targets.empty() ? nullptr : &chances));
  // finish runs even if the report failed to write; its own failure also counts as a lost result.
  if (folder && !folder->finish(request.settings, &error)) {
    reportFailure(streams, error);
    written = false;
  }
  if (!plotFile_.empty() && !plotSimulationResults(record, plotFile_, streams)) {
    written = false;
  }
  // The figures of a stopped run are worth keeping only if they can be had
  // again: the last word is the command that gives them.
  if (record.interrupted) {
    // An empty command means no rerun line is printed.
    if (std::string command = rerunCommand(record, targets); !command.empty()) {
      streams.err << "dicelab: "
                  << trFormat("interrupted; these figures are those of: {}",
                              command)
                  << "\n"
                  << std::flush;
    }
  }
  // A lost result weighs more than the interruption.
  if (!written) return ExitStatus::kOutputFailed;
  return record.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
