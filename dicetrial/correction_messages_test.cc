/*
 * Passes settings through dice::correctSettings and then printCorrections, and compares the
 * console text. Each row therefore checks both which corrections are made and their order: faces,
 * then dice count, then extra dice.
 */
#include "dicetrial/correction_messages.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "common/testing/test_console.h"
#include "dice/engine_settings.h"

namespace dicetrial {
namespace {

TEST(CorrectionMessagesTest, OneMessageEachInTheOrderApplied) {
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
  };
  // The extra-dice limit follows the corrected faces. 99 extra dice with 150 faces become 98 once
  // the faces are 100, 1 with 2 faces becomes 0, and 5 with 6 faces becomes 4, while 4 with 6
  // faces is left alone. The INT32 extremes are corrected like any other out-of-range value.
  const Row rows[] = {
      {150, 4, 99, faces100 + extra(98)},
      {-5, 4, 0, faces2},
      {2, 4, 1, extra(0)},
      {6, 4, 5, extra(4)},
      {6, 4, 4, ""},
      {6, 10001, 0, dice10000},
      {6, -4, 0, dice0},
      {0, INT32_MIN, INT32_MAX, faces2 + dice0 + extra(0)},
      {200, INT32_MAX, 150, faces100 + dice10000 + extra(98)},
  };
  for (const Row& row : rows) {
    common::TestConsole tc;
    dice::EngineSettings settings{row.faces, row.dice, row.extraDice, false};
    printCorrections(tc.out, dice::correctSettings(settings));
    EXPECT_EQ(tc.text(), common::crlf(row.messages))
        << row.faces << "/" << row.dice;
  }
}

}  // namespace
}  // namespace dicetrial
