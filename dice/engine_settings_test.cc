/*
 * Checks correctSettings row by row, comparing the corrections it reports and the settings it
 * leaves with each row's expectations. Also checks that tableCapacity grows only when extra dice
 * are on.
 */
#include "dice/engine_settings.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace dice {
namespace {

using R = SettingRule;

TEST(EngineSettingsTest, CorrectionsInOrderWithOldAndNewValues) {
  struct Row {
    std::int32_t faces, dice, extraDice;
    std::vector<SettingCorrection> corrections;
    std::int32_t faces2, dice2, extra2;
  };
  // The INT32_MIN row shows that the extra-dice limit uses the corrected faces: faces go from 0 to
  // 2, so INT32_MAX extra dice become 2 - 2 = 0.
  const Row rows[] = {
      {150, 4, 1, {{R::kFacesAboveMax, 150, 100}}, 100, 4, 1},
      {150,
       4,
       99,
       {{R::kFacesAboveMax, 150, 100}, {R::kExtraDiceAboveMax, 99, 98}},
       100,
       4,
       98},
      {101, 4, 0, {{R::kFacesAboveMax, 101, 100}}, 100, 4, 0},
      {100, 4, 98, {}, 100, 4, 98},
      {2, 4, 0, {}, 2, 4, 0},
      {1, 4, 0, {{R::kFacesBelowMin, 1, 2}}, 2, 4, 0},
      {-5, 4, 0, {{R::kFacesBelowMin, -5, 2}}, 2, 4, 0},
      {2, 4, 1, {{R::kExtraDiceAboveMax, 1, 0}}, 2, 4, 0},
      {6, 4, 5, {{R::kExtraDiceAboveMax, 5, 4}}, 6, 4, 4},
      {6, 4, 4, {}, 6, 4, 4},
      {6, 10000, 0, {}, 6, 10000, 0},
      {6, 10001, 0, {{R::kDiceAboveMax, 10001, 10000}}, 6, 10000, 0},
      {6, 4, -3, {}, 6, 4, -3},
      {6, 0, 0, {}, 6, 0, 0},
      {6, -4, 0, {{R::kDiceBelowZero, -4, 0}}, 6, 0, 0},
      {0,
       INT32_MIN,
       INT32_MAX,
       {{R::kFacesBelowMin, 0, 2},
        {R::kDiceBelowZero, INT32_MIN, 0},
        {R::kExtraDiceAboveMax, INT32_MAX, 0}},
       2,
       0,
       0},
      {200,
       INT32_MAX,
       150,
       {{R::kFacesAboveMax, 200, 100},
        {R::kDiceAboveMax, INT32_MAX, 10000},
        {R::kExtraDiceAboveMax, 150, 98}},
       100,
       10000,
       98},
  };
  for (const Row& row : rows) {
    // correctionRule is true on both sides, so the equality below also shows that correctSettings
    // leaves it alone.
    EngineSettings settings{row.faces, row.dice, row.extraDice, true};
    EXPECT_EQ(correctSettings(settings), row.corrections)
        << row.faces << "/" << row.dice;
    EXPECT_EQ(settings,
              (EngineSettings{row.faces2, row.dice2, row.extra2, true}));
  }
}

TEST(EngineSettingsTest, TableCapacityGrowsOnlyWithExtraDice) {
  // One extra die gives kCapacityPerDie x 4 = 20 slots, while zero or negative extra dice leave
  // the capacity at the dice count.
  EXPECT_EQ(tableCapacity({6, 4, 1, false}), 20);
  EXPECT_EQ(tableCapacity({100, 10000, 98, false}), 50000);
  EXPECT_EQ(tableCapacity({6, 4, 0, false}), 4);
  EXPECT_EQ(tableCapacity({6, 4, -1, false}), 4);
  // No dice give no slots even with extra dice on, since 5 x 0 = 0.
  EXPECT_EQ(tableCapacity({6, 0, 4, false}), 0);
}

}  // namespace
}  // namespace dice
