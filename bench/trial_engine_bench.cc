// Trials per second of the engine in ResultOnly mode, where it prints nothing,
// and the cost of the text that the driver writes for each trial.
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

// The text of one valid trial: its console line, delivered at once, and its
// data.dat record, both into sinks that cost nothing. What the real run adds
// on top of this is the two writes per trial.
void BM_TrialLineAndRecord(benchmark::State& state) {
  OutputStream out(std::make_unique<NullSink>());
  OutputStream data(std::make_unique<NullSink>());
  data.setFixedNotation();
  InputStream in(nullptr);
  NoKeys keys;
  Console console(out, in, keys);
  double trialNumber = 1;
  for (auto _ : state) {
    double result = 13 + static_cast<int>(trialNumber) % 50;
    // The shape of the real line; the Japanese labels are as long in bytes.
    console.printFormatted(
        "No. %8g -> xxxx: %12g /xxxxDICExxxx: %6g /xxxxDICExxxx: %6d\n",
        trialNumber, result, 10.0, 4);
    data << result;
    data.endLine();
    trialNumber += 1;
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_4D6_Extra1);
BENCHMARK(BM_10D10_Extra2_RuleOn);
BENCHMARK(BM_1000D100_Extra0);
BENCHMARK(BM_10000D100_Extra98);
BENCHMARK(BM_TrialLineAndRecord);

}  // namespace
