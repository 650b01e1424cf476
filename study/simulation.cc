/*
 * Runs one simulation request by handing block jobs to runBlocks, with one worker type per law. A
 * fair worker restarts its generator at each block from the seed and the block's index. The engine
 * worker instead keeps a single generator running from one block to the next. A Gatherer takes
 * each finished block's tally: it merges the valid results into the record's histogram, counts
 * capacity errors and passes in-order results to the optional sink. After runBlocks returns, the
 * record takes the elapsed time, the stop flag, the threads that actually played and a summary
 * over the trials actually played.
 */
#include "study/simulation.h"

#include <chrono>
#include <memory>

#include "dice/engine_generator.h"
#include "dice/trial_engine.h"
#include "study/fair_generator.h"
#include "study/fair_trial.h"

namespace study {

namespace {

// Every block of the fair law starts a stream of its own.
class FairWorker {
 public:
  // generator_ is declared before trial_, so it is fully built before trial_ is constructed with
  // it.
  FairWorker(const dice::EngineSettings& settings, std::uint64_t seed)
      : seed_(seed), generator_(seed, 0), trial_(settings, generator_) {}
  void playBlock(BlockJob& job) {
    // Restarting before each play means no draws carry over from the worker's previous block.
    generator_.startBlock(seed_, job.index);
    job.play(trial_);
  }

 private:
  std::uint64_t seed_;
  FairGenerator generator_;
  FairTrial trial_;
};

// The engine's law is one stream: its only worker plays the blocks in order
// and carries the generator from one to the next.
class EngineWorker {
 public:
  EngineWorker(const dice::EngineSettings& settings, std::uint32_t seed)
      : generator_(seed), engine_(settings, generator_) {}
  // No restart here, so the generator's state carries into the next block.
  void playBlock(BlockJob& job) { job.play(engine_); }

 private:
  dice::EngineGenerator generator_;
  dice::TrialEngine<dice::EngineGenerator> engine_;
};

class Gatherer : public BlockConsumer {
 public:
  // Both pointers are held, not owned: results must outlive the gatherer, and sink may be null.
  Gatherer(ResultHistogram* results, ResultSink* sink)
      : results_(results), sink_(sink) {}
  // Called once per finished block; the sink gets each block's valid results in trial order.
  void takeBlock(const BlockTally& tally) override {
    results_->merge(tally.validResults);
    failed_ += tally.failed;
    if (sink_ != nullptr) sink_->takeResults(tally.validInOrder);
  }
  std::uint64_t failed() const { return failed_; }

 private:
  ResultHistogram* results_;
  ResultSink* sink_;
  std::uint64_t failed_ = 0;
};

}  // namespace

SimulationRecord runSimulation(const SimulationRequest& request,
                               const std::atomic<bool>& stop,
                               RunObserver* observer, ResultSink* sink) {
  SimulationRecord record;
  record.settings = request.settings;
  record.law = request.law;
  record.seed = request.seed;
  record.requestedTrials = request.trials;
  record.shard = request.shard;
  // The engine law is held to one thread whatever was asked; this value is replaced later by the
  // count that actually started.
  record.threads = request.law == FaceLaw::kEngine ? 1 : request.threads;

  // Only this share's blocks are played; for the whole run, this spans every block.
  const BlockSpan blocks = blocksOfShard(request.trials, request.shard);
  // In-order results are asked for only when a sink will take them.
  BlockRunPlan plan{request.trials, record.threads, sink != nullptr,
                    blocks.first, blocks.end};
  Gatherer gatherer(&record.validResults, sink);
  auto start = std::chrono::steady_clock::now();
  BlockRunOutcome outcome;
  if (request.law == FaceLaw::kFair) {
    outcome = runBlocks(
        plan,
        [&request] {
          return std::make_unique<FairWorker>(request.settings, request.seed);
        },
        gatherer, stop, observer);
  } else {
    outcome = runBlocks(
        plan,
        [&request] {
          // The cast keeps the low 32 bits, which is the seed modulo 2^32.
          return std::make_unique<EngineWorker>(
              request.settings, static_cast<std::uint32_t>(request.seed));
        },
        gatherer, stop, observer);
  }
  record.elapsedSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
          .count();
  // When stopped, outcome.trials counts only the trials played, so the summary covers those alone.
  record.interrupted = outcome.stopped;
  record.threads = outcome.threads;
  record.summary =
      summarizeSample(record.validResults, gatherer.failed(), outcome.trials);
  return record;
}

}  // namespace study
