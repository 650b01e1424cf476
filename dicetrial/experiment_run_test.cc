/*
 * Runs runDiceTrial end to end with scripted answers on a TestConsole, an in-memory file system
 * and a FixedClock. It then checks the screen text, the key pauses, both result files and the exit
 * status. The answers may be separated by spaces or line ends. The clock's seconds become the
 * engine seed, so the seeds from the trace tests reproduce the same trials here. The tests cover
 * the worked run, when the rule question appears, how the trial count is read, an empty run,
 * errored trials, input that ends early, failing result files and files locked by another run.
 */
#include "dicetrial/experiment_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "common/testing/memory_file_system.h"
#include "common/testing/test_console.h"
#include "common/testing/text_search.h"
#include "dicetrial/testing/fixed_clock.h"

namespace dicetrial {
namespace {

using common::countOf;
using common::crlf;
using common::MemoryFileSystem;
using common::TestConsole;

constexpr std::int64_t kWholeTrialSeed = 36096661;
constexpr std::int64_t kCapacitySeed = 2169794;

const char kBanner[] = "●Korvanda (Ver. 1.0)●\n";
// All six prompts in order, the rule question included, with nothing between them because the
// expected screen text holds no answers.
const char kPrompts[] =
    "ダイスは何面体ですか？:ダイスの個数は？:追加ダイス個数は？:"
    "処理モードは？\n(0:Step-by-step , 1:Display Only , 2:Result Only ):"
    "ダイス修正ルールを採用しますか？(ON:1 , OFF:0) :試行回数は？:";
const char kRuleQuestion[] = "ダイス修正ルールを採用しますか？";
const char kExit[] = "\n\n[ Press Any Key to EXIT. ]\n";

struct DiceTrialRun {
  // The seed defaults to 1 for tests where the exact rolls do not matter.
  DiceTrialRun(std::string answers, std::int64_t seed = 1) : tc(std::move(answers)), clock(seed) {}
  ExitStatus start() { return status = runDiceTrial(tc.console, files, clock); }
  int countLines(const std::string& what) { return countOf(tc.text(), what); }
  TestConsole tc;
  MemoryFileSystem files;
  FixedClock clock;
  ExitStatus status = ExitStatus::kCompleted;
};

TEST(ExperimentRunTest, WholeRunOfTheWorkedTrial) {
  // Answers: 6 faces, 4 dice, 1 extra die, mode 1 (DisplayOnly), rule 0 and one trial. The trace
  // repeats the worked trial, and the trial line adds 10 dice rolled in all (4 + 3 + 3), with at
  // most 4 in one pass.
  DiceTrialRun run("6\n4\n1\n1\n0\n1\n", kWholeTrialSeed);
  EXPECT_EQ(run.start(), ExitStatus::kCompleted);
  const std::string expected = crlf(
      std::string(kBanner) + kPrompts +
      "ダイスを20個用意します。\n"
      "\n**Group No.1**\n5,5,2,1\n\n今回振ったダイス:4\n生き残ったグループ数:1\n\n"
      "\n**Group No.1**\n6,4,4\n\n今回振ったダイス:3\n生き残ったグループ数:1\n\n"
      "\n**Group No.1**\n3,2,1\n\n今回振ったダイス:3\n生き残ったグループ数:0\n\n"
      "出目合計は33でした。\n"
      "No.        1 -> 結果:           33 /合計DICE個数:     10 /最大DICE個数:      4\n"
      "\n"
      "---------------------------------------------------------------------\n"
      "有効回数：1\n\n"
      "結果の平均：   33.000000\n"
      "結果の分散：  0.000000\n"
      "結果の標準偏差：  0.000000\n\n"
      "合計ダイス個数の平均：10.000000\n\n"
      "最大ダイス個数の平均：4.000000\n\n"
      "結果　－＞　最大値: 33           /最小値: 33          \n"
      "合計ダイス個数－＞　最大値:10 / 最小値:10\n"
      "最大ダイス個数－＞　最大値:4 / 最小値:4\n" +
      kExit);
  EXPECT_EQ(run.tc.text(), expected);
  EXPECT_EQ(run.tc.keys.pauses, 1);
  // data.dat gets one line per valid result. stat.dat starts with the settings line, followed by
  // the valid count and three values, all 33 for a single trial of 33.
  EXPECT_EQ(run.files.files["data.dat"], "33.000000\r\n");
  EXPECT_EQ(run.files.files["stat.dat"],
            "4D6/追加:1/修正:0\r\n1.000000\r\n33.000000\r\n33.000000\r\n33.000000\r\n");
}

TEST(ExperimentRunTest, RuleQuestionOnlyWithNoMoreDiceThanFacesAndNoNegativeExtra) {
  struct Row {
    const char* answers;  // faces, dice, extra, mode, [rule], trials
    bool asked;
    const char* settingsLine;
  };
  // The question is asked only when the truncated dice count is at most the faces and the extra
  // count is not negative. "6 6" asks, while "6 7" and a -1 extra do not. 150 dice of 200 faces
  // asks, and its rule answer 5 is stored as entered. "2.9 -2.9 abc" reads as 2, -2 and 0, and
  // asks.
  const Row rows[] = {
      {"6 6 0 2 1 0", true, "6D6/追加:0/修正:1\r\n"},
      {"6 7 0 2 0", false, "7D6/追加:0/修正:0\r\n"},
      {"6 4 -1 2 0", false, "4D6/追加:-1/修正:0\r\n"},
      // The values as entered decide: 200 faces, which the engine makes 100.
      {"200 150 1 2 5 0", true, "150D200/追加:1/修正:5\r\n"},
      {"2.9 -2.9 abc 2 0 0", true, "-2D2/追加:0/修正:0\r\n"},
  };
  for (const Row& row : rows) {
    DiceTrialRun run(row.answers);
    EXPECT_EQ(run.start(), ExitStatus::kCompleted) << row.answers;
    EXPECT_EQ(run.tc.text().find(kRuleQuestion) != std::string::npos, row.asked)
        << row.answers;
    const std::string& stat = run.files.files["stat.dat"];
    EXPECT_EQ(stat.substr(0, stat.find('\n') + 1), row.settingsLine);
  }
}

TEST(ExperimentRunTest, TrialCountRunsTheWholeTrialsBelowIt) {
  struct Row {
    const char* count;
    int trials;
  };
  // Trials run for every whole number from 1 up to the count: 2.5 runs 2, 0.99 runs none, and a
  // negative count or "abc" runs none.
  for (Row row : {Row{"2.5", 2}, Row{"0", 0}, Row{"-3", 0}, Row{"abc", 0},
                  Row{"3", 3}, Row{"0.99", 0}}) {
    DiceTrialRun run(std::string("6 4 0 2 0 ") + row.count);
    run.start();
    EXPECT_EQ(run.countLines("No. "), row.trials) << row.count;
    const std::string& data = run.files.files["data.dat"];
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), row.trials);
  }
}

