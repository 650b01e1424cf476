/*
 * Tests runBlocks with a two-dice engine whose generator restarts each block from seed 99 and the
 * block's index, so a block's trials are fixed whichever thread plays it. The Recorder consumer
 * checks that blocks arrive in index order and that each tally's counts add up, and it keeps the
 * valid results in order. Runs with different thread counts, early stops, refused threads and
 * thrown failures are compared against a one-thread run or a replay. playRun joins the workers,
 * the shared stop flag and a thread starter into one runBlocks call.
 */
#include "study/block_runner.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <system_error>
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
    // The counter is shared by every worker's engine, so the trial that brings the total across
    // threads to stopAfter raises stop. That trial is still played, and other threads may finish
    // trials of their own after it.
    if (stop != nullptr && ++*playedEverywhere >= stopAfter) *stop = true;
    int a = generator->drawFace(6);
    int b = generator->drawFace(6);
    // With faces 1 to 6, a sum of 2 needs both dice to show 1, a chance of 1/36, so the failed
    // count over kTrials is above zero.
    return {a + b == 2, a + b};
  }
};

struct StandInWorker {
  FairGenerator generator{99, 0};
  StandInEngine engine{&generator};
  void playBlock(BlockJob& job) {
    // Restarting from the block index makes a block's draws independent of the worker and of what
    // that worker played before. The stopped-run test replays exactly this.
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
    // Blocks must reach the consumer in index order, so nextIndex ends as the count of blocks
    // taken.
    EXPECT_EQ(tally.index, nextIndex++);
    // Each trial of a block is either valid or failed, never both and never neither.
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
                 std::uint64_t stopAfter = 0,
                 const ThreadStarter& start = startThread) {
  // stop and the counter live on this frame and are captured by reference. runBlocks has returned
  // before they go away.
  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> playedEverywhere{0};
  BlockRun result;
  result.outcome = runBlocks(
      BlockRunPlan{trials, threads, true},
      [&] {
        auto worker = std::make_unique<StandInWorker>();
        // With stopAfter at 0 the engines keep null pointers, and runTrial never touches the
        // counter.
        if (stopAfter > 0) {
          worker->engine.stop = &stop;
          worker->engine.playedEverywhere = &playedEverywhere;
          worker->engine.stopAfter = stopAfter;
        }
        return worker;
      },
      result.recorder, stop, nullptr, start);
  return result;
}

// Starts the first `granted` threads asked for, then refuses as a system out
// of threads or memory does.
ThreadStarter grantingOnly(int granted) {
  // The count sits behind a shared_ptr, so every copy of the returned function counts toward the
  // same limit.
  auto count = std::make_shared<int>(0);
  return [granted, count](std::function<void()> body) {
    if (++*count > granted) {
      throw std::system_error(
          std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    return std::jthread(std::move(body));
  };
}

// Ten full blocks plus 123 trials give 11 blocks, the last one short, as the first test expects.
constexpr std::uint64_t kTrials = 10 * kBlockTrials + 123;

TEST(BlockRunnerTest, ThreadsDoNotChangeTheTrials) {
  BlockRun one = playRun(kTrials, 1);
  EXPECT_EQ(one.outcome.trials, kTrials);
  EXPECT_FALSE(one.outcome.stopped);
  EXPECT_EQ(one.recorder.nextIndex, 11u);
  EXPECT_EQ(one.recorder.validInOrder.size() + one.recorder.failed, kTrials);
  EXPECT_GT(one.recorder.failed, 0u);
  // Results must match the one-thread run element by element, which shows that delivery follows
  // block order and not the order in which threads finish.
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
    // The stop is raised inside the fifth block, after 4 * kBlockTrials + 500 trials counted
    // across threads. Other threads may play more, so the played count is bounded and then read
    // from the outcome.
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
    // Rebuilds the first stopped.outcome.trials trials block by block, with the same reseeding as
    // StandInWorker. Both loops end once trial reaches that count.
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

TEST(BlockRunnerTest, ThreadsThatCannotStartMeanFewerThreads) {
  BlockRun one = playRun(kTrials, 1);
  for (int granted : {1, 3}) {
    // Five threads are asked for and only `granted` start, yet every trial is still played with
    // the same results.
    BlockRun fewer = playRun(kTrials, 5, 0, grantingOnly(granted));
    EXPECT_EQ(fewer.outcome.threads, granted);
    EXPECT_EQ(fewer.outcome.trials, kTrials);
    EXPECT_FALSE(fewer.outcome.stopped);
    EXPECT_EQ(fewer.recorder.failed, one.recorder.failed) << granted;
    EXPECT_EQ(fewer.recorder.validInOrder, one.recorder.validInOrder)
        << granted;
  }
  // When not even one thread starts, the starter's system_error reaches the caller.
  EXPECT_THROW(playRun(kTrials, 2, 0, grantingOnly(0)), std::system_error);
}

// A worker whose memory runs out neither ends the process nor leaves the
// run waiting for its block: the failure comes back to the caller.
TEST(BlockRunnerTest, AWorkerFailureEndsTheRunAndComesBack) {
  struct FailingWorker : StandInWorker {
    void playBlock(BlockJob& job) {
      if (job.index == 3) throw std::bad_alloc();
      StandInWorker::playBlock(job);
    }
  };
  for (int threads : {1, 3}) {
    std::atomic<bool> stop{false};
    Recorder recorder;
    EXPECT_THROW(runBlocks(
                     BlockRunPlan{kTrials, threads, true},
                     [] { return std::make_unique<FailingWorker>(); },
                     recorder, stop, nullptr),
                 std::bad_alloc)
        << threads;
    // Block 3 never arrives, and delivery is in order, so at most blocks 0 to 2 can have been
    // taken.
    EXPECT_LE(recorder.nextIndex, 3u) << threads;
  }
}

// So does a consumer's: the workers are let go before they are joined.
TEST(BlockRunnerTest, AConsumerFailureEndsTheRunAndComesBack) {
  struct FailingRecorder : Recorder {
    void takeBlock(const BlockTally& tally) override {
      if (tally.index == 2) throw std::bad_alloc();
      Recorder::takeBlock(tally);
    }
  };
  for (int threads : {1, 3}) {
    std::atomic<bool> stop{false};
    FailingRecorder recorder;
    EXPECT_THROW(runBlocks(
                     BlockRunPlan{kTrials, threads, true},
                     [] { return std::make_unique<StandInWorker>(); },
                     recorder, stop, nullptr),
                 std::bad_alloc)
        << threads;
    // The throw comes before Recorder::takeBlock, so only blocks 0 and 1 were counted.
    EXPECT_EQ(recorder.nextIndex, 2u) << threads;
  }
}

}  // namespace
}  // namespace study
