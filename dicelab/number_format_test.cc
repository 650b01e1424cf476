#include "dicelab/number_format.h"

#include <gtest/gtest.h>

#include "dicelab/progress_line.h"

#include <sstream>

namespace dicelab {
namespace {

TEST(NumberFormatTest, Significant) {
  struct Row {
    double value;
    int digits;
    const char* text;
  };
  for (Row row : {Row{0, 2, "0.0"}, Row{3.402, 4, "3.402"},
                  Row{9.96, 2, "10"}, Row{0.0996, 2, "0.10"},
                  Row{0.000027, 2, "0.000027"}, Row{1.4e-7, 2, "1.4e-07"},
                  Row{123456, 2, "120000"}, Row{2.5e15, 2, "2.5e+15"},
                  Row{-0.5, 1, "-0.5"}}) {
    EXPECT_EQ(formatSignificant(row.value, row.digits), row.text) << row.value;
  }
}

TEST(NumberFormatTest, EstimateShowsTheDigitsItsErrorAllows) {
  struct Row {
    double value, error;
    const char* valueText;
    const char* errorText;
  };
  for (Row row : {Row{17.834215, 0.00893, "17.8342", "0.0089"},
                  Row{17.834215, 0.0996, "17.83", "0.10"},
                  Row{0.000737, 2.7e-5, "0.000737", "0.000027"},
                  Row{1234.5, 37, "1234", "37"},
                  Row{123456.7, 370, "123457", "370"},
                  Row{7.25, 0, "7.25", "0"}}) {
    EstimateText text = formatEstimate(row.value, row.error);
    EXPECT_EQ(text.value, row.valueText) << row.value << " " << row.error;
    EXPECT_EQ(text.error, row.errorText) << row.value << " " << row.error;
  }
}

TEST(NumberFormatTest, CompactCountsAndTheProgressLine) {
  EXPECT_EQ(formatCompactCount(950), "950");
  EXPECT_EQ(formatCompactCount(12345), "12.3k");
  EXPECT_EQ(formatCompactCount(999999), "1.00M");
  EXPECT_EQ(formatCompactCount(4.5e6), "4.50M");
  EXPECT_EQ(formatCompactCount(1e15), "1.00P");

  EXPECT_EQ(formatProgressLine(4500000, 10000000, 0.5, 80),
            "[#############.................]  45%  4.50M/10.0M trials"
            "  9.00M/s  0:01 left");
  EXPECT_EQ(formatProgressLine(0, 10000000, 0, 80),
            "[..............................]   0%  0/10.0M trials  --/s  -- "
            "left");
  EXPECT_EQ(formatProgressLine(1, 7200, 2, 80).substr(32),
            "   0%  1/7.20k trials  0.500/s  3:59:58 left");
  // Narrow terminals lose the figures from the right, never wrap.
  EXPECT_EQ(formatProgressLine(5, 10, 1, 40),
            "[#######.......]  50%  5/10 trials  5/s");
  EXPECT_EQ(formatProgressLine(5, 10, 1, 20), "[######......]  50%");
  EXPECT_EQ(formatProgressLine(5, 10, 1, 16), "");
  for (int width : {1, 10, 25, 40, 60, 80, 200}) {
    EXPECT_LT(formatProgressLine(123456789, 1000000000, 3.5, width).size(),
              static_cast<std::size_t>(std::max(width, 1)));
  }
}

TEST(ProgressLineTest, ShownOnlyAfterTheDelayAndErasedAtTheEnd) {
  std::ostringstream late;
  ProgressLine waiting(late, 80, std::chrono::hours(1));
  waiting.trialsPlayed(5, 10);
  waiting.erase();
  EXPECT_EQ(late.str(), "");

  std::ostringstream terminal;
  ProgressLine shown(terminal, 30, std::chrono::steady_clock::duration::zero());
  shown.trialsPlayed(5, 10);
  std::string line = terminal.str();
  EXPECT_TRUE(line.starts_with("\r[")) << line;
  EXPECT_TRUE(line.ends_with("%\x1b[K")) << line;
  shown.erase();
  EXPECT_EQ(terminal.str(), line + "\r\x1b[K");
}

}  // namespace
}  // namespace dicelab
