/*
 * Checks that resolveChartOptions turns a table of typed option texts into the range, mark, PNG
 * width and scale each row expects, and pins the exact wording of markText and failureText. Every
 * row must resolve without error; a failing row prints its range, mark and width through
 * SCOPED_TRACE.
 */
#include "dicelab/chart_request.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dicelab {
namespace {

// One case: the texts as typed, and what they should resolve to, with nullopt where the option is
// left out.
struct RequestRow {
  ChartOptionTexts texts;
  std::optional<chart::ResultRange> xRange;
  std::optional<std::int64_t> mark;
  int width;
  double scale;
};

TEST(ChartRequest, ReadsTheOptionsAsTyped) {
  // The first row keeps ChartOptionTexts' defaults, so width "800" and scale "1" apply. The others
  // show that "1_200" reads as 1200, "1e3" and "1e4" read as the whole numbers 1000 and 10000, and
  // a single "-3" gives the range -3..-3 with a mark inside it.
  const RequestRow rows[] = {
      {{}, std::nullopt, std::nullopt, 800, 1},
      {{"5..10", true, "7", "1_200", "1.5"}, chart::ResultRange{5, 10}, 7, 1200, 1.5},
      {{"-3", false, "-3", "100", "4"}, chart::ResultRange{-3, -3}, -3, 100, 4},
      {{"", false, "1e3", "1e4", "2"}, std::nullopt, 1000, 10000, 2},
  };
  for (const RequestRow& row : rows) {
    SCOPED_TRACE(row.texts.xRange + " " + row.texts.mark + " " + row.texts.width);
    ChartRequest request;
    std::string error;
    ASSERT_TRUE(resolveChartOptions(row.texts, &request, &error)) << error;
    EXPECT_EQ(request.look.logScale, row.texts.log);
    EXPECT_EQ(request.look.xRange.has_value(), row.xRange.has_value());
    if (row.xRange) {
      EXPECT_EQ(request.look.xRange->low, row.xRange->low);
      EXPECT_EQ(request.look.xRange->high, row.xRange->high);
    }
    EXPECT_EQ(request.mark, row.mark);
    EXPECT_EQ(request.look.mark.has_value(), row.mark.has_value());
    if (row.mark) {
      // look.mark holds the mark as a double and request.mark holds it as an integer; both must
      // carry the same value.
      EXPECT_EQ(*request.look.mark, static_cast<double>(*row.mark));
    }
    EXPECT_EQ(request.png.width, row.width);
    EXPECT_EQ(request.png.scale, row.scale);
  }
}

TEST(ChartRequest, TextsOfTheMarkAndOfTheFailures) {
  EXPECT_EQ(markText(12, 0.611898), "P(result \u2265 12) = 61.19%");
  EXPECT_EQ(markText(-3, 1), "P(result \u2265 -3) = 100%");
  EXPECT_EQ(markText(40, 0.00001234), "P(result \u2265 40) = 0.001234%");
  // kShownFailure is 0.001, so a rate equal to it prints nothing, while 0.0011 prints with four
  // significant digits as "0.1100%".
  EXPECT_EQ(failureText(0.001), "");  // at the threshold: left out
  EXPECT_EQ(failureText(0.0011), "P(fail) = 0.1100%");
  EXPECT_EQ(failureText(0.02555), "P(fail) = 2.555%");
  EXPECT_EQ(failureText(0.02555, true), "P(fail) \u2264 2.555%");
  EXPECT_EQ(failureText(0), "");
}

}  // namespace
}  // namespace dicelab
