/*
 * Drives one dicetrial run from start to end. It asks the questions, prints the corrections of the
 * engine settings, seeds the generator from the clock, takes the lock on the result files, plays
 * the trials, and writes the summary and the stat file. Input that ends early, or a lock held by
 * another run, returns before any file is touched. A failed write only changes the exit status.
 * ResultFile wraps each run-file stream under its name for warnings, and checkWrites is called
 * after each data line and again once the files are finished.
 */
#include "dicetrial/experiment_run.h"

#include <optional>

#include "common/number_parse.h"
#include "dice/engine_generator.h"
#include "dice/engine_settings.h"
#include "dice/result_files.h"
#include "dice/run_folder.h"
#include "dice/run_statistics.h"
#include "dice/trial_engine.h"
#include "dicetrial/console_trace.h"
#include "dicetrial/correction_messages.h"
#include "dicetrial/experiment_settings.h"
#include "dicetrial/result_file.h"
#include "dicetrial/summary_block.h"

namespace dicetrial {

namespace {

using common::Console;
using common::OutputStream;

// Returns empty when readNumberAnswer does, which is how the end of standard input travels up
// through every question.
std::optional<double> ask(Console& console, const char* prompt) {
  console.writePrompt(prompt);
  return console.readNumberAnswer();
}

std::optional<std::int32_t> askInteger(Console& console, const char* prompt) {
  std::optional<double> answer = ask(console, prompt);
  if (!answer) return std::nullopt;
  // The tests show 2.9 becoming 2 and -2.9 becoming -2; a non-numeric answer such as "abc" arrives
  // as 0 rather than as an empty value.
  return common::truncateToInt(*answer);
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
  // Decided on the answers as entered, before any correction. When the question is not asked,
  // correctionRule keeps its ExperimentSettings default, which the tests see as 0.
  if (asksCorrectionRule(settings.faces, settings.diceCount,
                         settings.extraDice)) {
    auto rule = askInteger(
        console, "ダイス修正ルールを採用しますか？(ON:1 , OFF:0) :");
    if (!rule) return std::nullopt;
    settings.correctionRule = *rule;
  }
  // The trial count stays a double, so the loop in runTrials decides how a fraction such as 2.5 is
  // used.
  auto trialCount = ask(console, "試行回数は？:");
  if (!trialCount) return std::nullopt;
  settings.trialCount = *trialCount;
  return settings;
}

// What stat.dat stores: the answers as entered.
dice::StatSettings statSettingsOf(const ExperimentSettings& settings) {
  // The same struct also feeds engineSettingsOf, so the engine and stat.dat start from identical
  // answers; only the engine's copy is corrected afterwards.
  return {settings.diceCount, settings.faces, settings.extraDice,
          settings.correctionRule};
}

void runTrials(Console& console, ConsoleTrace& trace,
               dice::TrialEngine<dice::EngineGenerator>& engine,
               double trialCount, dice::RunStatistics& stats,
               dice::RunFolderWriter& files, ResultFile& dataFile) {
  // Counting in doubles from 1 by 1 runs floor(trialCount) trials for a positive count, and none
  // for zero, a negative count or a count below 1. The counter is also the number printed on each
  // line.
  for (double trialNumber = 1; trialNumber <= trialCount; trialNumber += 1) {
    // In ResultOnly mode the engine runs with no observer at all.
    dice::TrialOutcome outcome =
        trace.active() ? engine.runTrial(trace) : engine.runTrial();
    // An invalid trial gets only its ERROR line and is left out of the statistics, the data file
    // and the summary, but it still uses up its trial number.
    if (!outcome.valid()) {
      console.out() << "No." << trialNumber << "\t-> ERROR.";
      console.out().endLine();
      continue;
    }
    stats.addTrial(outcome);
    double result = static_cast<double>(outcome.result);
    console.printFormatted(
        "No. %8g -> 結果: %12g /合計DICE個数: %6g /最大DICE個数: %6d\n",
        trialNumber, result, static_cast<double>(outcome.diceRolled),
        outcome.mostDiceInPass);
    files.addResult(result);
    // Checked after every result, so a data write failure is noticed during the run; the tests
    // expect its warning only once.
    dataFile.checkWrites();
  }
}

}  // namespace

ExitStatus runDiceTrial(Console& console, common::FileSystem& files,
                        Clock& clock) {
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
    return ExitStatus::kInputEnded;
  }

  dice::EngineSettings engineSettings =
      dice::engineSettingsOf(statSettingsOf(*settings));
  // The corrections are printed once, before the seed and the engine are set up, while stat.dat
  // still records the answers as entered through statSettingsOf.
  printCorrections(out, dice::correctSettings(engineSettings));
  // The seed comes from the clock so that a run can be repeated.
  dice::EngineGenerator generator(
      static_cast<std::uint32_t>(clock.secondsSinceEpoch()));
  dice::TrialEngine engine(engineSettings, generator);
  ConsoleTrace trace(console, settings->displayMode);
  dice::RunStatistics stats;

  dice::RunFolderWriter runFiles(files, "", dice::RunWriting::kInPlace);
  // The lock is taken before create, so a refused lock leaves both files as they were, with one
  // warning and one key pause.
  if (!runFiles.lock()) {
    console.warn(
        "別の dicetrial が data.dat と stat.dat に書き込み中です。"
        "どちらも変更していません。");
    console.waitForKey();
    return ExitStatus::kAnotherRunWriting;
  }

  runFiles.create();
  ResultFile dataFile(runFiles.stream(dice::RunFile::kData), "data.dat",
                      console);
  ResultFile statFile(runFiles.stream(dice::RunFile::kStat), "stat.dat",
                      console);

  runTrials(console, trace, engine, settings->trialCount, stats, runFiles,
            dataFile);
  printSummaryBlock(console, stats);
  // Written after the summary from the same statistics, with the settings line taken from the
  // answers as entered.
  runFiles.writeStat(statSettingsOf(*settings));
  // Closed, and the lock given back, before the last key, so that dicefreq
  // may read them meanwhile.
  runFiles.finish(true);
  // Both files are checked once more after finish. Either failure makes the exit status
  // kResultNotSaved, though the run itself has completed.
  statFile.checkWrites();
  dataFile.checkWrites();
  bool saved = !statFile.failed() && !dataFile.failed();

  out << "\n\n[ Press Any Key to EXIT. ]";
  out.endLine();
  console.waitForKey();
  return saved ? ExitStatus::kCompleted : ExitStatus::kResultNotSaved;
}

}  // namespace dicetrial
