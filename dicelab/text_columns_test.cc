/*
 * Checks terminalColumns against wide, narrow and non-UTF-8 texts, and that padToColumns pads by
 * that count and leaves a text that is already wide enough untouched.
 */
#include "dicelab/text_columns.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

TEST(TextColumnsTest, WideCharactersTakeTwoColumns) {
  struct Row {
    const char* text;
    std::size_t columns;
  };
  // For example, パーセンタイル is seven wide characters, so 14 columns, and 95% 信頼区間 is four narrow and
  // four wide, so 4 + 8 = 12.
  const Row rows[] = {
      {"", 0},
      {"mean", 4},
      {"平均", 4},
      {"パーセンタイル", 14},
      {"95% 信頼区間", 12},
      {"P(失敗)", 7},
      {"1、2", 4},
      {"± é", 3},       // narrow, though not ASCII
      {"\xff\xfe", 2},  // not UTF-8: a column a byte
  };
  for (const Row& row : rows) {
    EXPECT_EQ(terminalColumns(row.text), row.columns) << row.text;
  }
}

TEST(TextColumnsTest, PaddingReachesTheColumnOrLeavesTheText) {
  EXPECT_EQ(padToColumns("sd", 5), "sd   ");
  EXPECT_EQ(padToColumns("平均", 6), "平均  ");
  EXPECT_EQ(padToColumns("平均値", 6), "平均値");
  EXPECT_EQ(padToColumns("capacity", 4), "capacity");
}

}  // namespace
}  // namespace dicelab
