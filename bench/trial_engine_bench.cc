// Trials per second of the engine in ResultOnly mode, where it prints nothing.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/byte_channel.h"
#include "common/console.h"
#include "dicetrial/clock.h"
#include "dicetrial/trial_engine.h"

namespace {

class NullSink : public ByteSink {
 public:
  bool write(const char*, std::size_t) override { return true; }
};

class NoKeys : public KeyInput {
 public:
  KeyPress readKey() override { return KeyPress{}; }
};

void runTrials(benchmark::State& state, std::int32_t faces, std::int32_t dice,
               std::int32_t extraDice, std::int32_t correctionRule) {
  OutputStream out(std::make_unique<NullSink>());
  InputStream in(nullptr);
  NoKeys keys;
  Console console(out, in, keys);
  FixedClock clock(20261213);
  TrialEngine engine(console, clock);
  engine.configure(dice, extraDice, correctionRule, faces, kResultOnly);
  double sum = 0;
  for (auto _ : state) {
    sum += engine.runTrial();
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_4D6_Extra1(benchmark::State& state) { runTrials(state, 6, 4, 1, 0); }
void BM_10D10_Extra2_RuleOn(benchmark::State& state) { runTrials(state, 10, 10, 2, 1); }
void BM_1000D100_Extra0(benchmark::State& state) { runTrials(state, 100, 1000, 0, 0); }
void BM_10000D100_Extra98(benchmark::State& state) { runTrials(state, 100, 10000, 98, 0); }

BENCHMARK(BM_4D6_Extra1);
BENCHMARK(BM_10D10_Extra2_RuleOn);
BENCHMARK(BM_1000D100_Extra0);
BENCHMARK(BM_10000D100_Extra98);

}  // namespace
