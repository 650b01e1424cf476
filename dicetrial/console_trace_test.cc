/*
 * Runs real trial engines with fixed seeds through ConsoleTrace on a test console. It compares the
 * exact text, with CRLF line ends added by crlf, and counts the key pauses. The tests cover each
 * display mode, the numbering of group headers, the correction message, the capacity error, zero
 * dice, a single roll and the notation of large totals.
 */
#include "dicetrial/console_trace.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/test_console.h"
#include "dice/engine_generator.h"
#include "dice/trial_engine.h"

namespace dicetrial {
namespace {

using common::crlf;

// Seeds found to give the worked trials: 5,2,5,1 / 4,4,6 / 3,1,2 for 4D6;
// a first roll of 6,4,1 for 3D6; 3,3 then 6,6,5,5,4,4 for 2D6.
constexpr std::uint32_t kWholeTrialSeed = 36096661;
constexpr std::uint32_t kCorrectionSeed = 6542393;
constexpr std::uint32_t kCapacitySeed = 2169794;

// Members are declared in dependency order: the engine takes the generator and the trace takes the
// test console. Reordering them would hand over objects that are not yet constructed.
struct TracedEngine {
  TracedEngine(dice::EngineSettings settings, std::uint32_t seed,
               std::int32_t mode)
      : generator(seed), engine(settings, generator), trace(tc.console, mode) {}
  dice::TrialOutcome run() { return engine.runTrial(trace); }
  common::TestConsole tc;
  dice::EngineGenerator generator;
  dice::TrialEngine<dice::EngineGenerator> engine;
  ConsoleTrace trace;
};

// The worked 4D6 trial with one extra die: each pass lists its faces from high to low within the
// single group. The faces sum to 13, 14 and 6, giving the total 33.
const char kWholeTrialText[] =
    "ダイスを20個用意します。\n"
    "\n**Group "
    "No.1**\n5,5,2,1\n\n今回振ったダイス:4\n生き残ったグループ数:1\n\n"
    "\n**Group No.1**\n6,4,4\n\n今回振ったダイス:3\n生き残ったグループ数:1\n\n"
    "\n**Group No.1**\n3,2,1\n\n今回振ったダイス:3\n生き残ったグループ数:0\n\n"
    "出目合計は33でした。\n";

const char kPause[] = "[ Press Any Key... ] \n\n";

TEST(ConsoleTraceTest, EachModeShowsItsTextAndPauses) {
  const std::string stepByStep =
      std::string("ダイスを20個用意します。\n") +
      "\n**Group "
      "No.1**\n5,5,2,1\n\n今回振ったダイス:4\n生き残ったグループ数:1\n\n" +
      kPause +
      "\n**Group "
      "No.1**\n6,4,4\n\n今回振ったダイス:3\n生き残ったグループ数:1\n\n" +
      kPause +
      "\n**Group "
      "No.1**\n3,2,1\n\n今回振ったダイス:3\n生き残ったグループ数:0\n\n" +
      kPause + "出目合計は33でした。\n";
  struct Row {
    std::int32_t mode;
    std::string text;
    int pauses;
  };
  // Modes 7 and -1 behave as DisplayOnly, because active() only excludes 2 and passEnded only
  // pauses on 0. StepByStep pauses once after each of the three passes.
  const Row rows[] = {{kStepByStep, stepByStep, 3},
                      {kDisplayOnly, kWholeTrialText, 0},
                      {kResultOnly, "", 0},
                      {7, kWholeTrialText, 0},
                      {-1, kWholeTrialText, 0}};
  for (const Row& row : rows) {
    TracedEngine t({6, 4, 1, false}, kWholeTrialSeed, row.mode);
    EXPECT_EQ(t.run().result, 33) << row.mode;
    EXPECT_EQ(t.tc.text(), crlf(row.text)) << row.mode;
    EXPECT_EQ(t.tc.keys.pauses, row.pauses) << row.mode;
  }
}

TEST(ConsoleTraceTest, GroupsGetOneHeaderEachFromTheHighestNumberDown) {
  // 10D10 with two extra dice: several groups survive the first pass.
  TracedEngine t({10, 10, 2, false}, kWholeTrialSeed, kDisplayOnly);
  t.run();
  const std::string text = t.tc.text();
  const std::string second = "**Group No.2**";
  ASSERT_NE(text.find(second), std::string::npos) << text;
  // Headers are numbered in the order they appear within a pass.
  EXPECT_LT(text.find("**Group No.1**"), text.find(second));
  // Numbering starts from 1, so no header may read No.0.
  EXPECT_EQ(text.find("**Group No.0**"), std::string::npos);
}

TEST(ConsoleTraceTest, CorrectionMessageOnTheFirstPass) {
  // 3D6 with the correction rule on rolls 6,4,1. The message changes the second face from 4 to 1,
  // and the later search checks that no further correction message follows the first pass.
  TracedEngine t({6, 3, 1, true}, kCorrectionSeed, kDisplayOnly);
  t.run();
  const std::string text = t.tc.text();
  const std::string firstPass = crlf(
      "ダイスを15個用意します。\n\n**Group "
      "No.1**\n6,4,1\n\n今回振ったダイス:3\n"
      "組み合わせがないので 2番目の「4」を「1」に変更します。\n"
      "生き残ったグループ数:1\n\n");
  EXPECT_EQ(text.substr(0, firstPass.size()), firstPass);
  EXPECT_EQ(text.find("組み合わせ", firstPass.size()), std::string::npos);
}

TEST(ConsoleTraceTest, CapacityErrorInStepByStepEndsWithoutATotal) {
  // 2D6 with four extra dice: the second pass rolls six dice and leaves three groups, and the
  // capacity error follows. That pass still ends with its pause, and trialEnded prints nothing for
  // the invalid outcome, so the run has two pauses and no total.
  TracedEngine t({6, 2, 4, false}, kCapacitySeed, kStepByStep);
  EXPECT_FALSE(t.run().valid());
  EXPECT_EQ(
      t.tc.text(),
      crlf(std::string("ダイスを10個用意します。\n") +
           "\n**Group "
           "No.1**\n3,3\n\n今回振ったダイス:2\n生き残ったグループ数:1\n\n" +
           kPause +
           "\n**Group "
           "No.1**\n6,6,5,5,4,4\n\n今回振ったダイス:6\n生き残ったグループ数:3\n"
           "\nERROR!! "
           "必要サイコロ数が10個を越えました。\n強制的に終了します！！\n\n" +
           kPause));
  EXPECT_EQ(t.tc.keys.pauses, 2);
}

TEST(ConsoleTraceTest, ZeroDiceAndSingleRoll) {
  // With no dice the pass still prints its blank lines, a count of 0 and the survivor count, with
  // no group header.
  TracedEngine none({6, 0, 1, false}, 5, kDisplayOnly);
  EXPECT_EQ(none.run().result, 0);
  EXPECT_EQ(none.tc.text(),
            crlf("ダイスを0個用意します。\n\n\n今回振ったダイス:0\n"
                 "生き残ったグループ数:0\n\n出目合計は0でした。\n"));

  // A negative extra count leaves a single pass with no survivor line and one pause; the total is
  // 6 + 4 + 1 = 11.
  TracedEngine single({6, 3, -2, true}, kCorrectionSeed, kStepByStep);
  EXPECT_EQ(single.run().result, 11);
  EXPECT_EQ(single.tc.keys.pauses, 1);
  EXPECT_EQ(
      single.tc.text(),
      crlf(std::string("ダイスを3個用意します。\n\n**Group No.1**\n6,4,1\n\n"
                       "今回振ったダイス:3\n") +
           kPause + "出目合計は11でした。\n"));
}

TEST(ConsoleTraceTest, LargeTotalsInTheGeneralNotation) {
  // The total is shown as a double with six significant digits.
  TracedEngine t({100, 10000, 0, false}, 1, kDisplayOnly);
  dice::TrialOutcome outcome = t.run();
  ASSERT_GT(outcome.result, 999999);
  const std::string text = t.tc.text();
  const std::string total = text.substr(text.rfind("出目合計は"));
  EXPECT_NE(total.find("e+"), std::string::npos) << total;
}

}  // namespace
}  // namespace dicetrial
