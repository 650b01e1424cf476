// Plays the trials of a run in fixed blocks on several threads and hands the
// blocks to the caller in block order.
//
// Block b holds trials b * kBlockTrials + 1 onwards. A worker plays a whole
// block from a stream of its own (see FairGenerator), so the figures depend
// on the blocks alone. Finished blocks are taken in block order, however the
// threads finish them; so a run that stops early (Ctrl+C) still covers an
// unbroken first stretch of trials: exactly the trials of a shorter run with
// the same seed. At most a few blocks per thread wait to be taken, which
// bounds the memory whatever the number of trials.
#ifndef STUDY_BLOCK_RUNNER_H_
#define STUDY_BLOCK_RUNNER_H_

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "study/result_histogram.h"

namespace study {

// Part of every run's definition: changing it changes the trials of a seed.
inline constexpr std::uint64_t kBlockTrials = 16384;

// What the trials of one block left.
struct BlockTally {
  std::uint64_t index = 0;
  std::uint64_t trials = 0;  // played: fewer than the block holds if stopped
  std::uint64_t failed = 0;  // capacity errors
  ResultHistogram validResults;
  // The results of the valid trials in trial order, when the run records.
  std::vector<std::int64_t> validInOrder;
};

// One block for a worker to play.
struct BlockJob {
  std::uint64_t index = 0;
  std::uint64_t trials = 0;
  bool record = false;
  const std::atomic<bool>* stop = nullptr;
  std::atomic<std::uint64_t>* played = nullptr;
  BlockTally* tally = nullptr;

  // Plays the block's trials with `engine` (anything whose runTrial() gives
  // an outcome with valid() and result), ending early once *stop is set.
  template <class Engine>
  void play(Engine& engine);
};

// Receives the blocks in block order, on the thread that called runBlocks.
class BlockConsumer {
 public:
  virtual ~BlockConsumer() = default;
  virtual void takeBlock(const BlockTally& tally) = 0;
};

// Told about the trials played so far, about ten times a second, on the
// thread that called runBlocks.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void trialsPlayed(std::uint64_t played, std::uint64_t total) = 0;
};

struct BlockRunPlan {
  std::uint64_t trials = 0;  // of the whole run
  int threads = 1;
  bool record = false;  // keep each block's valid results in trial order
  // Plays blocks firstBlock up to (not including) endBlock alone, or to the
  // last block when endBlock is empty. REQUIRES: firstBlock <= endBlock <=
  // the run's blocks.
  std::uint64_t firstBlock = 0;
  std::optional<std::uint64_t> endBlock = std::nullopt;
};

struct BlockRunOutcome {
  std::uint64_t trials = 0;  // taken: all of the plan's blocks unless stopped
  bool stopped = false;
  int threads = 0;  // that played: fewer than planned when some could not start
};

// Hands out blocks to the workers and takes them back in order. The parts of
// runBlocks that do not depend on the worker type.
class BlockSchedule {
 public:
  BlockSchedule(const BlockRunPlan& plan, const std::atomic<bool>& stop);

  // The next block to play, or null once every block is handed out or the
  // run stops. Waits while the blocks already played are too many.
  BlockJob* nextJob();
  void finish(BlockJob* job);
  // Takes the finished blocks in order until the last, or until the run
  // stops or fails; then lets the workers go.
  BlockRunOutcome collect(BlockConsumer& consumer, RunObserver* observer);
  // Ends the run for `failure`, the first one kept: no further block is
  // handed out or taken.
  void fail(std::exception_ptr failure);
  // Throws the failure kept, if any.
  void rethrowFailure();

 private:
  enum class SlotState { kFree, kPlaying, kFinished };
  struct Slot {
    SlotState state = SlotState::kFree;
    BlockJob job;
    BlockTally tally;
  };
  std::uint64_t trialsOfBlock(std::uint64_t index) const;
  Slot& slotOf(std::uint64_t index) { return slots_[index % slots_.size()]; }

