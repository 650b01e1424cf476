/*
 * Tests the forms parseValueRange accepts, its refusal of a sign where low is not negative, and
 * that each kind of bad text gets its own message and leaves the range untouched.
 */
#include "dicelab/value_range.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

TEST(ValueRangeTest, ReadsRangesAndSingleValues) {
  struct Row {
    const char* text;
    study::ValueRange range;
  };
  // "-1.0..2.5e1" splits at the dots after "-1.0", and both ends read as whole values, -1 and 25;
  // leading zeros, as in "007", are read too.
  const Row rows[] = {{"1..10", {1, 10}},   {"4", {4, 4}},
                      {"-1..3", {-1, 3}},   {"3..3", {3, 3}},
                      {"007..08", {7, 8}},  {"-1", {-1, -1}},
                      {"1e1..1_00", {10, 100}}, {"-1.0..2.5e1", {-1, 25}}};
  for (const Row& row : rows) {
    study::ValueRange range;
    std::string error;
    EXPECT_TRUE(parseValueRange(row.text, "--dice", -1, 100, &range, &error))
        << row.text << ": " << error;
    EXPECT_EQ(range, row.range) << row.text;
  }
}

// Where no value below 0 is allowed, a '-' is no number.
TEST(ValueRangeTest, NoSignWithoutNegativeValues) {
  study::ValueRange range;
  std::string error;
  // With low 0 no sign is allowed, so "-1" is no number and the whole-number message is given, not
  // the limits one.
  EXPECT_FALSE(parseValueRange("-1..3", "--dice", 0, 100, &range, &error));
  EXPECT_EQ(error,
            "--dice must be a whole number or a range A..B from 0 to 100, not "
            "'-1..3'");
}

TEST(ValueRangeTest, RefusesWithTheOptionAndTheLimits) {
  struct Row {
    const char* text;
    const char* error;
  };
  // The 20-digit values overflow std::int64_t and are clamped, so they fail the limits ("must
  // lie") rather than the reading. "0x10", "1.5" and "+1" are not read as whole numbers.
  const Row rows[] = {
      {"", "--dice must be a whole number or a range A..B from -1 to 100, not ''"},
      {"1..", "--dice must be a whole number or a range A..B from -1 to 100, not '1..'"},
      {"..4", "--dice must be a whole number or a range A..B from -1 to 100, not '..4'"},
      {"1...4", "--dice must be a whole number or a range A..B from -1 to 100, not '1...4'"},
      {"1-4", "--dice must be a whole number or a range A..B from -1 to 100, not '1-4'"},
      {"+1..4", "--dice must be a whole number or a range A..B from -1 to 100, not '+1..4'"},
      {"1 ..4", "--dice must be a whole number or a range A..B from -1 to 100, not '1 ..4'"},
      {"1.5", "--dice must be a whole number or a range A..B from -1 to 100, not '1.5'"},
      {"99999999999999999999", "--dice must lie from -1 to 100, not "
                               "'99999999999999999999'"},
      {"-99999999999999999999..0",
       "--dice must lie from -1 to 100, not '-99999999999999999999..0'"},
      {"0x10", "--dice must be a whole number or a range A..B from -1 to 100, "
               "not '0x10'"},
      {"0..101", "--dice must lie from -1 to 100, not '0..101'"},
      {"-2..3", "--dice must lie from -1 to 100, not '-2..3'"},
      {"5..2", "--dice runs from low to high: 2..5, not '5..2'"},
  };
  for (const Row& row : rows) {
    // 42..42 marks an untouched range: a refused text must leave the range as it was, even when
    // one end was read.
    study::ValueRange range{42, 42};
    std::string error;
    EXPECT_FALSE(parseValueRange(row.text, "--dice", -1, 100, &range, &error))
        << row.text;
    EXPECT_EQ(error, row.error);
    EXPECT_EQ(range, (study::ValueRange{42, 42})) << row.text;
  }
}

}  // namespace
}  // namespace dicelab
