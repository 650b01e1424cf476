/*
 * Turns the partial results of a run's shares into the report of the whole run. readPart reads one
 * part file and turns each problem that readRunState reports into a message naming that file. run
 * first rejects "-" as the chart file, then reads every part and stops at the first one that
 * fails. It hands the records to mergeShards and turns its MergeProblem into a message naming the
 * part at fault. Only after a clean merge does it write the report and, when asked, the chart.
 */
#include "dicelab/merge_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "dicelab/chart_file.h"
#include "dicelab/run_state.h"
#include "dicelab/shared_options.h"
#include "dicelab/simulation_report.h"
#include "dicelab/translation.h"
#include "study/fair_trial.h"
#include "study/run_shard.h"
#include "study/shard_merge.h"

namespace dicelab {

namespace {

// Reads the part at `path`; false, with the message in `*error`, when it
// cannot be read or is no partial result this dicelab knows.
bool readPart(const std::string& path, study::SimulationRecord* record,
              IdleRule* idle, std::string* error) {
  // The stream is read before it is checked: a file that did not open gives empty text here, and
  // the check below catches it.
  std::ifstream file(path, std::ios::binary);
  std::string text(std::istreambuf_iterator<char>(file), {});
  // is_open catches a path that cannot be opened, and bad catches a read that failed partway.
  // errno then gives the system's reason, for example "No such file or directory" in the tests.
  if (!file.is_open() || file.bad()) {
    *error = trFormat("{}: cannot be read: {}", path, std::strerror(errno));
    return false;
  }
  // kNone is the only case that fills the outputs; every other case leaves record and idle as they
  // were and only sets the message.
  RunStateReading reading = readRunState(text);
  switch (reading.problem) {
    case RunStateProblem::kNone:
      *record = std::move(reading.record);
      *idle = reading.idle;
      return true;
    case RunStateProblem::kNotAState:
      *error = trFormat(
          "{}: not a partial result (dicelab simulate --shard K/N --format "
          "state writes them)",
          path);
      break;
    case RunStateProblem::kUnknownVersion:
      *error = trFormat(
          "{}: a partial result of format version {}; this dicelab reads "
          "version {}",
          path, reading.version, kRunStateVersion);
      break;
    case RunStateProblem::kOtherRevision:
      *error = trFormat(
          "{}: played with revision {} of the fair law; this dicelab plays "
          "revision {}",
          path, reading.version, study::kFairLawRevision);
      break;
    case RunStateProblem::kDamaged:
      *error = trFormat("{}: damaged partial result ({})", path, reading.field);
      break;
  }
  // Reached from every problem case after its message is set.
  return false;
}

// The share in the form --shard takes: index 2 of count 3 gives "2/3".
std::string shardName(const study::Shard& shard) {
  return std::to_string(shard.index) + "/" + std::to_string(shard.count);
}

}  // namespace

MergeCommand::MergeCommand(CLI::App& command) {
  command
      .add_option("PART", parts_,
                  tr("The partial results of the shares of one run, in any "
                     "order"))
      ->type_name("PART")
      ->required();
  addFormatOption(command, &format_);
  addPlotOption(command, &plotFile_);
}

ExitStatus MergeCommand::run(ProgramStreams& streams) {
  // "-" would send the chart to standard output, which already carries the report.
  if (plotFile_ == "-") {
    reportUsageError(streams, "dicelab merge",
                     tr("--plot needs a file: standard output takes the "
                        "report"));
    return ExitStatus::kUsageError;
  }
  // records and idle are indexed like parts_, so merged.part and merged.other pick the same part
  // in all three.
  std::vector<study::SimulationRecord> records(parts_.size());
  // Why the rule asked for was not applied, as the first part says it.
  std::vector<IdleRule> idle(parts_.size());
  std::string error;
  // The first part that cannot be read ends the command with its message, and later parts are
  // never opened.
  for (std::size_t i = 0; i < parts_.size(); ++i) {
    if (!readPart(parts_[i], &records[i], &idle[i], &error)) {
      reportFailure(streams, error);
      return ExitStatus::kUnusableInput;
    }
  }
  study::MergeOutcome merged = study::mergeShards(records);
  // merged.part names the part that the messages below blame. Its record supplies the shard and
  // the trial counts those messages quote.
  const std::string& part = parts_[merged.part];
  const study::SimulationRecord& record = records[merged.part];
  switch (merged.problem) {
    case study::MergeProblem::kNone:
      break;
    case study::MergeProblem::kOtherRun:
      error = trFormat("{}: a share of another run than {}", part,
                       parts_.front());
      break;
    case study::MergeProblem::kRepeated:
      error = trFormat("{}: share {} again, as in {}", part,
                       shardName(record.shard), parts_[merged.other]);
      break;
    case study::MergeProblem::kUnfinished:
      error = trFormat(
          "{}: share {} was stopped after {} of its {} trials; play it again",
          part, shardName(record.shard), record.summary.trials,
          study::trialsOfShard(record.requestedTrials, record.shard));
      break;
    // A missing share has no file of its own, so its count N is taken from the first part.
    case study::MergeProblem::kMissing:
      error = trFormat("share {} is missing",
                       shardName({merged.missingShard,
                                  records.front().shard.count}));
      break;
  }
  if (merged.problem != study::MergeProblem::kNone) {
    reportFailure(streams, error);
    return ExitStatus::kUnusableInput;
  }
  // The chart is still tried when the report could not be written, and either failure gives
  // kOutputFailed.
  bool written = writeReport(streams, formatReport(merged.record, format_, idle.front()));
  if (!plotFile_.empty() &&
      !plotSimulationResults(merged.record, plotFile_, streams)) {
    written = false;
  }
  return written ? ExitStatus::kDone : ExitStatus::kOutputFailed;
}

}  // namespace dicelab
