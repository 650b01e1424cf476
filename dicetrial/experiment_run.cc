#include "dicetrial/experiment_run.h"

#include <optional>

#include "common/number_parse.h"
#include "dicetrial/experiment_settings.h"
#include "dicetrial/result_files.h"
#include "dicetrial/running_stats.h"
#include "dicetrial/summary_block.h"
#include "dicetrial/trial_engine.h"

namespace {

std::optional<double> ask(Console& console, const char* prompt) {
  console.writePrompt(prompt);
  return console.readNumberAnswer();
}

std::optional<std::int32_t> askInteger(Console& console, const char* prompt) {
  std::optional<double> answer = ask(console, prompt);
  if (!answer) return std::nullopt;
  return truncateToInt(*answer);
}

// Every answer, as entered; empty when standard input ends first.
std::optional<ExperimentSettings> askSettings(Console& console) {
  ExperimentSettings settings;
  auto faces = askInteger(console, "ダイスは何面体ですか？:");
  if (!faces) return std::nullopt;
  settings.faces = *faces;
  auto diceCount = askInteger(console, "ダイスの個数は？:");
  if (!diceCount) return std::nullopt;
  settings.diceCount = *diceCount;
  auto extraDice = askInteger(console, "追加ダイス個数は？:");
  if (!extraDice) return std::nullopt;
  settings.extraDice = *extraDice;
  auto displayMode = askInteger(
      console,
      "処理モードは？\n(0:Step-by-step , 1:Display Only , 2:Result Only ):");
  if (!displayMode) return std::nullopt;
  settings.displayMode = *displayMode;
  // With more dice than faces the first roll always matches, so the rule
  // could never apply.
  if (settings.diceCount <= settings.faces && settings.extraDice >= 0) {
    auto rule = askInteger(
        console, "ダイス修正ルールを採用しますか？(ON:1 , OFF:0) :");
    if (!rule) return std::nullopt;
    settings.correctionRule = *rule;
  }
  auto trialCount = ask(console, "試行回数は？:");
  if (!trialCount) return std::nullopt;
  settings.trialCount = *trialCount;
  return settings;
}

void runTrials(Console& console, TrialEngine& engine, double trialCount,
               RunStatistics& stats, ResultFile& dataFile) {
  for (double trialNumber = 1; trialNumber <= trialCount; trialNumber += 1) {
    double result = engine.runTrial();
    if (result < 0) {
      console.out() << "No." << trialNumber << "\t-> ERROR.";
      console.out().endLine();
      continue;
    }
    stats.addTrial(result, engine.getTotalDice(), engine.getMaxDice());
    console.printFormatted(
        "No. %8g -> 結果: %12g /合計DICE個数: %6g /最大DICE個数: %6d\n",
        trialNumber, result, engine.getTotalDice(), engine.getMaxDice());
    writeResultRecord(dataFile.stream(), result);
    dataFile.checkWrites();
  }
}

}  // namespace

int runDiceTrial(Console& console, FileSystem& files, Clock& clock) {
  OutputStream& out = console.out();
  out << "●Korvanda (Ver. 1.0)●";
  out.endLine();

  std::optional<ExperimentSettings> settings = askSettings(console);
  if (!settings) {
    // Stopping here keeps the result files of an earlier run as they were.
    out.endLine();
    out << "入力が途中で終わりました。data.dat と stat.dat は変更していません。";
    out.endLine();
    console.waitForKey();
    return kInputEnded;
  }

  TrialEngine engine(console, clock);
  engine.configure(settings->diceCount, settings->extraDice,
                   settings->correctionRule, settings->faces,
                   settings->displayMode);
  RunStatistics stats;
  stats.reset();

  ResultFile dataFile(files, "data.dat", out);
  ResultFile statFile(files, "stat.dat", out);
  dataFile.stream().setFixedNotation();

  runTrials(console, engine, settings->trialCount, stats, dataFile);
  printSummaryBlock(console, stats);
  writeStatFile(statFile.stream(), *settings, stats.resultStats);
  statFile.checkWrites();

  out << "\n\n[ Press Any Key to EXIT. ]";
  out.endLine();
  console.waitForKey();
  statFile.close();
  dataFile.close();
  return kRunCompleted;
}
