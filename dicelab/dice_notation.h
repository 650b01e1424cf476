// A setting of the method as people write it and read it back: "4d6",
// "4d6e1", "4d6e1r", "5d10e-1", checked against the engine's limits.
// Nothing is corrected: a value outside a limit is refused with a message
// that names the limit. Every report, chart and message names a setting in
// this notation, so that what a user reads can be typed back.
#ifndef DICELAB_DICE_NOTATION_H_
#define DICELAB_DICE_NOTATION_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dice/engine_settings.h"

namespace dicelab {

// Why a correction rule that was asked for cannot act in a setting.
enum class IdleRule {
  kNone,               // it acts, or was not asked for
  kMoreDiceThanFaces,  // the first roll always holds a pair
  kNoMatching,         // negative extra dice: one roll, nothing to pair
};

// "NdF", then optionally "eE", then optionally "r": N, F and E plain decimal
// digits (leading zeros allowed), E with an optional "-"; "d", "e" and "r"
// in either case, nothing around them. Accepts N from 0 to dice::kMaxDice,
// F from dice::kMinFaces to dice::kMaxFaces and E up to F - 2 (a negative
// value means no extra dice and no matching).
//
// `extraOption` and `ruleOption` are --extra and --rule (empty and false
// when not given); giving the extra dice or the rule both ways is refused.
// The correction rule is kept only where the engine can apply it (no more
// dice than faces and no negative extra dice), as dicetrial asks for it
// only then; `*idle` (may be null) says why a rule asked for was dropped.
// On success fills `*settings`; on failure puts a one-line message, without
// a program name or a line end, in `*error`.
bool parseSetting(std::string_view text,
                  std::optional<std::int32_t> extraOption, bool ruleOption,
                  dice::EngineSettings* settings, IdleRule* idle,
                  std::string* error);

// Whether `text` is written as a setting (valid or not within the limits),
// or as a setting with a bonus ("4d6+1"), rather than as something else
// such as a folder's name.
bool looksLikeSetting(std::string_view text);

// The notation of a setting: "4d6", "4d6e1", "4d6e1r", "5d10e-1". The rule
// is written only where it acts. parseSetting reads it back to `settings`.
std::string settingName(const dice::EngineSettings& settings);

// Why the rule was not applied, in a few words of the user's language
// ("with more dice than faces the first roll always holds a pair"); empty
// for IdleRule::kNone.
std::string idleRuleText(IdleRule idle);

// "more_dice_than_faces", "no_matching"; null for IdleRule::kNone.
const char* idleRuleKey(IdleRule idle);

}  // namespace dicelab

#endif  // DICELAB_DICE_NOTATION_H_
