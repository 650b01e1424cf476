/*
 * Lists the engine settings of one face count's grid over two inclusive ranges, with dice in the
 * outer loop and extra dice in the inner one.
 */
#include "study/setting_grid.h"

#include "dice/engine_settings.h"

namespace study {

std::vector<dice::EngineSettings> gridSettings(std::int32_t faces,
                                               ValueRange dice,
                                               ValueRange extra,
                                               RuleChoice rule) {
  std::vector<dice::EngineSettings> grid;
  for (std::int32_t n = dice.first; n <= dice.last; ++n) {
    for (std::int32_t e = extra.first; e <= extra.last; ++e) {
      const bool acts = dice::correctionRuleApplies(n, faces, e);
      // Under kOn, a setting where the rule cannot act still appears once, without it, so no cell
      // drops out. Under kOff, the next test never passes.
      if (rule != RuleChoice::kOn || !acts) grid.push_back({faces, n, e, false});
      if (rule != RuleChoice::kOff && acts) grid.push_back({faces, n, e, true});
    }
  }
  return grid;
}

}  // namespace study
