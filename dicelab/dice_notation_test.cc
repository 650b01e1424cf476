#include "dicelab/dice_notation.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

struct Row {
  const char* text;
  std::int32_t extra;
  bool rule;
  // The setting as "NdF E rule", or the message.
  const char* expected;
};

std::string describe(const dice::EngineSettings& s) {
  return std::to_string(s.diceCount) + "d" + std::to_string(s.faces) + " " +
         std::to_string(s.extraDice) + (s.correctionRule ? " rule" : "");
}

TEST(DiceNotationTest, AcceptsTheLimitsAndNamesThemWhenRefusing) {
  const Row rows[] = {
      {"4d6", 1, false, "4d6 1"},
      {"10D10", 2, true, "10d10 2 rule"},
      {"0d2", 0, false, "0d2 0"},
      {"10000d100", 98, false, "10000d100 98"},
      {"04d06", 4, false, "4d6 4"},
      {"4d6", -1, false, "4d6 -1"},
      {"4d6", -1000, false, "4d6 -1000"},
      // The rule is kept only where it can change a trial.
      {"6d6", 0, true, "6d6 0 rule"},
      {"7d6", 0, true, "7d6 0"},
      {"4d6", -1, true, "4d6 -1"},
      {"10001d6", 0, false,
       "the number of dice must be from 0 to 10000, not 10001"},
      {"99999999999d6", 0, false,
       "the number of dice must be from 0 to 10000, not 99999999999"},
      {"4d1", 0, false, "the number of faces must be from 2 to 100, not 1"},
      {"4d101", 0, false, "the number of faces must be from 2 to 100, not 101"},
      {"4d6", 5, false,
       "--extra must be at most the faces less 2 (4 for d6), not 5"},
      {"4d2", 1, false,
       "--extra must be at most the faces less 2 (0 for d2), not 1"},
      {"4x6", 0, false, "'4x6' is not a setting of the form NdF, such as 4d6"},
      {"d6", 0, false, "'d6' is not a setting of the form NdF, such as 4d6"},
      {"4d", 0, false, "'4d' is not a setting of the form NdF, such as 4d6"},
      {"-4d6", 0, false, "'-4d6' is not a setting of the form NdF, such as 4d6"},
      {"4d6d6", 0, false,
       "'4d6d6' is not a setting of the form NdF, such as 4d6"},
      {" 4d6", 0, false, "' 4d6' is not a setting of the form NdF, such as 4d6"},
      {"", 0, false, "'' is not a setting of the form NdF, such as 4d6"},
  };
  for (const Row& row : rows) {
    dice::EngineSettings settings;
    std::string error;
    bool ok = parseSetting(row.text, row.extra, row.rule, &settings, &error);
    EXPECT_EQ(ok ? describe(settings) : error, row.expected) << row.text;
  }
}

}  // namespace
}  // namespace dicelab
