// The record of a whole run from the records of its shares, played apart
// (see run_shard.h). The valid results and the capacity errors add up
// exactly, and the figures are computed from them as for a run played at
// once: so they are that run's figures, to the last digit.
#ifndef STUDY_SHARD_MERGE_H_
#define STUDY_SHARD_MERGE_H_

#include <cstddef>
#include <cstdint>
#include <span>

#include "study/simulation.h"

namespace study {

enum class MergeProblem {
  kNone,
  kOtherRun,    // `part` has another setting, law, seed, trials or count
                // of shares than the first part
  kRepeated,    // `part` plays the share that `other` plays
  kUnfinished,  // `part` was stopped before the end of its share
  kMissing,     // no part plays share `missingShard`
};

struct MergeOutcome {
  MergeProblem problem = MergeProblem::kNone;
  std::size_t part = 0;
  std::size_t other = 0;
  std::uint64_t missingShard = 0;
  // The whole run's record when there is no problem: its threads add up
  // the parts', its time is the longest part's (theirs when they ran side
  // by side).
  SimulationRecord record;
};

// Merges the parts, or names the first problem found, looking at the parts
// in order. REQUIRES: !parts.empty().
MergeOutcome mergeShards(std::span<const SimulationRecord> parts);

}  // namespace study

#endif  // STUDY_SHARD_MERGE_H_
