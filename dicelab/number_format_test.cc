/*
 * Checks each formatter in number_format against rows of expected text. The tables cover rounding
 * that carries into the next power of ten, an estimate cut to its error's digits, and percentages
 * that must not round to a false 0 or 100. They also cover digit grouping, both from a chosen
 * locale and from the environment, and compact counts with suffixes. The grouping tests change the
 * process-wide grouping and put the default back before they finish.
 */
#include "dicelab/number_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <locale>
#include <string>
#include <utility>

namespace dicelab {
namespace {

TEST(NumberFormatTest, Significant) {
  struct Row {
    double value;
    int digits;
    const char* text;
  };
  // 9.96 to 2 digits rounds to 1.0e+01; the rounded value has exponent 1, so it gets 2 - 1 - 1 = 0
  // decimals and shows as "10". 0 gets one decimal, "0.0". 2.5e15 is at least 1e15, so it turns
  // scientific.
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
  // 0.00893 becomes "0.0089", whose exponent of -3 gives 4 decimals, so the value is "17.8342".
  // For 370 the decimals would be 1 - 2 = -1, below 0, so the value is rounded to a whole number,
  // "123457".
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

TEST(NumberFormatTest, PercentagesNeverRoundToAFalseZeroOrWhole) {
  struct Row {
    double probability;
    const char* text;
  };
  // 0.000004999 becomes 0.0004999%, which shows as "0.000" although it is not 0, so it says "<
  // 0.001%". 0.999995001 would show as "100.000", so it says "> 99.999%".
  for (Row row : {Row{0.12345678, "12.346%"}, Row{0.001, "0.100%"},
                  Row{0, "0.000%"}, Row{1, "100.000%"},
                  Row{0.00001, "0.001%"}, Row{0.000004999, "< 0.001%"},
                  Row{1e-300, "< 0.001%"}, Row{0.99999, "99.999%"},
                  Row{0.999995001, "> 99.999%"}}) {
    EXPECT_EQ(formatPercentage(row.probability), row.text) << row.probability;
  }
}

TEST(NumberFormatTest, GroupedWholeNumbers) {
  EXPECT_EQ(formatGrouped(0), "0");
  EXPECT_EQ(formatGrouped(999), "999");
  EXPECT_EQ(formatGrouped(1000), "1,000");
  EXPECT_EQ(formatGrouped(10000000), "10,000,000");
  EXPECT_EQ(formatGrouped(123456789), "123,456,789");
  EXPECT_EQ(formatGrouped(18446744073709551615u), "18,446,744,073,709,551,615");
  EXPECT_EQ(formatGrouped(-1234), "-1,234");
  EXPECT_EQ(formatGrouped(std::numeric_limits<std::int64_t>::min()),
            "-9,223,372,036,854,775,808");
}

// A locale whose numbers group as a row says.
class Numbers : public std::numpunct<char> {
 public:
  Numbers(char separator, std::string sizes)
      : separator_(separator), sizes_(std::move(sizes)) {}

 protected:
  char do_thousands_sep() const override { return separator_; }
  std::string do_grouping() const override { return sizes_; }

 private:
  char separator_;
  std::string sizes_;
};

TEST(NumberFormatTest, GroupingFollowsTheLocaleBesideOurDecimalPoint) {
  struct Row {
    char separator;
    const char* sizes;
    DigitGrouping grouping;  // as dicelab shows it
    const char* tenMillion;
  };
  // '\0' is below 0x20 and '\xe2' above 0x7e, so like '.' they become a space. Empty sizes group
  // nothing.
  const Row rows[] = {
      {',', "\3", {',', "\3"}, "10,000,000"},
      {',', "\3\2", {',', "\3\2"}, "1,00,00,000"},  // en_IN
      {'\'', "\3", {'\'', "\3"}, "10'000'000"},
      {' ', "\3", {' ', "\3"}, "10 000 000"},
      // Would read as a decimal beside our points: "10.000" is ten.
      {'.', "\3", {' ', "\3"}, "10 000 000"},
      // The first byte of a multibyte separator (U+202F).
      {'\xe2', "\3", {' ', "\3"}, "10 000 000"},
      {'\0', "\3", {' ', "\3"}, "10 000 000"},
      {',', "", {',', ""}, "10000000"},
  };
  for (const Row& row : rows) {
    const std::locale locale(std::locale::classic(),
                             new Numbers(row.separator, row.sizes));
    const DigitGrouping grouping = groupingOf(locale);
    EXPECT_EQ(grouping, row.grouping) << row.tenMillion;
    // useGrouping sets the grouping for the whole process, so formatGrouped reflects each row in
    // turn.
    useGrouping(grouping);
    EXPECT_EQ(formatGrouped(10000000), row.tenMillion);
  }
  // Puts back "," in threes so that the other tests in this process see the default grouping.
  useGrouping(DigitGrouping{});
}

TEST(NumberFormatTest, GroupingOfTheEnvironmentFallsBackOnThreesWithCommas) {
  struct Row {
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
  };
  // None of these has a grouping of its own to read; the machine may have
  // no locale generated but C.
  const Row rows[] = {
      {nullptr, nullptr, nullptr}, {"", "", ""},
      {"C", nullptr, nullptr},     {nullptr, "POSIX", nullptr},
      {nullptr, nullptr, "C.UTF-8"}, {nullptr, nullptr, "xx_NOWHERE.UTF-8"},
      {"C", "xx_NOWHERE.UTF-8", nullptr},
  };
  // A locale this system lacks makes the locale constructor throw, and the code then falls back to
  // the default. In the last row LC_ALL is "C" and comes first, so LC_NUMERIC is never read.
  for (const Row& row : rows) {
    EXPECT_EQ(groupingFromEnvironment(row.lcAll, row.lcNumeric, row.lang),
              DigitGrouping{})
        << (row.lcAll ? row.lcAll : "-") << " " << (row.lang ? row.lang : "-");
  }
}

TEST(NumberFormatTest, CompactCounts) {
  EXPECT_EQ(formatCompactCount(950), "950");
  EXPECT_EQ(formatCompactCount(12345), "12.3k");
  // 999999 is divided twice, reaching 0.999999 at the "M" step, and three significant digits round
  // that to "1.00". 1e15 takes five divisions and ends at "P".
  EXPECT_EQ(formatCompactCount(999999), "1.00M");
  EXPECT_EQ(formatCompactCount(4.5e6), "4.50M");
  EXPECT_EQ(formatCompactCount(1e15), "1.00P");
}

}  // namespace
}  // namespace dicelab
