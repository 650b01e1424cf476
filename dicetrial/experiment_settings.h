// The six answers of a dicetrial run, as the user entered them. The engine
// corrects its own copies; this record is what stat.dat stores.
#ifndef DICETRIAL_EXPERIMENT_SETTINGS_H_
#define DICETRIAL_EXPERIMENT_SETTINGS_H_

#include <cstdint>

namespace dicetrial {

struct ExperimentSettings {
  std::int32_t faces = 0;
  std::int32_t diceCount = 0;
  std::int32_t extraDice = 0;
  std::int32_t displayMode = 0;
  std::int32_t correctionRule = 0;  // stays 0 when its question is not asked
  double trialCount = 0;            // as entered, not truncated
};

// Whether the correction-rule question is asked after these answers. With
// more dice than faces the first roll always matches, so the rule could
// never apply; with negative extra dice nothing is matched.
inline bool asksCorrectionRule(std::int32_t faces, std::int32_t diceCount,
                               std::int32_t extraDice) {
  return diceCount <= faces && extraDice >= 0;
}

}  // namespace dicetrial

#endif  // DICETRIAL_EXPERIMENT_SETTINGS_H_
