// How every report names its setting: the notation first, so that it can be
// typed back, then its meaning in words, and why a correction rule asked for
// was not applied.
#ifndef DICELAB_SETTING_TEXT_H_
#define DICELAB_SETTING_TEXT_H_

#include <nlohmann/json.hpp>
#include <string>

#include "dice/engine_settings.h"
#include "dicelab/dice_notation.h"

namespace dicelab {

// "4d6e1: 1 extra die per surviving group, correction rule off", in the
// user's language; "7d6: no extra dice, correction rule not applied: with
// more dice than faces ..." when the rule was asked for but cannot act.
std::string describeSetting(const dice::EngineSettings& settings,
                            IdleRule idle = IdleRule::kNone);

// {"name": "4d6e1", "dice", "faces", "extra", "rule"}, and
// "rule_not_applied" ("more_dice_than_faces", "no_matching") when the rule
// was asked for but cannot act.
nlohmann::ordered_json settingJson(const dice::EngineSettings& settings,
                                   IdleRule idle = IdleRule::kNone);

}  // namespace dicelab

#endif  // DICELAB_SETTING_TEXT_H_
