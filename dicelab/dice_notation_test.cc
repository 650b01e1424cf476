/*
 * Table tests of the notation. The first test runs parseSetting on each row's text, --extra and
 * --rule, and compares either a short description of the parsed setting and its idle key, or the
 * exact error message, with the expected string. The second test writes settings with settingName
 * and checks that parseSetting reads each name back to an equal setting.
 */
#include "dicelab/dice_notation.h"

#include <gtest/gtest.h>

namespace dicelab {
namespace {

// One case: the text as typed, the --extra and --rule values that go with it, and the single
// expected string, whether success or failure.
struct Row {
  const char* text;
  std::optional<std::int32_t> extra;  // --extra
  bool rule;                          // --rule
  // The setting as "NdF E rule" and why a rule asked for is idle, or the
  // message.
  const char* expected;
};

// Puts a parsed setting into the same string form as an error message, so one column of expected
// strings covers both outcomes: "7d6 0 more_dice_than_faces".
std::string describe(const dice::EngineSettings& s, IdleRule idle) {
  std::string text = std::to_string(s.diceCount) + "d" +
                     std::to_string(s.faces) + " " +
                     std::to_string(s.extraDice) +
                     (s.correctionRule ? " rule" : "");
  if (const char* key = idleRuleKey(idle)) text += std::string(" ") + key;
  return text;
}

TEST(DiceNotationTest, AcceptsTheLimitsAndNamesThemWhenRefusing) {
  const std::optional<std::int32_t> none;
  // The rows cover both limits of each part, leading zeros ("04d06"), mixed case, every
  // combination of notation and option, numbers too large to fit in 32 bits ("99999999999d6",
  // "4d6e-99999999999"), and malformed texts such as a leading space or the empty string.
  const Row rows[] = {
      {"4d6", 1, false, "4d6 1"},
      {"10D10", 2, true, "10d10 2 rule"},
      {"0d2", 0, false, "0d2 0"},
      {"10000d100", 98, false, "10000d100 98"},
      {"04d06", 4, false, "4d6 4"},
      {"4d6", -1, false, "4d6 -1"},
      {"4d6", -1000, false, "4d6 -1000"},
      {"4d6", none, false, "4d6 0"},
      // The notation's own extra dice and rule.
      {"4d6e1", none, false, "4d6 1"},
      {"4d6e1r", none, false, "4d6 1 rule"},
      {"4D6E1R", none, false, "4d6 1 rule"},
      {"4d6r", none, false, "4d6 0 rule"},
      {"5d10e-1", none, false, "5d10 -1"},
      {"4d6e04", none, false, "4d6 4"},
      {"4d6e1", none, true, "4d6 1 rule"},
      {"4d6r", 2, false, "4d6 2 rule"},
      // The rule is kept only where it can change a trial, and why not said.
      {"6d6", 0, true, "6d6 0 rule"},
      {"7d6", 0, true, "7d6 0 more_dice_than_faces"},
      {"7d6r", none, false, "7d6 0 more_dice_than_faces"},
      {"4d6", -1, true, "4d6 -1 no_matching"},
      {"5d10e-1r", none, false, "5d10 -1 no_matching"},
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
      {"4d6e5", none, false,
       "the extra dice must be at most the faces less 2 (4 for d6), not 5"},
      {"4d6e-99999999999", none, false,
       "the extra dice must be from -2147483648 to the faces less 2, not "
       "-99999999999"},
      // Both forms for one part of a setting.
      {"4d6e1", 1, false, "'4d6e1' gives the extra dice already: leave out --extra"},
      {"4d6e0", 0, false, "'4d6e0' gives the extra dice already: leave out --extra"},
      {"4d6r", none, true, "'4d6r' gives the correction rule already: leave out --rule"},
      // A bonus is not extra dice.
      {"4d6+1", none, false,
       "'4d6+1' is not a setting: a bonus is no part of the method; extra "
       "dice per surviving group are written 4d6e1"},
      {"4d6 + 2", none, false,
       "'4d6 + 2' is not a setting: a bonus is no part of the method; extra "
       "dice per surviving group are written 4d6e2"},
      {"4x6", 0, false,
       "'4x6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"d6", 0, false,
       "'d6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d", 0, false,
       "'4d' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"-4d6", 0, false,
       "'-4d6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d6d6", 0, false,
       "'4d6d6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d6e", 0, false,
       "'4d6e' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d6e1rr", 0, false,
       "'4d6e1rr' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d6re1", 0, false,
       "'4d6re1' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"4d6e+1", 0, false,
       "'4d6e+1' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {" 4d6", 0, false,
       "' 4d6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {"", 0, false,
       "'' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
  };
  for (const Row& row : rows) {
    dice::EngineSettings settings;
    IdleRule idle = IdleRule::kNone;
    std::string error;
    bool ok = parseSetting(row.text, row.extra, row.rule, &settings, &idle,
                           &error);
    // The row's text goes into the failure output, so a failing case can be identified among the
    // many rows.
    EXPECT_EQ(ok ? describe(settings, idle) : error, row.expected) << row.text;
  }
}

// What a report prints can be typed back: the name reads back to the same
// setting, and the rule is written only where it acts.
TEST(DiceNotationTest, TheNameReadsBackToTheSameSetting) {
  // Each name is the notation settingName is expected to produce. Only "4d6e1r" sets the rule, and
  // 4d6 with one extra die is a setting where the rule acts.
  const std::pair<dice::EngineSettings, const char*> rows[] = {
      {{.faces = 6, .diceCount = 4, .extraDice = 0}, "4d6"},
      {{.faces = 6, .diceCount = 4, .extraDice = 1}, "4d6e1"},
      {{.faces = 6, .diceCount = 4, .extraDice = 1, .correctionRule = true},
       "4d6e1r"},
      {{.faces = 10, .diceCount = 5, .extraDice = -1}, "5d10e-1"},
      {{.faces = 100, .diceCount = 0, .extraDice = 98}, "0d100e98"},
  };
  for (const auto& [settings, name] : rows) {
    EXPECT_EQ(settingName(settings), name);
    dice::EngineSettings read;
    std::string error;
    // ASSERT stops the test here, so a name that fails to parse never goes on to compare an
    // unfilled setting.
    ASSERT_TRUE(parseSetting(name, std::nullopt, false, &read, nullptr, &error))
        << error;
    // Comparing whole settings also checks that correctionRule reads back the same, not only the
    // three numbers.
    EXPECT_EQ(read, settings) << name;
  }
}

}  // namespace
}  // namespace dicelab
