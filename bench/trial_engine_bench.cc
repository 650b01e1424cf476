// Trials per second of the engine with no observer, as a ResultOnly run or a
// batch plays them, and the cost of the text that dicetrial writes for each
// trial.
#include <benchmark/benchmark.h>

#include <memory>

#include "common/byte_channel.h"
#include "common/console.h"
#include "dice/engine_generator.h"
#include "dice/engine_settings.h"
#include "dice/result_files.h"
#include "dice/trial_engine.h"

namespace {

using common::ByteSink;
using common::Console;
using common::InputStream;
using common::KeyInput;
using common::KeyPress;
using common::OutputStream;

class NullSink : public ByteSink {
 public:
  bool write(const char*, std::size_t) override { return true; }
};

class NoKeys : public KeyInput {
 public:
  KeyPress readKey() override { return KeyPress{}; }
};

void runTrials(benchmark::State& state, std::int32_t faces, std::int32_t dice,
               std::int32_t extraDice, bool correctionRule) {
  dice::EngineGenerator generator(20261213);
  dice::TrialEngine engine(
      dice::EngineSettings{faces, dice, extraDice, correctionRule}, generator);
  std::int64_t sum = 0;
  for (auto _ : state) {
    sum += engine.runTrial().result;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}

void BM_4D6_Extra1(benchmark::State& state) { runTrials(state, 6, 4, 1, false); }
void BM_10D10_Extra2_RuleOn(benchmark::State& state) { runTrials(state, 10, 10, 2, true); }
void BM_1000D100_Extra0(benchmark::State& state) { runTrials(state, 100, 1000, 0, false); }
void BM_10000D100_Extra98(benchmark::State& state) { runTrials(state, 100, 10000, 98, false); }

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
    dice::writeResultRecord(data, result);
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
