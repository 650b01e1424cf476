/*
 * Rebuilds a whole run's record from its shares' records. It first checks, in part order, that
 * each part belongs to the first part's run, plays a share no earlier part played, and finished
 * that share. It then checks that every share from 1 to the count is present. Only after that does
 * it merge the histograms, sum the capacity errors and recompute the summary from those totals.
 */
#include "study/shard_merge.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

namespace study {

namespace {

// Compares the fields every share of one run must agree on; the shard index and per-part fields
// such as threads are left out.
bool sameRun(const SimulationRecord& a, const SimulationRecord& b) {
  return a.settings == b.settings && a.law == b.law && a.seed == b.seed &&
         a.requestedTrials == b.requestedTrials &&
         a.shard.count == b.shard.count;
}

}  // namespace

MergeOutcome mergeShards(std::span<const SimulationRecord> parts) {
  assert(!parts.empty());
  MergeOutcome outcome;
  const SimulationRecord& first = parts.front();
  // By share, the part that plays it.
  std::unordered_map<std::uint64_t, std::size_t> playedBy;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const SimulationRecord& part = parts[i];
    // Set before the checks, so whichever check fails names this part.
    outcome.part = i;
    if (!sameRun(part, first)) {
      outcome.problem = MergeProblem::kOtherRun;
      return outcome;
    }
    // Maps a share index to the first part playing it, so a repeat can report both parts.
    auto [it, isNew] = playedBy.emplace(part.shard.index, i);
    if (!isNew) {
      outcome.problem = MergeProblem::kRepeated;
      outcome.other = it->second;
      return outcome;
    }
    // A part one trial short without the interrupted flag is still caught, because its count is
    // compared with what its share should hold.
    if (part.interrupted ||
        part.summary.trials != trialsOfShard(part.requestedTrials, part.shard)) {
      outcome.problem = MergeProblem::kUnfinished;
      return outcome;
    }
  }
  // The first index from 1 to count with no part is reported.
  for (std::uint64_t k = 1; k <= first.shard.count; ++k) {
    if (!playedBy.contains(k)) {
      outcome.problem = MergeProblem::kMissing;
      outcome.missingShard = k;
      return outcome;
    }
  }

  SimulationRecord& record = outcome.record;
  record.settings = first.settings;
  record.law = first.law;
  record.seed = first.seed;
  record.requestedTrials = first.requestedTrials;
  // Threads start from zero and add up over the parts.
  record.threads = 0;
  std::uint64_t failed = 0;
  for (const SimulationRecord& part : parts) {
    record.validResults.merge(part.validResults);
    failed += part.summary.failed;
    record.threads += part.threads;
    record.elapsedSeconds = std::max(record.elapsedSeconds, part.elapsedSeconds);
  }
  // The trial count is the whole run's requested count, since each part played its full share.
  record.summary =
      summarizeSample(record.validResults, failed, record.requestedTrials);
  return outcome;
}

}  // namespace study
