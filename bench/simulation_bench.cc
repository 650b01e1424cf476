// Trials per second of dicelab simulate without the process around it: the
// generator, the engine, the histogram and the block runner, for 4D6 with 1
// extra die. Targets: one thread of the fair law at least the engine's own
// rate (trial_engine_bench BM_4D6_Extra1), two threads at least 1.8 times one.
// Wall time counts, as a person waits for it; the CPU time is that of the
// whole process (all threads), which a busy machine disturbs less.
#include <benchmark/benchmark.h>

#include <atomic>

#include "dice/trial_engine.h"
#include "study/fair_generator.h"
#include "study/simulation.h"

namespace {

constexpr std::uint64_t kTrialsPerRun = 1 << 22;  // 256 blocks

const dice::EngineSettings k4D6Extra1{6, 4, 1, false};

void simulate(benchmark::State& state, study::FaceLaw law, int threads) {
  std::atomic<bool> never{false};
  study::SimulationRequest request{k4D6Extra1, law, 20261213, kTrialsPerRun,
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

// The engine with the fair generator and nothing else: what the runner and
// the histogram add is the difference to BM_Fair_4D6_Extra1/1.
void BM_FairEngineAlone_4D6_Extra1(benchmark::State& state) {
  study::FairGenerator generator(20261213, 0);
  dice::TrialEngine<study::FairGenerator> engine(k4D6Extra1, generator);
  std::int64_t sum = 0;
  for (auto _ : state) sum += engine.runTrial().result;
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_Fair_4D6_Extra1)
    ->ArgName("threads")
    ->Arg(1)
    ->Arg(2)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Engine_4D6_Extra1)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FairEngineAlone_4D6_Extra1);

}  // namespace
