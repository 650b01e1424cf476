// Trials per second of dicelab simulate without the process around it: the
// generator, the trials, the histogram and the block runner.
//
// - 4D6 with 1 extra die through the block runner: the fair law on one and
//   two threads, the fair law of the first revision (the engine on the fair
//   generator, kept here as the reference), and the engine's law. Targets:
//   one thread of the fair law at least twice the first revision's rate, two
//   threads at least 1.9 times one.
// - One trial alone, new and first revision side by side, for 4D6 with 1
//   extra die, 1000D100 and 10000D100 with 98 extra dice; the counter
//   ns_per_die shows that a trial costs no more per die rolled as the pools
//   grow.
// Wall time counts, as a person waits for it; the CPU time is that of the
// whole process (all threads), which a busy machine disturbs less.
#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>

#include "dice/trial_engine.h"
#include "study/block_runner.h"
#include "study/fair_generator.h"
#include "study/fair_trial.h"
#include "study/simulation.h"

namespace {

constexpr std::uint64_t kTrialsPerRun = 1 << 22;  // 256 blocks
constexpr std::uint64_t kSeed = 20261213;

const dice::EngineSettings k4D6Extra1{6, 4, 1, false};
const dice::EngineSettings k1000D100{100, 1000, 0, false};
const dice::EngineSettings k10000D100Extra98{100, 10000, 98, false};

void simulate(benchmark::State& state, study::FaceLaw law, int threads) {
  std::atomic<bool> never{false};
  study::SimulationRequest request{k4D6Extra1, law, kSeed, kTrialsPerRun,
                                   threads};
  for (auto _ : state) {
    study::SimulationRecord record =
        study::runSimulation(request, never, nullptr, nullptr);
    benchmark::DoNotOptimize(record.summary.mean);
  }
  state.SetItemsProcessed(state.iterations() * kTrialsPerRun);
}

void BM_Fair_4D6_Extra1(benchmark::State& state) {
  simulate(state, study::FaceLaw::kFair, static_cast<int>(state.range(0)));
}
void BM_Engine_4D6_Extra1(benchmark::State& state) {
  simulate(state, study::FaceLaw::kEngine, 1);
}

// The fair law's first revision: the engine, its slot table and its sort,
// on the fair generator, one stream per block.
class FirstRevisionWorker {
 public:
  explicit FirstRevisionWorker(const dice::EngineSettings& settings)
      : generator_(kSeed, 0), engine_(settings, generator_) {}
  void playBlock(study::BlockJob& job) {
    generator_.startBlock(kSeed, job.index);
    job.play(engine_);
  }

 private:
  study::FairGenerator generator_;
  dice::TrialEngine<study::FairGenerator> engine_;
};

class Discard : public study::BlockConsumer {
 public:
  void takeBlock(const study::BlockTally& tally) override {
    benchmark::DoNotOptimize(tally.failed);
  }
};

void BM_FairFirstRevision_4D6_Extra1(benchmark::State& state) {
  std::atomic<bool> never{false};
  Discard discard;
  for (auto _ : state) {
    study::runBlocks(
        study::BlockRunPlan{kTrialsPerRun, 1, false},
        [] { return std::make_unique<FirstRevisionWorker>(k4D6Extra1); },
        discard, never, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kTrialsPerRun);
}

template <class Trial>
void playAlone(benchmark::State& state, Trial& trial) {
  std::int64_t sum = 0;
  std::int64_t dice = 0;
  for (auto _ : state) {
    dice::TrialOutcome outcome = trial.runTrial();
    sum += outcome.result;
    dice += outcome.diceRolled;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
  state.counters["dice_per_trial"] =
      static_cast<double>(dice) / static_cast<double>(state.iterations());
  state.counters["ns_per_die"] = benchmark::Counter(
      static_cast<double>(dice) * 1e-9,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void trialAlone(benchmark::State& state, const dice::EngineSettings& settings) {
  study::FairGenerator generator(kSeed, 0);
  study::FairTrial trial(settings, generator);
  playAlone(state, trial);
}

void firstRevisionAlone(benchmark::State& state,
                        const dice::EngineSettings& settings) {
  study::FairGenerator generator(kSeed, 0);
  dice::TrialEngine<study::FairGenerator> engine(settings, generator);
  playAlone(state, engine);
}

BENCHMARK(BM_Fair_4D6_Extra1)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FairFirstRevision_4D6_Extra1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_4D6_Extra1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(trialAlone, 4D6_Extra1, k4D6Extra1);
BENCHMARK_CAPTURE(firstRevisionAlone, 4D6_Extra1, k4D6Extra1);
BENCHMARK_CAPTURE(trialAlone, 1000D100, k1000D100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(firstRevisionAlone, 1000D100, k1000D100)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(trialAlone, 10000D100_Extra98, k10000D100Extra98)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(firstRevisionAlone, 10000D100_Extra98, k10000D100Extra98)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
