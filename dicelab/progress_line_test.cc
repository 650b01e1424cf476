/*
 * Checks both formatters against exact text across widths. Also checks ProgressLine's timing:
 * silent before its delay, then one line with its escape codes, then the erase.
 */
#include "dicelab/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace dicelab {
namespace {

TEST(ProgressLineTest, TrialsLine) {
  EXPECT_EQ(formatProgressLine(4500000, 10000000, 4.5, 80),
            "[#############.................]  45%  4.50M/10.0M trials"
            "  1.00M/s  0:06 left");
  // At 0.5 s the rate is 9.00M/s and 0.61 s remain, rounded up to 0:01.
  EXPECT_EQ(formatProgressLine(4500000, 10000000, 0.5, 80),
            "[#############.................]  45%  4.50M/10.0M trials"
            "  9.00M/s  0:01 left");
  EXPECT_EQ(formatProgressLine(0, 10000000, 0, 80),
            "[..............................]   0%  0/10.0M trials  --/s  -- "
            "left");
  // One trial in 2 s is 0.5/s, so the 7199 trials left take 14398 s; substr(32) skips the
  // 30-column bar and its brackets.
  EXPECT_EQ(formatProgressLine(1, 7200, 2, 80).substr(32),
            "   0%  1/7.20k trials  0.500/s  3:59:58 left");
  // Narrow terminals lose the figures from the right, never wrap.
  EXPECT_EQ(formatProgressLine(5, 10, 1, 40),
            "[#######.......]  50%  5/10 trials  5/s");
  // Width 20 keeps only the percentage. Width 16 leaves 15 columns, fewer than the percentage's 5
  // plus the 12 a bar needs.
  EXPECT_EQ(formatProgressLine(5, 10, 1, 20), "[######......]  50%");
  EXPECT_EQ(formatProgressLine(5, 10, 1, 16), "");
  for (int width : {1, 10, 25, 40, 60, 80, 200}) {
    EXPECT_LT(formatProgressLine(123456789, 1000000000, 3.5, width).size(),
              static_cast<std::size_t>(std::max(width, 1)));
  }
}

TEST(ProgressLineTest, FractionLine) {
  // Room 39, minus 16 for the figures and 2 for the brackets, leaves a bar of 21, a quarter of it
  // filled: 5.
  EXPECT_EQ(formatFractionLine(0.25, "exact law", 40),
            "[#####................]  25%  exact law");
  EXPECT_EQ(formatFractionLine(1.0, "exact law", 80),
            "[##############################] 100%  exact law");
  // The label goes whole or not at all, measured in terminal columns.
  EXPECT_EQ(formatFractionLine(0.5, "厳密な分布", 40),
            "[##########..........]  50%  厳密な分布");
  // The label is 10 columns wide, 12 with its spaces: at 30 it fits with nothing to spare, and at
  // 25 it is dropped.
  EXPECT_EQ(formatFractionLine(0.5, "厳密な分布", 30),
            "[#####.....]  50%  厳密な分布");
  EXPECT_EQ(formatFractionLine(0.5, "厳密な分布", 25), "[########.........]  50%");
  EXPECT_EQ(formatFractionLine(0.5, "exact law", 16), "");
}

TEST(ProgressLineTest, ShownOnlyAfterTheDelayAndErasedAtTheEnd) {
  std::ostringstream late;
  ProgressLine waiting(late, 80, std::chrono::hours(1));
  waiting.trialsPlayed(5, 10);
  waiting.fractionDone(0.5, "exact law");
  waiting.erase();
  EXPECT_EQ(late.str(), "");

  std::ostringstream terminal;
  // At width 30 only the percentage fits, so the line ends in it and then the clearing code.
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
