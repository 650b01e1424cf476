// The typical table of a designer: d6, 1 to 10 dice, 0 to 3 extra dice, with
// the default 100_000 trials per simulated row. The target is under 10 s for
// the whole process.
#include <benchmark/benchmark.h>

#include <atomic>

#include "study/run_resources.h"
#include "study/sweep.h"

namespace {

void BM_SweepD6(benchmark::State& state) {
  study::SweepRequest request;
  request.faces = 6;
  request.dice = {1, 10};
  request.extra = {0, 3};
  request.trials = 100000;
  request.seed = 1;
  request.threads = study::availableCores();
  std::atomic<bool> stop = false;
  for (auto _ : state) {
    study::SweepTable table = study::computeSweep(request, stop);
    benchmark::DoNotOptimize(table.rows.data());
  }
}
BENCHMARK(BM_SweepD6)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
