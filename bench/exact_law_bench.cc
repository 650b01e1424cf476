// Speed of the exact law on the settings the issue names: whole computations
// as `dicelab exact` runs them, the population chain alone, and the d6 grid
// of `dicelab sweep`.
#include <benchmark/benchmark.h>

#include "exact/capacity_chain.h"
#include "exact/exact_law.h"
#include "exact/face_law.h"

namespace {

void runLaw(benchmark::State& state, exact::Setting setting, double eps) {
  exact::Options options;
  options.tailEps = eps;
  for (auto _ : state) {
    auto law = exact::computeExactLaw(setting, options);
    benchmark::DoNotOptimize(law);
    state.counters["R"] = static_cast<double>(law->lastResult());
    state.counters["K"] = law->maxChild;
  }
}

void BM_FourD6Extra1(benchmark::State& state) { runLaw(state, {6, 4, 1, false}, 1e-12); }
void BM_TenD10Extra2(benchmark::State& state) { runLaw(state, {10, 10, 2, false}, 1e-9); }
void BM_ThreeD100(benchmark::State& state) { runLaw(state, {100, 3, 0, false}, 1e-12); }

// The exact P(fail) of the population chain (series to a small R).
void runChain(benchmark::State& state, exact::Setting setting) {
  exact::GroupProcess process;
  process.probability = exact::faceProbabilities(exact::faceWeights(setting.faces, setting.law));
  process.extra = setting.extra;
  process.dice = setting.dice;
  for (auto _ : state) {
    auto chain = exact::capacityChain(process, exact::tableCapacity(setting), 200);
    benchmark::DoNotOptimize(chain);
    state.counters["states"] = static_cast<double>(chain->states);
    state.counters["pFail"] = chain->pFail;
  }
}

void BM_ChainFourD6Extra1(benchmark::State& state) { runChain(state, {6, 4, 1, false}); }
void BM_ChainThreeD6Extra2(benchmark::State& state) { runChain(state, {6, 3, 2, false}); }
void BM_ChainSixD6Extra2(benchmark::State& state) { runChain(state, {6, 6, 2, false}); }
void BM_ChainSixD6Extra3(benchmark::State& state) { runChain(state, {6, 6, 3, false}); }

// 1..10 dice x 0..3 extra dice, as a sweep does them: the exact law where
// it is estimated under a second, the cheap figures elsewhere.
void BM_D6Grid(benchmark::State& state) {
  for (auto _ : state) {
    int exactCount = 0;
    for (std::int32_t dice = 1; dice <= 10; ++dice) {
      for (std::int32_t extra = 0; extra <= 3; ++extra) {
        exact::Setting setting{6, dice, extra, false};
        if (exact::estimateCost(setting, exact::Options{}).seconds > 1.0) {
          auto figures = exact::cheapFigures(setting, exact::Options{});
          benchmark::DoNotOptimize(figures);
          continue;
        }
        auto law = exact::computeExactLaw(setting, exact::Options{});
        benchmark::DoNotOptimize(law);
        ++exactCount;
      }
    }
    state.counters["exact"] = exactCount;
  }
}

// The cost estimate of the largest pool the limits accept, without extra
// dice, with one, and with the most: it decides at once whether to compute.
void BM_EstimateLargestPool(benchmark::State& state) {
  const exact::Setting setting{100, 10000, static_cast<std::int32_t>(state.range(0)), false};
  for (auto _ : state) {
    auto cost = exact::estimateCost(setting, exact::Options{});
    benchmark::DoNotOptimize(cost);
    state.counters["seconds"] = cost.seconds;
  }
}

}  // namespace

BENCHMARK(BM_EstimateLargestPool)->Arg(0)->Arg(1)->Arg(98)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourD6Extra1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TenD10Extra2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeD100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainFourD6Extra1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainThreeD6Extra2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainSixD6Extra2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChainSixD6Extra3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_D6Grid)->Unit(benchmark::kMillisecond)->Iterations(1);
