#include "dice/engine_settings.h"

namespace dice {

std::int32_t tableCapacity(const EngineSettings& settings) {
  return settings.extraDice > 0 ? kCapacityPerDie * settings.diceCount
                                : settings.diceCount;
}

std::vector<SettingCorrection> correctSettings(EngineSettings& settings) {
  std::vector<SettingCorrection> corrections;
  auto correct = [&corrections](SettingRule rule, std::int32_t& value,
                                std::int32_t newValue) {
    corrections.push_back({rule, value, newValue});
    value = newValue;
  };
  if (settings.faces > kMaxFaces) {
    correct(SettingRule::kFacesAboveMax, settings.faces, kMaxFaces);
  }
  if (settings.faces < kMinFaces) {
    correct(SettingRule::kFacesBelowMin, settings.faces, kMinFaces);
  }
  if (settings.diceCount > kMaxDice) {
    correct(SettingRule::kDiceAboveMax, settings.diceCount, kMaxDice);
  }
  // A negative count would size a negative slot table.
  if (settings.diceCount < 0) {
    correct(SettingRule::kDiceBelowZero, settings.diceCount, 0);
  }
  if (settings.extraDice > settings.faces - 2) {
    correct(SettingRule::kExtraDiceAboveMax, settings.extraDice,
            settings.faces - 2);
  }
  return corrections;
}

bool correctionRuleApplies(std::int32_t diceCount, std::int32_t faces,
                           std::int32_t extraDice) {
  // With more dice than faces the first roll always holds a group, and
  // without matching there is nothing to correct.
  return diceCount <= faces && extraDice >= 0;
}

}  // namespace dice
