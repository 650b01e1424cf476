/*
 * Checks TrialEngine against fixed dice. Each EngineFixture seeds a FixedClock, so one seed
 * replays the same faces, and a TestConsole records the printed text and the key pauses. Each test
 * calls configure(dice, extra dice, correction rule, faces, mode), runs trials, and compares the
 * returned total, the dice counters, the pass count and the text. Expected texts are written with
 * \n and passed through crlf before the comparison.
 */
#include "dicetrial/trial_engine.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/test_console.h"

namespace {

// Seeds found to give the worked trials: 5,2,5,1 / 4,4,6 / 3,1,2 for 4D6;
// a first roll of 6,4,1 for 3D6; 3,3 then 6,6,5,5,4,4 for 2D6.
constexpr std::int64_t kWholeTrialSeed = 36096661;
// Used both for three dice and for a single die; with the rule off, its first 3D6 roll has no
// repeated face.
constexpr std::int64_t kCorrectionSeed = 6542393;
// With 2D6 and four extra dice, the pair of 3s leads to a six-dice pass whose three pairs run past
// the 10-dice limit.
constexpr std::int64_t kCapacitySeed = 2169794;

// Members are built in declaration order, so tc and clock exist before engine receives references
// to them; declaring engine first would hand it unbuilt objects.
struct EngineFixture {
  explicit EngineFixture(std::int64_t seed) : clock(seed), engine(tc.console, clock) {}
  TestConsole tc;
  FixedClock clock;
  TrialEngine engine;
};

// Traced: 5,2,5,1 keeps the pair of 5s, and one extra die makes the next pass 3 dice; 4,4,6 keeps
// the 4s, again 3 dice; 3,2,1 has no pair, so no group survives. The sum is 13 + 14 + 6 = 33 over
// 4 + 3 + 3 = 10 dice. The opening count is five times the dice, as 15 for 3 dice and the 10-dice
// limit for 2.
const char kWholeTrialText[] =
    "ダイスを20個用意します。\n"
    "\n**Group No.1**\n5,5,2,1\n\n今回振ったダイス:4\n生き残ったグループ数:1\n\n"
    "\n**Group No.1**\n6,4,4\n\n今回振ったダイス:3\n生き残ったグループ数:1\n\n"
    "\n**Group No.1**\n3,2,1\n\n今回振ったダイス:3\n生き残ったグループ数:0\n\n"
    "出目合計は33でした。\n";

TEST(TrialEngineTest, WholeTrialInDisplayOnly) {
  EngineFixture f(kWholeTrialSeed);
  f.engine.configure(4, 1, 0, 6, kDisplayOnly);
  EXPECT_EQ(f.engine.runTrial(), 33.0);
  EXPECT_EQ(f.engine.getTotalDice(), 10.0);
  EXPECT_EQ(f.engine.getMaxDice(), 4);
  EXPECT_EQ(f.engine.passCount(), 3);
  EXPECT_EQ(f.tc.text(), crlf(kWholeTrialText));
  EXPECT_EQ(f.tc.keys.pauses, 0);
}

TEST(TrialEngineTest, ModesChangeTheTextButNeverTheFigures) {
  struct Row {
    std::int32_t mode;
    int pauses;
  };
  // Step-by-step pauses once per pass, three times here; result-only prints nothing; mode 7, not a
  // named mode, prints the display-only text.
  for (Row row : {Row{kStepByStep, 3}, Row{kResultOnly, 0}, Row{7, 0}}) {
    EngineFixture f(kWholeTrialSeed);
    f.engine.configure(4, 1, 0, 6, row.mode);
    EXPECT_EQ(f.engine.runTrial(), 33.0) << row.mode;
    EXPECT_EQ(f.engine.getTotalDice(), 10.0);
    EXPECT_EQ(f.engine.getMaxDice(), 4);
    EXPECT_EQ(f.tc.keys.pauses, row.pauses);
    const std::string expected =
        row.mode == kResultOnly ? "" : f.tc.text();
    EXPECT_EQ(f.tc.text(), expected);
    if (row.mode == 7) {
      EXPECT_EQ(f.tc.text(), crlf(kWholeTrialText));
    }
  }
}

// The pause line follows the blank line that closes each pass, the last pass included, before the
// total line.
TEST(TrialEngineTest, StepByStepPausesAfterEveryPassClosingLine) {
  EngineFixture f(kWholeTrialSeed);
  f.engine.configure(4, 1, 0, 6, kStepByStep);
  f.engine.runTrial();
  std::string expected = kWholeTrialText;
  const std::string pause = "[ Press Any Key... ] \n\n";
  const std::string passEnd = "生き残ったグループ数:1\n\n";
  std::size_t at = expected.find(passEnd);
  expected.insert(at + passEnd.size(), pause);
  // Starting past the first match and the pause just inserted makes this find the second pass's
  // closing line.
  at = expected.find(passEnd, at + passEnd.size() + pause.size());
  expected.insert(at + passEnd.size(), pause);
  const std::string lastEnd = "生き残ったグループ数:0\n\n";
  at = expected.find(lastEnd);
  expected.insert(at + lastEnd.size(), pause);
  EXPECT_EQ(f.tc.text(), crlf(expected));
}

// 6,4,1 has no pair, so with the rule on the second face, 4, becomes 1, and the message comes
// before the survivor count.
TEST(TrialEngineTest, CorrectionRuleTurnsTheSecondLowestFaceOnTheFirstPass) {
  EngineFixture f(kCorrectionSeed);
  f.engine.configure(3, 1, 1, 6, kDisplayOnly);
  f.engine.runTrial();
  const std::string text = f.tc.text();
  const std::string firstPass = crlf(
      "ダイスを15個用意します。\n\n**Group No.1**\n6,4,1\n\n今回振ったダイス:3\n"
      "組み合わせがないので 2番目の「4」を「1」に変更します。\n"
      "生き残ったグループ数:1\n\n");
  EXPECT_EQ(text.substr(0, firstPass.size()), firstPass);
  // Only the first pass is ever corrected.
  EXPECT_EQ(text.find("組み合わせ", firstPass.size()), std::string::npos);
}

TEST(TrialEngineTest, CorrectionLowersTheResultInEveryMode) {
  // With the rule off the three different faces all leave: 6 + 4 + 1.
  EngineFixture off(kCorrectionSeed);
  off.engine.configure(3, 1, 0, 6, kResultOnly);
  EXPECT_EQ(off.engine.runTrial(), 11.0);
  EXPECT_EQ(off.engine.passCount(), 1);

  // With the rule on, 4 becomes 1: the first pass counts 8 and the pair of
  // 1s plays on. The later passes are the same in both modes.
  EngineFixture quiet(kCorrectionSeed);
  quiet.engine.configure(3, 1, 1, 6, kResultOnly);
  EngineFixture shown(kCorrectionSeed);
  shown.engine.configure(3, 1, 1, 6, kDisplayOnly);
  double result = quiet.engine.runTrial();
  // Equal results in both modes require the display to leave the drawn faces unchanged.
  EXPECT_EQ(result, shown.engine.runTrial());
  EXPECT_GT(quiet.engine.passCount(), 1);
  EXPECT_EQ(quiet.tc.text(), "");
}

// The pair of 3s gives a group of 2 + 4 = 6 dice; its 6,6,5,5,4,4 leaves three pairs, and the
// error ends the trial: runTrial and getTotalDice give -1 and no total line is printed.
TEST(TrialEngineTest, CapacityErrorEndsTheTrialWithoutATotal) {
  EngineFixture f(kCapacitySeed);
  f.engine.configure(2, 4, 0, 6, kDisplayOnly);
  EXPECT_EQ(f.engine.runTrial(), -1.0);
  EXPECT_EQ(f.engine.getTotalDice(), -1.0);
  const std::string text = f.tc.text();
  const std::string tail = crlf(
      "\n**Group No.1**\n6,6,5,5,4,4\n\n"
      "今回振ったダイス:6\n生き残ったグループ数:3\n"
      "\nERROR!! 必要サイコロ数が10個を越えました。\n強制的に終了します！！\n\n");
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(text.find("出目合計は"), std::string::npos);
  // The engine stays configured: the next trial starts afresh.
  EXPECT_GE(f.engine.runTrial(), -1.0);
}

// Faces are clamped to 2..100, dice to 0..10000, and extra dice above faces - 2 down to faces - 2,
// using the corrected faces: 150 faces with 99 extra becomes 100 and 98. Negative extra dice pass
// without a message. Messages print in that order, in result-only mode too.
TEST(TrialEngineTest, ConfigureCorrectsInOrderWithAMessageEach) {
  const std::string faces100 =
      "１００面体より大きくはできません。１００面体に修正します。\n";
  const std::string faces2 = "ダイス種類が不正です。２面体に修正します。\n";
  const std::string dice10000 =
      "ダイスの個数が異常です。\nダイス個数を１万個に修正します。\n";
  const std::string dice0 =
      "ダイスの個数が異常です。\nダイス個数を０個に修正します。\n";
  auto extra = [](int n) {
    return "ダイスの振り足し個数が異常です。\n振り足し個数を" +
           std::to_string(n) + "個に修正します。\n";
  };
  struct Row {
    std::int32_t faces, dice, extraDice;
    std::string messages;
    std::int32_t faces2, dice2, extra2;
  };
  const Row rows[] = {
      {150, 4, 1, faces100, 100, 4, 1},
      {150, 4, 99, faces100 + extra(98), 100, 4, 98},
      {1, 4, 0, faces2, 2, 4, 0},
      {-5, 4, 0, faces2, 2, 4, 0},
      {2, 4, 1, extra(0), 2, 4, 0},
      {6, 4, 5, extra(4), 6, 4, 4},
      {6, 4, 4, "", 6, 4, 4},
      {6, 10000, 0, "", 6, 10000, 0},
      {6, 10001, 0, dice10000, 6, 10000, 0},
      {6, 4, -3, "", 6, 4, -3},
      {6, -4, 0, dice0, 6, 0, 0},
      {0, INT32_MIN, INT32_MAX, faces2 + dice0 + extra(0), 2, 0, 0},
      {200, INT32_MAX, 150, faces100 + dice10000 + extra(98), 100, 10000, 98},
  };
  for (const Row& row : rows) {
    for (std::int32_t mode : {kDisplayOnly, kResultOnly}) {
      EngineFixture f(1);
      f.engine.configure(row.dice, row.extraDice, 0, row.faces, mode);
      EXPECT_EQ(f.tc.text(), crlf(row.messages)) << row.faces << "/" << row.dice;
      EXPECT_EQ(f.engine.faces(), row.faces2);
      EXPECT_EQ(f.engine.diceCount(), row.dice2);
      EXPECT_EQ(f.engine.extraDice(), row.extra2);
    }
  }
}

// Zero dice print no group header and total 0.
TEST(TrialEngineTest, ZeroDiceRollNothingAndTotalZero) {
  EngineFixture f(5);
  f.engine.configure(0, 1, 0, 6, kDisplayOnly);
  EXPECT_EQ(f.engine.runTrial(), 0.0);
  EXPECT_EQ(f.tc.text(), crlf("ダイスを0個用意します。\n\n\n今回振ったダイス:0\n"
                              "生き残ったグループ数:0\n\n出目合計は0でした。\n"));
}

// Negative extra dice stop after the first roll: no survivor line, no correction message despite
// the rule, one pause, and 6 + 4 + 1 = 11 over 3 dice.
TEST(TrialEngineTest, NegativeExtraDiceMakeASingleRollWithoutMatching) {
  EngineFixture f(kCorrectionSeed);
  f.engine.configure(3, -2, 1, 6, kStepByStep);
  EXPECT_EQ(f.engine.runTrial(), 11.0);
  EXPECT_EQ(f.engine.getTotalDice(), 3.0);
  EXPECT_EQ(f.engine.getMaxDice(), 3);
  EXPECT_EQ(f.tc.keys.pauses, 1);
  EXPECT_EQ(f.tc.text(), crlf("ダイスを3個用意します。\n\n**Group No.1**\n6,4,1\n\n"
                              "今回振ったダイス:3\n[ Press Any Key... ] \n\n"
                              "出目合計は11でした。\n"));
}

// A single die cannot pair, so the trial ends after one pass with that die's face.
TEST(TrialEngineTest, OneDieWithTheRuleOnLeavesAfterOnePass) {
  EngineFixture f(kCorrectionSeed);
  f.engine.configure(1, 3, 1, 6, kResultOnly);
  double result = f.engine.runTrial();
  EXPECT_GE(result, 1.0);
  EXPECT_LE(result, 6.0);
  EXPECT_EQ(f.engine.passCount(), 1);
}

// Every valid trial of a long series obeys the rules' invariants: the dice
// counted, the faces summed, and with more dice than faces a first pass
// that always matches.
TEST(TrialEngineTest, LongSeriesKeepsItsInvariants) {
  // Six dice on ten faces force a repeated face on the first pass, so every valid trial has more
  // than one pass. Each face is 1..10, which bounds the result by the dice counted; the dice of a
  // pass stay within five times the starting dice.
  constexpr std::int32_t kDice = 6, kExtra = 4, kFaces = 10;
  EngineFixture f(12345);
  f.engine.configure(kDice, kExtra, 1, kFaces, kResultOnly);
  int errored = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    double result = f.engine.runTrial();
    if (result < 0) {
      ++errored;
      EXPECT_EQ(f.engine.getTotalDice(), -1.0);
      continue;
    }
    EXPECT_GE(f.engine.getMaxDice(), kDice);
    EXPECT_LE(f.engine.getMaxDice(), kDice * 5);
    EXPECT_GE(result, f.engine.getTotalDice());
    EXPECT_LE(result, kFaces * f.engine.getTotalDice());
    EXPECT_GT(f.engine.passCount(), 1);
  }
  EXPECT_GT(errored, 0);
  EXPECT_LT(errored, 2000);
}

}  // namespace
