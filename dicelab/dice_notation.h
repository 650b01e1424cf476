// A setting of the method as people write it: "4d6", "10D10", with the
// extra dice and the correction rule from their own options, checked against
// the engine's limits. Nothing is corrected: a value outside a limit is
// refused with a message that names the limit.
#ifndef DICELAB_DICE_NOTATION_H_
#define DICELAB_DICE_NOTATION_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "dice/engine_settings.h"

namespace dicelab {

// "NdF" or "NDF": N and F plain decimal digits (leading zeros allowed),
// nothing around them. Accepts N from 0 to dice::kMaxDice, F from
// dice::kMinFaces to dice::kMaxFaces, and `extraDice` up to F - 2 (a negative
// value means no extra dice and no matching). The correction rule is kept
// only where the engine can apply it (no more dice than faces and no
// negative extra dice), as dicetrial asks for it only then.
// On success fills `*settings`; on failure puts a one-line message, without
// a program name or a line end, in `*error`.
bool parseSetting(std::string_view diceAndFaces, std::int32_t extraDice,
                  bool correctionRule, dice::EngineSettings* settings,
                  std::string* error);

// "4d6", "4d6 +1", "4d6 +1 rule", "4d6 no matching": the short name of a setting in reports.
std::string settingName(const dice::EngineSettings& settings);

}  // namespace dicelab

#endif  // DICELAB_DICE_NOTATION_H_
