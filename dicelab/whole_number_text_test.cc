/*
 * Checks parseWholeNumber and parseSignedWholeNumber against tables of typed text, each row giving
 * the expected status and, on kOk, the expected value. Every row starts the output at 12345, so a
 * row that fails must leave that value untouched, which checks the rule that the value is stored
 * only on kOk. The tables cover separators, exponents, fractions that cancel out, the edges at
 * 2^64 - 1 and at the int64 range, and text outside the grammar.
 */
#include "dicelab/whole_number_text.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

// One unsigned case; `value` is compared only when `parse` is kOk, so the zero in failing rows is
// never read.
struct Row {
  const char* text;
  WholeNumberParse parse;
  std::uint64_t value;
};

TEST(WholeNumberTextTest, Rows) {
  // "0.0e99999" has a five-digit exponent, which would be kTooLarge on its own, but all-zero
  // digits give 0. "1.8446744073709551615e19" moves the point nineteen places to exactly
  // UINT64_MAX. "2e19" passes the 20-digit length check and then overflows in the digit loop. In
  // "0.001e2" the digits reduce to "1" with a scale of -1, so the result is kNotWhole.
  const Row rows[] = {
      {"0", WholeNumberParse::kOk, 0},
      {"1000000", WholeNumberParse::kOk, 1000000},
      {"1_000_000", WholeNumberParse::kOk, 1000000},
      {"1e6", WholeNumberParse::kOk, 1000000},
      {"1E+06", WholeNumberParse::kOk, 1000000},
      {"2.5e6", WholeNumberParse::kOk, 2500000},
      {"1.50e1", WholeNumberParse::kOk, 15},
      {"0.0e99999", WholeNumberParse::kOk, 0},
      {"007", WholeNumberParse::kOk, 7},
      {"18446744073709551615", WholeNumberParse::kOk, UINT64_MAX},
      {"18_446_744_073_709_551_615", WholeNumberParse::kOk, UINT64_MAX},
      {"18446744073709551616", WholeNumberParse::kTooLarge, 0},
      {"1.8446744073709551615e19", WholeNumberParse::kOk, UINT64_MAX},
      {"2e19", WholeNumberParse::kTooLarge, 0},
      {"1e99999", WholeNumberParse::kTooLarge, 0},
      {"1.5", WholeNumberParse::kNotWhole, 0},
      {"0.001e2", WholeNumberParse::kNotWhole, 0},
      {"", WholeNumberParse::kNotANumber, 0},
      {"-1", WholeNumberParse::kNotANumber, 0},
      {"+1", WholeNumberParse::kNotANumber, 0},
      {"1e-3", WholeNumberParse::kNotANumber, 0},
      {"1_", WholeNumberParse::kNotANumber, 0},
      {"_1", WholeNumberParse::kNotANumber, 0},
      {"1__0", WholeNumberParse::kNotANumber, 0},
      {"1.", WholeNumberParse::kNotANumber, 0},
      {".5", WholeNumberParse::kNotANumber, 0},
      {"1e", WholeNumberParse::kNotANumber, 0},
      {"1e6 ", WholeNumberParse::kNotANumber, 0},
      {"0x10", WholeNumberParse::kNotANumber, 0},
      {"1,000", WholeNumberParse::kNotANumber, 0},
  };
  for (const Row& row : rows) {
    std::uint64_t value = 12345;
    EXPECT_EQ(parseWholeNumber(row.text, &value), row.parse) << row.text;
    EXPECT_EQ(value, row.parse == WholeNumberParse::kOk ? row.value : 12345)
        << row.text;
  }
}

TEST(WholeNumberTextTest, SignedRows) {
  struct SignedRow {
    const char* text;
    WholeNumberParse parse;
    std::int64_t value;
  };
  // "-9223372036854775808" is the one magnitude above INT64_MAX that fits, through the extra 1
  // allowed after a minus. "-0" gives 0. "--1" fails because only one minus is stripped before the
  // unsigned grammar sees "-1".
  const SignedRow rows[] = {
      {"0", WholeNumberParse::kOk, 0},
      {"-0", WholeNumberParse::kOk, 0},
      {"-1", WholeNumberParse::kOk, -1},
      {"12", WholeNumberParse::kOk, 12},
      {"-1_000", WholeNumberParse::kOk, -1000},
      {"-2.5e3", WholeNumberParse::kOk, -2500},
      {"9223372036854775807", WholeNumberParse::kOk, INT64_MAX},
      {"9223372036854775808", WholeNumberParse::kTooLarge, 0},
      {"-9223372036854775808", WholeNumberParse::kOk, INT64_MIN},
      {"-9223372036854775809", WholeNumberParse::kTooLarge, 0},
      {"-99999999999999999999", WholeNumberParse::kTooLarge, 0},
      {"-1.5", WholeNumberParse::kNotWhole, 0},
      {"-", WholeNumberParse::kNotANumber, 0},
      {"--1", WholeNumberParse::kNotANumber, 0},
      {"+1", WholeNumberParse::kNotANumber, 0},
      {"1-", WholeNumberParse::kNotANumber, 0},
      {"-0x1", WholeNumberParse::kNotANumber, 0},
      {"", WholeNumberParse::kNotANumber, 0},
  };
  // The same check as in the unsigned table: on any status other than kOk the output must still
  // hold 12345.
  for (const SignedRow& row : rows) {
    std::int64_t value = 12345;
    EXPECT_EQ(parseSignedWholeNumber(row.text, &value), row.parse) << row.text;
    EXPECT_EQ(value, row.parse == WholeNumberParse::kOk ? row.value : 12345)
        << row.text;
  }
}

}  // namespace
}  // namespace dicelab