TEST(ExperimentRunTest, EmptyRunStillWritesTheSummaryAndStatFile) {
  // Zero trials still produce the summary and a full stat.dat. Both show the mean of no results as
  // the same "-1.#IND00" text.
  DiceTrialRun run("6 4 1 2 0 0");
  EXPECT_EQ(run.start(), ExitStatus::kCompleted);
  EXPECT_EQ(run.files.files["data.dat"], "");
  EXPECT_EQ(run.files.files["stat.dat"],
            "4D6/追加:1/修正:0\r\n0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n");
  EXPECT_NE(run.tc.text().find("結果の平均：   -1.#IND00\r\n"), std::string::npos);
}

TEST(ExperimentRunTest, ErroredTrialsAreLeftOutOfEverything) {
  // 2D6 with 4 extra dice: the first trial ends in the capacity error.
  DiceTrialRun run("6 2 4 2 0 40", kCapacitySeed);
  run.start();
  const std::string& text = run.tc.text();
  // The error line has no padding and uses a tab, unlike the formatted lines of valid trials, so
  // counting "No. " with a space counts only valid trials.
  ASSERT_NE(text.find("No.1\t-> ERROR.\r\n"), std::string::npos);
  int errored = run.countLines("-> ERROR.");
  int valid = run.countLines("No. ");
  EXPECT_EQ(errored + valid, 40);
  EXPECT_GT(valid, 0);
  const std::string& data = run.files.files["data.dat"];
  EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), valid);
  const std::string& stat = run.files.files["stat.dat"];
  // The count line of stat.dat and the count in the summary both equal the valid trials only.
  EXPECT_NE(stat.find("\r\n" + std::to_string(valid) + ".000000\r\n"),
            std::string::npos);
  EXPECT_NE(text.find("有効回数：" + std::to_string(valid) + "\r\n"), std::string::npos);
}

