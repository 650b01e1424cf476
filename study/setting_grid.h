// The settings of a grid of dice and extra dice for one number of faces, as
// sweep tabulates them and find ranks them.
#ifndef STUDY_SETTING_GRID_H_
#define STUDY_SETTING_GRID_H_

#include <cstdint>
#include <vector>

#include "dice/engine_settings.h"
#include "study/value_range.h"

namespace study {

// Which of the correction rule's two ways the grid takes.
enum class RuleChoice {
  kOff,   // none
  kOn,    // every setting where the rule can act
  kBoth,  // without, and with wherever the rule can act
};

// Dice ascending, then extra dice ascending, then without the rule before
// with it, so that the two ways of one setting read side by side. A setting
// where the rule cannot act appears once, without it.
std::vector<dice::EngineSettings> gridSettings(std::int32_t faces,
                                               ValueRange dice,
                                               ValueRange extra,
                                               RuleChoice rule);

// Told how the work on a grid's settings goes, from the thread that asked
// for it.
class GridObserver {
 public:
  virtual ~GridObserver() = default;
  // The fraction of the settings judged (exact or simulated, and the cost).
  virtual void judged(double fraction) = 0;
  // Once, when every setting is judged: the seconds the work should take.
  virtual void planned(double seconds) = 0;
  // The fraction of the work done, by the estimated costs.
  virtual void computed(double fraction) = 0;
};

}  // namespace study

#endif  // STUDY_SETTING_GRID_H_
