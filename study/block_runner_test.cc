#include "study/block_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "study/fair_generator.h"

namespace study {
namespace {

struct StandInOutcome {
  bool failed;
  std::int64_t result;
  bool valid() const { return !failed; }
};

// Two dice; a double one is a capacity error. Optionally asks the run to stop
// once all threads together have played `stopAfter` trials.
struct StandInEngine {
  FairGenerator* generator;
  std::atomic<bool>* stop = nullptr;
  std::atomic<std::uint64_t>* playedEverywhere = nullptr;
  std::uint64_t stopAfter = 0;

  StandInOutcome runTrial() {
    if (stop != nullptr && ++*playedEverywhere >= stopAfter) *stop = true;
    int a = generator->drawFace(6);
    int b = generator->drawFace(6);
    return {a + b == 2, a + b};
  }
};

struct StandInWorker {
  FairGenerator generator{99, 0};
  StandInEngine engine{&generator};
  void playBlock(BlockJob& job) {
    generator.startBlock(99, job.index);
    job.play(engine);
  }
};

// Keeps what the blocks left, checking that they come in order.
struct Recorder : BlockConsumer {
  std::uint64_t nextIndex = 0;
  std::uint64_t failed = 0;
  std::vector<std::int64_t> validInOrder;
  ResultHistogram histogram;
  void takeBlock(const BlockTally& tally) override {
    EXPECT_EQ(tally.index, nextIndex++);
    EXPECT_EQ(tally.validInOrder.size() + tally.failed, tally.trials);
    failed += tally.failed;
    histogram.merge(tally.validResults);
    validInOrder.insert(validInOrder.end(), tally.validInOrder.begin(),
                        tally.validInOrder.end());
  }
};

struct BlockRun {
  BlockRunOutcome outcome;
  Recorder recorder;
};

BlockRun playRun(std::uint64_t trials, int threads,
                 std::uint64_t stopAfter = 0) {
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> playedEverywhere{0};
  BlockRun result;
  result.outcome = runBlocks(
      BlockRunPlan{trials, threads, true},
      [&] {
        auto worker = std::make_unique<StandInWorker>();
        if (stopAfter > 0) {
          worker->engine.stop = &stop;
          worker->engine.playedEverywhere = &playedEverywhere;
          worker->engine.stopAfter = stopAfter;
        }
        return worker;
      },
      result.recorder, stop, nullptr);
  return result;
}

constexpr std::uint64_t kTrials = 10 * kBlockTrials + 123;

TEST(BlockRunnerTest, ThreadsDoNotChangeTheTrials) {
  BlockRun one = playRun(kTrials, 1);
  EXPECT_EQ(one.outcome.trials, kTrials);
  EXPECT_FALSE(one.outcome.stopped);
  EXPECT_EQ(one.recorder.nextIndex, 11u);
  EXPECT_EQ(one.recorder.validInOrder.size() + one.recorder.failed, kTrials);
  EXPECT_GT(one.recorder.failed, 0u);
  for (int threads : {2, 7}) {
    BlockRun many = playRun(kTrials, threads);
    EXPECT_EQ(many.outcome.trials, kTrials);
    EXPECT_EQ(many.recorder.failed, one.recorder.failed) << threads;
    EXPECT_EQ(many.recorder.validInOrder, one.recorder.validInOrder) << threads;
  }
}

TEST(BlockRunnerTest, AStoppedRunIsTheFirstStretchOfTheFullRun) {
  BlockRun full = playRun(kTrials, 1);
  for (int threads : {1, 3}) {
    BlockRun stopped = playRun(kTrials, threads, 4 * kBlockTrials + 500);
    EXPECT_TRUE(stopped.outcome.stopped);
    EXPECT_LT(stopped.outcome.trials, kTrials);
    EXPECT_GE(stopped.outcome.trials, 1u);
    std::vector<std::int64_t> prefix;
    std::uint64_t failed = 0;
    // The valid results of the full run's first stopped.outcome.trials.
    std::uint64_t trial = 0;
    std::size_t valid = 0;
    FairGenerator replay(99, 0);
    for (std::uint64_t block = 0; trial < stopped.outcome.trials; ++block) {
      replay.startBlock(99, block);
      for (std::uint64_t i = 0;
           i < kBlockTrials && trial < stopped.outcome.trials; ++i, ++trial) {
        int sum = replay.drawFace(6) + replay.drawFace(6);
        if (sum == 2) {
          ++failed;
        } else {
          EXPECT_EQ(sum, full.recorder.validInOrder[valid++]);
          prefix.push_back(sum);
        }
      }
    }
    EXPECT_EQ(stopped.recorder.validInOrder, prefix) << threads;
    EXPECT_EQ(stopped.recorder.failed, failed) << threads;
    EXPECT_EQ(stopped.recorder.histogram.total(), prefix.size());
  }
}

}  // namespace
}  // namespace study
