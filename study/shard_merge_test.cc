/*
 * Checks how a run is split into shares and merged back. The first test walks blocksOfShard over
 * several trial counts and share counts. It requires the shares to be contiguous, to cover every
 * block once, to differ by at most one block, and to have trials that sum to the total. The second
 * test plays a run whole and in shares, then requires the merge to reproduce its histogram and
 * figures exactly. The third test feeds mergeShards faulty part lists and checks the problem it
 * reports and the part it names.
 */
#include "study/shard_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "study/block_runner.h"

namespace study {
namespace {

// Five full blocks plus a partial one of 100 trials.
constexpr std::uint64_t kTrials = 5 * kBlockTrials + 100;  // six blocks

// 6 faces, 4 dice, 1 extra die, no rule, fair law, 2 threads; the stop flag never turns true, so
// every share runs to its end.
SimulationRecord play(Shard shard, std::uint64_t seed = 7) {
  std::atomic<bool> never{false};
  SimulationRequest request{{6, 4, 1, false}, FaceLaw::kFair, seed, kTrials,
                            2, shard};
  return runSimulation(request, never, nullptr, nullptr);
}

std::vector<std::pair<std::int64_t, std::uint64_t>> countsOf(
    const ResultHistogram& histogram) {
  std::vector<std::pair<std::int64_t, std::uint64_t>> counts;
  histogram.forEach([&](std::int64_t result, std::uint64_t count) {
    counts.emplace_back(result, count);
  });
  return counts;
}

TEST(RunShardTest, SharesCoverTheBlocksOnceInOrderAndEvenly) {
  for (std::uint64_t trials : {std::uint64_t{1}, kBlockTrials, kBlockTrials + 1,
                               10 * kBlockTrials + 1}) {
    // Ceiling division: 10 * kBlockTrials + 1 trials need 11 blocks.
    const std::uint64_t blocks = (trials + kBlockTrials - 1) / kBlockTrials;
    for (std::uint64_t count : {1, 3, 7, 20}) {
      std::uint64_t next = 0;
      std::uint64_t total = 0;
      for (std::uint64_t k = 1; k <= count; ++k) {
        BlockSpan span = blocksOfShard(trials, {k, count});
        // Each share starts where the previous one ended, so together they tile the blocks from 0
        // to blocks.
        EXPECT_EQ(span.first, next) << trials << " " << k << "/" << count;
        // With 20 shares of 1 or 2 blocks, blocks / count is 0, so each share holds 0 or 1 block.
        EXPECT_LE(span.end - span.first, blocks / count + 1);
        EXPECT_GE(span.end - span.first, blocks / count);
        next = span.end;
        total += trialsOfShard(trials, {k, count});
      }
      EXPECT_EQ(next, blocks);
      EXPECT_EQ(total, trials);
    }
  }
}

TEST(ShardMergeTest, TheSharesMergeIntoTheWholeRunInAnyOrder) {
  const SimulationRecord whole = play({1, 1});
  // Four shares of one or two blocks; eight, two of them empty.
  for (std::uint64_t count : {4, 8}) {
    std::vector<SimulationRecord> parts;
    // Built from the last share down, so the merge is exercised on parts out of index order.
    for (std::uint64_t k = count; k >= 1; --k) parts.push_back(play({k, count}));
    MergeOutcome merged = mergeShards(parts);
    ASSERT_EQ(merged.problem, MergeProblem::kNone) << count;
    const SimulationRecord& record = merged.record;
    // Histograms are compared as ordered (result, count) lists, which requires exact equality of
    // counts.
    EXPECT_EQ(countsOf(record.validResults), countsOf(whole.validResults));
    EXPECT_EQ(record.summary.trials, kTrials);
    EXPECT_EQ(record.summary.failed, whole.summary.failed);
    EXPECT_EQ(record.summary.mean, whole.summary.mean);
    EXPECT_EQ(record.summary.standardDeviation, whole.summary.standardDeviation);
    EXPECT_EQ(record.summary.percentiles, whole.summary.percentiles);
    // The merged record presents the whole run as share 1 of 1.
    EXPECT_EQ(record.shard, (Shard{1, 1}));
    // Each part played on 2 threads, and the merge adds them up.
    EXPECT_EQ(record.threads, static_cast<int>(2 * count));
    EXPECT_FALSE(record.interrupted);
  }
}

TEST(ShardMergeTest, AMissingRepeatedForeignOrUnfinishedPartIsNamed) {
  const std::vector<SimulationRecord> shares = {play({1, 3}), play({2, 3}),
                                                play({3, 3})};
  // One copy is flagged as stopped; the next is one trial short without the flag. Both must read
  // as unfinished.
  SimulationRecord unfinished = shares[1];
  unfinished.interrupted = true;
  SimulationRecord shortOfTrials = shares[1];
  --shortOfTrials.summary.trials;
  struct Row {
    std::vector<SimulationRecord> parts;
    MergeProblem problem;
    std::size_t part;
    std::uint64_t missingShard;
  };
  // The second row starts from share 3, so share 1 is the first one missing. The third row repeats
  // share 2 at position 2. The fourth differs by seed 8 and the fifth by the count of shares.
  const Row rows[] = {
      {{shares[0], shares[2]}, MergeProblem::kMissing, 1, 2},
      {{shares[2], shares[1]}, MergeProblem::kMissing, 1, 1},
      {{shares[0], shares[1], shares[1], shares[2]}, MergeProblem::kRepeated, 2, 0},
      {{shares[0], play({2, 3}, 8), shares[2]}, MergeProblem::kOtherRun, 1, 0},
      {{shares[0], play({2, 4}), shares[2]}, MergeProblem::kOtherRun, 1, 0},
      {{shares[0], unfinished, shares[2]}, MergeProblem::kUnfinished, 1, 0},
      {{shares[0], shortOfTrials, shares[2]}, MergeProblem::kUnfinished, 1, 0},
  };
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    MergeOutcome outcome = mergeShards(rows[i].parts);
    EXPECT_EQ(outcome.problem, rows[i].problem) << "row " << i;
    if (rows[i].problem == MergeProblem::kMissing) {
      EXPECT_EQ(outcome.missingShard, rows[i].missingShard) << "row " << i;
    } else {
      EXPECT_EQ(outcome.part, rows[i].part) << "row " << i;
    }
  }
  // Share 2 is first played at position 1, so the repeat at position 2 names it as `other`.
  EXPECT_EQ(mergeShards(rows[2].parts).other, 1u);
}

}  // namespace
}  // namespace study
