/*
 * Checks the exact console text of the summary block, with expected line ends in CRLF form. It
 * covers three sample trials and an empty run, and also checks the raw encoded bytes of one
 * extremes row.
 */
#include "dicetrial/summary_block.h"

#include <gtest/gtest.h>

#include <string>

#include "common/testing/test_console.h"
#include "dice/trial_engine.h"

namespace dicetrial {
namespace {

using common::crlf;
using common::TestConsole;

// Sets the result, the dice rolled and the most dice in a pass; the other fields keep their
// defaults.
dice::TrialOutcome trial(std::int64_t result, std::int64_t dice,
                         std::int32_t most) {
  dice::TrialOutcome outcome;
  outcome.result = result;
  outcome.diceRolled = dice;
  outcome.mostDiceInPass = most;
  return outcome;
}

dice::RunStatistics exampleRun() {
  dice::RunStatistics stats;
  stats.addTrial(trial(13, 4, 4));
  stats.addTrial(trial(26, 7, 4));
  stats.addTrial(trial(17, 4, 4));
  return stats;
}

// The mean is 56 / 3 = 18.666667, the variance about 29.555556 and the deviation its root,
// 5.436502. The dice rolled average (4 + 7 + 4) / 3 = 5, and the largest pass is 4 each time.
TEST(SummaryBlockTest, ExampleOfThreeTrials) {
  TestConsole tc;
  printSummaryBlock(tc.console, exampleRun());
  EXPECT_EQ(tc.text(),
            crlf("\n"
                 "-------------------------------------------------------------"
                 "--------\n"
                 "有効回数：3\n"
                 "\n"
                 "結果の平均：   18.666667\n"
                 "結果の分散： 29.555556\n"
                 "結果の標準偏差：  5.436502\n"
                 "\n"
                 "合計ダイス個数の平均：5.000000\n"
                 "\n"
                 "最大ダイス個数の平均：4.000000\n"
                 "\n"
                 "結果　－＞　最大値: 26           /最小値: 13          \n"
                 "合計ダイス個数－＞　最大値:7 / 最小値:4\n"
                 "最大ダイス個数－＞　最大値:4 / 最小値:4\n"));
}

TEST(SummaryBlockTest, TextsAreTheExactCodePage932Bytes) {
  TestConsole tc;
  printSummaryBlock(tc.console, exampleRun());
  // The ideographic spaces and the full-width arrow of the extremes rows.
  const std::string arrow = "\x81\x7C\x81\x84";
  const std::string space = "\x81\x40";
  EXPECT_NE(tc.text().find("\x8C\x8B\x89\xCA" + space + arrow + space),
            std::string::npos);
}

// A default-constructed RunStatistics is empty. Each mean, the variance and the deviation print as
// not-a-number, while the count and the extremes print 0.
TEST(SummaryBlockTest, EmptyRunShowsNotANumberTexts) {
  TestConsole tc;
  dice::RunStatistics stats;
  printSummaryBlock(tc.console, stats);
  const std::string& text = tc.text();
  for (const char* line :
       {"有効回数：0\r\n", "結果の平均：   -1.#IND00\r\n",
        "結果の分散： -1.#IND00\r\n", "結果の標準偏差： -1.#IND00\r\n",
        "合計ダイス個数の平均：-1.#IND00\r\n",
        "最大ダイス個数の平均：-1.#IND00\r\n",
        "結果　－＞　最大値: 0            /最小値: 0           \r\n",
        "合計ダイス個数－＞　最大値:0 / 最小値:0\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace dicetrial
