/*
 * Turns the written form of a setting ("4d6", "4d6e1r", "5d10e-1") into engine settings and back.
 * splitNotation cuts the text at its first "d" or "D", strips one trailing "r" or "R", then splits
 * the rest at its first "e" or "E", checking only that digits stand where digits belong.
 * parseSetting then applies the engine's limits, merges --extra and --rule, and keeps the rule
 * only where it can act. bonusHint is tried only after splitting fails, to explain a written bonus
 * such as "4d6+1". settingName writes the same notation, so what a report prints can be passed
 * back to parseSetting.
 */
#include "dicelab/dice_notation.h"

#include <cstddef>

#include "dicelab/text_join.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// Reads the digits of `text`; false when there are none or another
// character stands among them. Values past 10^9 stay above every limit.
bool readCount(std::string_view text, std::int64_t* value) {
  if (text.empty()) return false;
  std::int64_t result = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    // Digits past the cap are still checked but no longer added, so the value cannot overflow:
    // "99999999999" stops growing at 9999999999, which is still above every limit and fits easily
    // in 64 bits.
    if (result < 1000000000) result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

// As readCount, with an optional leading "-".
bool readSignedCount(std::string_view text, std::int64_t* value) {
  // A lone "-" leaves an empty text, and "--5" or "+1" leave a non-digit, so readCount refuses all
  // three; this is why "4d6e+1" is not a setting.
  bool negative = text.starts_with('-');
  if (!readCount(negative ? text.substr(1) : text, value)) return false;
  if (negative) *value = -*value;
  return true;
}

bool isOneOf(char c, const char* pair) { return c == pair[0] || c == pair[1]; }

// The parts of "NdF[eE][r]" as written, before any limit is checked.
struct Written {
  std::string_view dice;
  std::string_view faces;
  std::optional<std::int64_t> extra;
  std::string_view extraText;
  bool rule = false;
};

bool splitNotation(std::string_view text, Written* written) {
  std::size_t d = text.find_first_of("dD");
  if (d == std::string_view::npos) return false;
  written->dice = text.substr(0, d);
  std::string_view rest = text.substr(d + 1);
  // The "r" is taken off before the split at "e", so it is only accepted last: in "4d6re1" the
  // last character is "1", and the faces become "6r", which readCount refuses.
  if (!rest.empty() && isOneOf(rest.back(), "rR")) {
    written->rule = true;
    rest.remove_suffix(1);
  }
  // Only the first "e" splits, so a second "e" or a "d" lands in a part that must be all digits:
  // "4d6d6" leaves faces "6d6" and fails.
  std::size_t e = rest.find_first_of("eE");
  written->faces = rest.substr(0, e);
  if (e != std::string_view::npos) {
    written->extraText = rest.substr(e + 1);
    std::int64_t extra = 0;
    if (!readSignedCount(written->extraText, &extra)) return false;
    written->extra = extra;
  }
  // Dice and faces are only checked for digits here; parseSetting reads their values again and
  // applies the limits.
  std::int64_t ignored = 0;
  return readCount(written->dice, &ignored) &&
         readCount(written->faces, &ignored);
}

// "4d6+1" and "4d6 + 1" read as a bonus to a designer: the extra dice are
// written 4d6e1.
std::string bonusHint(std::string_view text) {
  std::size_t plus = text.find('+');
  if (plus == std::string_view::npos) return {};
  auto trim = [](std::string_view part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    return part;
  };
  std::string_view before = trim(text.substr(0, plus));
  std::string_view after = trim(text.substr(plus + 1));
  Written written;
  std::int64_t extra = 0;
  // A hint is given only when the text before "+" is a plain NdF with no "e" or "r" and the text
  // after it is digits. Spaces around "+" are trimmed, so "4d6 + 2" suggests 4d6e2, while
  // "4d6e1+1" gets the general message.
  if (!splitNotation(before, &written) || written.extra || written.rule ||
      !readCount(after, &extra)) {
    return {};
  }
  return trFormat(
      "'{}' is not a setting: a bonus is no part of the method; extra dice "
      "per surviving group are written {}e{}",
      text, before, after);
}

}  // namespace