TEST(ExperimentRunTest, InputEndingBeforeEveryAnswerLeavesEarlierFilesAlone) {
  // Each answer list ends before every answer is in. "6 7 0 2" stops just where the trial count is
  // asked, since the rule question is skipped. A leading \x1A counts as the end of input even with
  // answers after it.
  for (const char* answers : {"", "6", "6 4", "6 4 1", "6 4 1 2", "6 4 1 2 0",
                              "6 7 0 2", "\x1A" "6 4 1 2 0 3"}) {
    DiceTrialRun run(answers);
    run.files.files["data.dat"] = "13.000000\r\n";
    run.files.files["stat.dat"] = "earlier";
    EXPECT_EQ(run.start(), ExitStatus::kInputEnded) << answers;
    EXPECT_EQ(run.files.files["data.dat"], "13.000000\r\n");
    EXPECT_EQ(run.files.files["stat.dat"], "earlier");
    EXPECT_NE(run.tc.text().find("入力が途中で終わりました。"), std::string::npos);
  }
  // The last answer may end the input without a line end.
  DiceTrialRun run("6 4 1 2 0 1");
  EXPECT_EQ(run.start(), ExitStatus::kCompleted);
}

// The run goes on, but says so on both output streams and in its status.
TEST(ExperimentRunTest, ResultFileFailuresAreReportedOnceAndTheRunGoesOn) {
  const std::string notCreated =
      "警告：data.dat を作成できません。結果は保存されません。\r\n";
  // An uncreatable data.dat gives one warning on both the screen and the error screen, and no
  // data.dat appears. stat.dat is still written with its count of 3.
  DiceTrialRun uncreatable("6 4 0 2 0 3");
  uncreatable.files.uncreatable.insert("data.dat");
  EXPECT_EQ(uncreatable.start(), ExitStatus::kResultNotSaved);
  EXPECT_EQ(uncreatable.countLines(notCreated), 1);
  EXPECT_EQ(uncreatable.tc.errorScreen, notCreated);
  EXPECT_EQ(uncreatable.files.files.count("data.dat"), 0u);
  EXPECT_EQ(uncreatable.files.files["stat.dat"].substr(0, 21),
            "4D6/追加:0/修正:0\r\n3.");

  const std::string notWritten =
      "警告：data.dat への書き込みに失敗しました。結果は保存されません。\r\n";
  DiceTrialRun full("6 4 0 2 0 5");
  // data.dat accepts only 25 bytes, so a later result line fails. The warning still appears once,
  // and all five trials still run and count in stat.dat.
  full.files.writeLimits["data.dat"] = 25;
  EXPECT_EQ(full.start(), ExitStatus::kResultNotSaved);
  EXPECT_EQ(full.countLines(notWritten), 1);
  EXPECT_EQ(full.tc.errorScreen, notWritten);
  EXPECT_EQ(full.countLines("No. "), 5);
  EXPECT_NE(full.files.files["stat.dat"].find("\r\n5.000000\r\n"), std::string::npos);

  // The same run with no failures: kCompleted and nothing on the error screen.
  DiceTrialRun whole("6 4 0 2 0 5");
  EXPECT_EQ(whole.start(), ExitStatus::kCompleted);
  EXPECT_EQ(whole.tc.errorScreen, "");
}

// A second run in a folder where another one is writing empties nothing.
TEST(ExperimentRunTest, FilesLockedByAnotherRunAreLeftAlone) {
  // Either file held elsewhere is enough to refuse. The refusal appears once on both screens with
  // one key pause, and both earlier files are left unchanged.
  for (const char* locked : {"data.dat", "stat.dat"}) {
    DiceTrialRun run("6 4 1 2 0 3");
    run.files.files["data.dat"] = "13.000000\r\n";
    run.files.files["stat.dat"] = "earlier";
    run.files.lockedElsewhere.insert(locked);
    EXPECT_EQ(run.start(), ExitStatus::kAnotherRunWriting) << locked;
    EXPECT_EQ(run.files.files["data.dat"], "13.000000\r\n");
    EXPECT_EQ(run.files.files["stat.dat"], "earlier");
    const std::string refusal =
        "別の dicetrial が data.dat と stat.dat に書き込み中です。"
        "どちらも変更していません。\r\n";
    EXPECT_EQ(run.countLines(refusal), 1);
    EXPECT_EQ(run.tc.errorScreen, refusal);
    EXPECT_EQ(run.tc.keys.pauses, 1);
  }
}

}  // namespace
}  // namespace dicetrial
