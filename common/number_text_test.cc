/*
 * Checks the number texts of number_text.h against tables of expected strings: each value in
 * general and fixed notation with the default 6 digits, a few other precisions, the append
 * functions chained onto one string, and appendFormatted over format strings with their arguments.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "common/ieee_double.h"

namespace common {

namespace {

struct NotationRow {
  double value;
  std::string general;
  std::string fixed;
};

// Reinterprets a 64-bit pattern as a double, so the not-a-number rows can set the sign and
// fraction bits exactly.
double bits(std::uint64_t pattern) { return std::bit_cast<double>(pattern); }

// The -0.0 row gives "0" while -0.0000001 gives "-0.000000": the sign goes only for a true zero,
// not for a value that rounds to zero. For 1.761795 the 6-digit result 1.76180 loses its trailing
// zero.
TEST(NumberText, GeneralAndFixedNotation) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  // Ties round twice. 999999.5 becomes 1000000, whose exponent 6 is not below the 6 digits, so it
  // is 1e+006. 123456789012345.625 becomes ...2345.63 in its 17-digit string, so the fixed text
  // ends .630000. 1152921504606846976 keeps 17 digits ending ...68470, and its last places print
  // as zeros. 0xFFF8000000000001 has the default not-a-number's sign and top fraction bit plus one
  // more, so it is -1.#QNAN, not -1.#IND.
  const std::vector<NotationRow> rows = {
      {0.0, "0", "0.000000"},
      {-0.0, "0", "0.000000"},
      {7, "7", "7.000000"},
      {-2.5, "-2.5", "-2.500000"},
      {56.0 / 3.0, "18.6667", "18.666667"},
      {0.0001, "0.0001", "0.000100"},
      {0.00001, "1e-005", "0.000010"},
      {0.000123456789, "0.000123457", "0.000123"},
      {-0.0000001, "-1e-007", "-0.000000"},
      {999999, "999999", "999999.000000"},
      {1000000, "1e+006", "1000000.000000"},
      {1234567, "1.23457e+006", "1234567.000000"},
      {1e15, "1e+015", "1000000000000000.000000"},
      {1e100, "1e+100", "1" + std::string(100, '0') + ".000000"},
      {-1e-10, "-1e-010", "-0.000000"},
      {0.0000006, "6e-007", "0.000001"},
      {std::numeric_limits<double>::denorm_min(), "4.94066e-324", "0.000000"},
      {std::numeric_limits<double>::max(), "1.79769e+308",
       "17976931348623157" + std::string(292, '0') + ".000000"},
      {-9007199254740991.0, "-9.0072e+015", "-9007199254740991.000000"},
      {9007199254740992.0, "9.0072e+015", "9007199254740992.000000"},
      {1152921504606846976.0, "1.15292e+018", "1152921504606847000.000000"},
      // Half-up ties, on the value and then on its 17-digit string.
      {0.0078125, "0.0078125", "0.007813"},
      {123456.5, "123457", "123456.500000"},
      {999999.5, "1e+006", "999999.500000"},
      {1000005, "1.00001e+006", "1000005.000000"},
      {123456789012345.625, "1.23457e+014", "123456789012345.630000"},
      {967.1071925, "967.107", "967.107193"},
      {1.761795, "1.7618", "1.761795"},
      {kInfinity, "1.#INF", "1.#INF00"},
      {-kInfinity, "-1.#INF", "-1.#INF00"},
      {defaultNan(), "-1.#IND", "-1.#IND00"},
      {bits(0x7FF8000000000000), "1.#QNAN", "1.#QNAN0"},
      {bits(0xFFF8000000000001), "-1.#QNAN", "-1.#QNAN0"},
      {bits(0x7FF0000000000001), "1.#SNAN", "1.#SNAN0"},
  };
  for (const NotationRow& row : rows) {
    EXPECT_EQ(formatGeneral(row.value), row.general) << row.general;
    EXPECT_EQ(formatFixed(row.value), row.fixed) << row.fixed;
  }
}

// At 17 digits 0.1 shows its whole digit string. 2.5 with 1 digit or 0 decimals rounds half-up to
// 3. Infinity with 2 decimals keeps "1.#I", and the next 'N' rounds the 'I' up to 'J'.
TEST(NumberText, OtherPrecisionsRoundTheSameDigitString) {
  EXPECT_EQ(formatGeneral(0.1, 17), "0.10000000000000001");
  EXPECT_EQ(formatGeneral(2.5, 1), "3");
  EXPECT_EQ(formatFixed(2.5, 0), "3");
  EXPECT_EQ(formatFixed(0.1, 17), "0.10000000000000001");
  // A word rounds like digits: 'N' counts as 5 or more.
  EXPECT_EQ(formatFixed(std::numeric_limits<double>::infinity(), 2), "1.#J");
}

TEST(NumberText, AppendsToExistingText) {
  std::string text = "x";
  appendGeneral(&text, 1e6);
  appendFixed(&text, -0.5);
  appendInt(&text, 0);
  appendInt(&text, -42);
  appendInt(&text, std::numeric_limits<std::int64_t>::min());
  // The pieces are 1e+006, -0.500000, 0, -42 and the int64 minimum, run together with no
  // separator; the minimum keeps its sign and every digit.
  EXPECT_EQ(text, "x1e+006-0.5000000-42-9223372036854775808");
}

struct FormattedRow {
  const char* format;
  std::vector<FormatArg> args;
  const char* text;
};

// A text longer than its width is written whole, as -1234567 in %6d or 1.00001e+006 in %8g. The
// last row has no conversion: "% s" and "%x" are copied as they stand, and "\n" stays a single
// byte.
TEST(NumberText, FormattedConversionsPadToTheirWidth) {
  const std::vector<FormattedRow> rows = {
      {"No.%8g", {1.0}, "No.       1"},
      {"%12g", {13.0}, "          13"},
      {"%6g|%6d", {4.0, std::int32_t{4}}, "     4|     4"},
      {"%6d", {std::int32_t{-1234567}}, "-1234567"},
      {"%12f", {56.0 / 3.0}, "   18.666667"},
      {"%12f|%10f", {defaultNan(), defaultNan()}, "   -1.#IND00| -1.#IND00"},
      {"%8f", {2.5}, "2.500000"},
      {"%-12g|", {26.0}, "26          |"},
      {"%8g", {1000005.0}, "1.00001e+006"},
      {"%g%f%d", {0.5, 0.5, std::int32_t{5}}, "0.50.5000005"},
      {"100% sure %x\n", {}, "100% sure %x\n"},
  };
  for (const FormattedRow& row : rows) {
    std::string text;
    appendFormatted(&text, row.format, row.args.data(), row.args.size());
    EXPECT_EQ(text, row.text) << row.format;
  }
}

}  // namespace

}  // namespace common