  const BlockRunPlan plan_;
  const std::atomic<bool>& stop_;
  const std::uint64_t endBlock_;
  const std::uint64_t planTrials_;  // in the plan's blocks
  std::atomic<std::uint64_t> played_{0};
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_;
  std::uint64_t handedOut_ = 0;  // blocks below this were handed out
  std::uint64_t collected_ = 0;  // blocks below this were taken
  bool closing_ = false;         // no further block is handed out
  std::exception_ptr failure_;   // what ended the run, if anything did
};

// Starts a thread running `body`, or throws std::system_error when the
// system has no thread to give, as std::jthread's constructor does.
// Replaceable so that tests can refuse threads.
using ThreadStarter = std::function<std::jthread(std::function<void()> body)>;

inline std::jthread startThread(std::function<void()> body) {
  return std::jthread(std::move(body));
}

// Runs the plan. `makeWorker()` is called once on each worker thread and
// returns a std::unique_ptr to an object with `void playBlock(BlockJob&)`,
// which must call job.play(engine) once. Returns when every block is taken,
// or soon after `stop` is set.
//
// Threads that cannot start leave their blocks to the others, which play the
// same trials: the outcome does not depend on the number of threads. When
// not one starts, the std::system_error is thrown. What a worker or the
// consumer throws (memory running out) ends the run: the workers stop after
// their block and the exception is thrown again here, once all have ended.
template <class MakeWorker>
BlockRunOutcome runBlocks(const BlockRunPlan& plan, MakeWorker makeWorker,
                          BlockConsumer& consumer,
                          const std::atomic<bool>& stop,
                          RunObserver* observer,
                          const ThreadStarter& start = startThread) {
  BlockSchedule schedule(plan, stop);
  BlockRunOutcome outcome;
  {
    std::vector<std::jthread> threads;
    threads.reserve(static_cast<std::size_t>(std::max(plan.threads, 1)));
    std::function<void()> body = [&schedule, &makeWorker] {
      try {
        auto worker = makeWorker();
        while (BlockJob* job = schedule.nextJob()) {
          worker->playBlock(*job);
          schedule.finish(job);
        }
      } catch (...) {
        schedule.fail(std::current_exception());
      }
    };
    for (int i = 0; i < plan.threads; ++i) {
      try {
        threads.push_back(start(body));
      } catch (const std::system_error&) {
        if (threads.empty()) throw;
        break;
      }
    }
    try {
      outcome = schedule.collect(consumer, observer);
    } catch (...) {
      // Let the workers go before the threads are joined.
      schedule.fail(std::current_exception());
    }
    outcome.threads = static_cast<int>(threads.size());
  }
  schedule.rethrowFailure();
  return outcome;
}

template <class Engine>
void BlockJob::play(Engine& engine) {
  // The stop flag and the shared count are looked at once per stretch of
  // trials, not per trial: a stretch takes microseconds for most settings.
  constexpr std::uint64_t kStretch = 64;
  BlockTally& tally = *this->tally;
  ResultHistogram& results = tally.validResults;
  std::uint64_t failed = 0;
  std::uint64_t done = 0;
  while (done < trials && !stop->load(std::memory_order_relaxed)) {
    const std::uint64_t stretch = std::min(trials - done, kStretch);
    if (record) {
      for (std::uint64_t i = 0; i < stretch; ++i) {
        auto outcome = engine.runTrial();
        if (outcome.valid()) {
          results.add(outcome.result);
          tally.validInOrder.push_back(outcome.result);
        } else {
          ++failed;
        }
      }
    } else {
      for (std::uint64_t i = 0; i < stretch; ++i) {
        auto outcome = engine.runTrial();
        if (outcome.valid()) {
          results.add(outcome.result);
        } else {
          ++failed;
        }
      }
    }
    done += stretch;
    played->fetch_add(stretch, std::memory_order_relaxed);
  }
  tally.failed = failed;
  tally.trials = done;
}

}  // namespace study

#endif  // STUDY_BLOCK_RUNNER_H_
