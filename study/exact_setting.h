// The exact library's view of an engine setting played under a face law.
#ifndef STUDY_EXACT_SETTING_H_
#define STUDY_EXACT_SETTING_H_

#include "dice/engine_settings.h"
#include "exact/exact_law.h"
#include "study/face_law.h"

namespace study {

inline exact::Setting exactSetting(const dice::EngineSettings& settings,
                                   FaceLaw law) {
  return exact::Setting{.faces = settings.faces,
                        .dice = settings.diceCount,
                        .extra = settings.extraDice,
                        .rule = settings.correctionRule,
                        .law = law == FaceLaw::kEngine ? exact::FaceLaw::kEngine
                                                   : exact::FaceLaw::kFair};
}

}  // namespace study

#endif  // STUDY_EXACT_SETTING_H_