bool parseSetting(std::string_view text,
                  std::optional<std::int32_t> extraOption, bool ruleOption,
                  dice::EngineSettings* settings, IdleRule* idle,
                  std::string* error) {
  Written written;
  if (!splitNotation(text, &written)) {
    std::string hint = bonusHint(text);
    *error = !hint.empty()
                 ? hint
                 : trFormat("'{}' is not a setting such as 4d6, 4d6e1 or "
                            "4d6e1r",
                            text);
    return false;
  }
  std::int64_t diceCount = 0;
  std::int64_t faces = 0;
  // The results are not checked because splitNotation has already confirmed that both parts are
  // digits.
  readCount(written.dice, &diceCount);
  readCount(written.faces, &faces);
  // written.extra is set whenever an "e" part was written, even "e0", so "4d6e0" together with
  // --extra 0 is still refused.
  if (written.extra && extraOption) {
    *error = trFormat("'{}' gives the extra dice already: leave out --extra",
                      text);
    return false;
  }
  if (written.rule && ruleOption) {
    *error = trFormat("'{}' gives the correction rule already: leave out "
                      "--rule",
                      text);
    return false;
  }
  // No lower bound is needed because readCount yields only non-negative values.
  if (diceCount > dice::kMaxDice) {
    *error = trFormat("the number of dice must be from 0 to {}, not {}",
                      dice::kMaxDice, written.dice);
    return false;
  }
  if (faces < dice::kMinFaces || faces > dice::kMaxFaces) {
    *error = trFormat("the number of faces must be from {} to {}, not {}",
                      dice::kMinFaces, dice::kMaxFaces, written.faces);
    return false;
  }
  std::int64_t extra = written.extra ? *written.extra : extraOption.value_or(0);
  // For d6 the extra dice can be at most 4, and for d2 at most 0. The message repeats the written
  // text for the notation and the number for --extra.
  if (extra > faces - 2) {
    *error = written.extra
                 ? trFormat("the extra dice must be at most the faces less 2 "
                            "({} for d{}), not {}",
                            faces - 2, faces, written.extraText)
                 : trFormat("--extra must be at most the faces less 2 ({} "
                            "for d{}), not {}",
                            faces - 2, faces, extra);
    return false;
  }
  // --extra arrives as a 32-bit value, so only a notation such as "4d6e-99999999999" can reach
  // this branch; its message quotes the text as written.
  if (extra < INT32_MIN) {
    *error = trFormat("the extra dice must be from {} to the faces less 2, "
                      "not {}",
                      INT32_MIN, written.extraText);
    return false;
  }
  settings->diceCount = static_cast<std::int32_t>(diceCount);
  settings->faces = static_cast<std::int32_t>(faces);
  settings->extraDice = static_cast<std::int32_t>(extra);
  const bool asked = written.rule || ruleOption;
  settings->correctionRule =
      asked && dice::correctionRuleApplies(settings->diceCount, settings->faces,
                                           settings->extraDice);
  if (idle != nullptr) {
    *idle = !asked || settings->correctionRule ? IdleRule::kNone
            : settings->extraDice < 0          ? IdleRule::kNoMatching
                                               : IdleRule::kMoreDiceThanFaces;
  }
  return true;
}

bool looksLikeSetting(std::string_view text) {
  Written written;
  // Values outside the limits still count, so "99999d6" looks like a setting even though
  // parseSetting refuses it.
  return splitNotation(text, &written) || !bonusHint(text).empty();
}

std::string settingName(const dice::EngineSettings& settings) {
  std::string name = joinText({std::to_string(settings.diceCount), "d",
                               std::to_string(settings.faces)});
  // A zero extra is left out, and a negative one keeps the minus sign from to_string: "5d10e-1".
  if (settings.extraDice != 0) {
    // Two appends, not "e" + text, which GCC 12 at -O3 warns about
    // (-Wrestrict) although it is sound.
    name += 'e';
    name += std::to_string(settings.extraDice);
  }
  // correctionRule is true only where parseSetting kept the rule, so a name never shows an "r"
  // that does not act.
  if (settings.correctionRule) name += "r";
  return name;
}

std::string idleRuleText(IdleRule idle) {
  switch (idle) {
    case IdleRule::kMoreDiceThanFaces:
      return tr("with more dice than faces the first roll always holds a "
                "pair");
    case IdleRule::kNoMatching:
      return tr("with negative extra dice there is one roll and no matching");
    case IdleRule::kNone:
      break;
  }
  return {};
}

const char* idleRuleKey(IdleRule idle) {
  switch (idle) {
    case IdleRule::kMoreDiceThanFaces:
      return "more_dice_than_faces";
    case IdleRule::kNoMatching:
      return "no_matching";
    case IdleRule::kNone:
      break;
  }
  // Callers can test the result directly as a condition, as the test's describe does.
  return nullptr;
}

}  // namespace dicelab
