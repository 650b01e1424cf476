// The settings of the trial engine and the rules that bring out-of-range
// settings back within its limits.
#ifndef DICE_ENGINE_SETTINGS_H_
#define DICE_ENGINE_SETTINGS_H_

#include <cstdint>
#include <vector>

namespace dice {

inline constexpr std::int32_t kMinFaces = 2;
inline constexpr std::int32_t kMaxFaces = 100;
inline constexpr std::int32_t kMaxDice = 10000;
// Slots per starting die when extra dice are added: the most the table holds.
inline constexpr std::int32_t kCapacityPerDie = 5;

struct EngineSettings {
  std::int32_t faces = 6;
  std::int32_t diceCount = 1;
  // Dice added to every surviving group; negative: no matching, one roll.
  std::int32_t extraDice = 0;
  // On the first pass, a roll with no pair turns the second lowest face into
  // the lowest, so that the trial goes on.
  bool correctionRule = false;

  friend bool operator==(const EngineSettings&,
                         const EngineSettings&) = default;
};

// The slots of the engine's table: kCapacityPerDie * diceCount when extra
// dice are added, else diceCount. REQUIRES: settings within the limits.
std::int32_t tableCapacity(const EngineSettings& settings);

// The correction rules, in the order they are applied.
enum class SettingRule {
  kFacesAboveMax,      // faces above kMaxFaces become kMaxFaces
  kFacesBelowMin,      // faces below kMinFaces become kMinFaces
  kDiceAboveMax,       // more than kMaxDice dice become kMaxDice
  kDiceBelowZero,      // a negative dice count becomes 0
  kExtraDiceAboveMax,  // extra dice above faces - 2 become faces - 2
};

// Whether the correction rule can change a trial of this setting.
bool correctionRuleApplies(std::int32_t diceCount, std::int32_t faces,
                           std::int32_t extraDice);

struct SettingCorrection {
  SettingRule rule;
  std::int32_t oldValue;
  std::int32_t newValue;

  friend bool operator==(const SettingCorrection&,
                         const SettingCorrection&) = default;
};

// Brings `settings` within the engine's limits and returns the corrections
// made, in the order of SettingRule. The extra-dice limit uses the corrected
// faces. Negative extra dice are a setting of their own and stay.
std::vector<SettingCorrection> correctSettings(EngineSettings& settings);

}  // namespace dice

#endif  // DICE_ENGINE_SETTINGS_H_
