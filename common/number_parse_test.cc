/*
 * Checks the two leading-number rules and truncateToInt against tables of input and expected
 * result. Each failure is reported with its input, and equality is exact, so the double rows also
 * check rounding to the nearest double.
 */
#include "common/number_parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace common {

namespace {

struct DoubleRow {
  std::string text;
  double value;
};

TEST(NumberParse, LeadingDouble) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  // 9007199254740993 lies halfway between the doubles 2^53 and 2^53 + 2 and rounds to the even
  // one, while a nonzero digit far after it must push the result up to 2^53 + 2.
  const std::vector<DoubleRow> rows = {
      {"6", 6},
      {"  -2.9", -2.9},
      {"3.7abc", 3.7},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1d3", 1000},
      {"1D-2", 0.01},
      {"1E+2x", 100},
      {"1e", 1},
      {"1e+x", 1},
      {"1.5d-", 1.5},
      {"+-3", 0},
      {"+7", 7},
      {"0x10", 0},
      {"1,5", 1},
      {"abc", 0},
      {".", 0},
      {"-.e1", 0},
      {"", 0},
      {"inf", 0},
      {"nan", 0},
      {"\t\n\v\f\r 8", 8},
      {"\x81@8", 0},
      {std::string{'4', '\0', '5'}, 4},
      {std::string{'\0', '5'}, 0},
      {"1e999", kInfinity},
      {"-1d999", -kInfinity},
      {"1e-999", 0},
      {"4.9406564584124654e-324", 4.9406564584124654e-324},
      {"0.1", 0.1},
      {"9007199254740993", 9007199254740992.0},
      {"9007199254740993.0000000000000000000001", 9007199254740994.0},
      {std::string(10000, '0') + "6", 6},
      {"0." + std::string(10000, '0') + "6e10001", 6},
      {"1" + std::string(400, '0') + "e-400", 1},
      {"1e00000000000000000000000000003", 1000},
  };
  for (const DoubleRow& row : rows) {
    EXPECT_EQ(parseLeadingDouble(row.text), row.value) << row.text;
  }
  // -0 and 0 compare equal, so only signbit shows that the sign is kept.
  EXPECT_TRUE(std::signbit(parseLeadingDouble("-0")));
}

struct IntRow {
  std::string text;
  std::int32_t value;
};

TEST(NumberParse, LeadingInt) {
  // 2147483648 is 2^31, which wraps to the 32-bit minimum, as does its negation;
  // 99999999999999999999 is 10^20 - 1, and 10^20 mod 2^32 = 1585 x 2^20 = 1661992960.
  const std::vector<IntRow> rows = {
      {"3", 3},
      {"2.9", 2},
      {"5x", 5},
      {"-4", -4},
      {"+7", 7},
      {" \t\r\n12", 12},
      {"abc", 0},
      {"", 0},
      {"-", 0},
      {"+-3", 0},
      {"1e3", 1},
      {"2147483647", 2147483647},
      {"2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"4294967297", 1},
      {"99999999999999999999", 1661992959},
      {std::string{'7', '\0', '7'}, 7},
  };
  for (const IntRow& row : rows) {
    EXPECT_EQ(parseLeadingInt(row.text), row.value) << row.text;
  }
}

struct TruncateRow {
  double value;
  std::int32_t result;
};

TEST(NumberParse, TruncateToInt) {
  const double kInfinity = std::numeric_limits<double>::infinity();
  // 3000000000 - 2^32 = -1294967296; 2^63 - 1024 keeps -1024 in its low bits; -2^63 is still in
  // range but its low bits are zero.
  const std::vector<TruncateRow> rows = {
      {2.9, 2},
      {-2.9, -2},
      {0.99, 0},
      {-0.0, 0},
      {2147483647.9, 2147483647},
      {2147483648.0, std::numeric_limits<std::int32_t>::min()},
      {4294967297.0, 1},
      {3000000000.0, -1294967296},
      {-3000000000.0, 1294967296},
      {-9223372036854775808.0, 0},
      {-9223372036854777856.0, 0},
      {9223372036854774784.0, -1024},
      {9223372036854775808.0, 0},
      {9223372036854775807.0 * 2, 0},
      {4294967296.0 * 5 + 7.5, 7},
      {kInfinity, 0},
      {-kInfinity, 0},
      {std::numeric_limits<double>::quiet_NaN(), 0},
  };
  for (const TruncateRow& row : rows) {
    EXPECT_EQ(truncateToInt(row.value), row.result) << row.value;
  }
}

}  // namespace

}  // namespace common
