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
    if (result < 1000000000) result = result * 10 + (c - '0');
  }
  *value = result;
  return true;
}

}  // namespace

bool parseSetting(std::string_view diceAndFaces, std::int32_t extraDice,
                  bool correctionRule, dice::EngineSettings* settings,
                  std::string* error) {
  std::size_t d = diceAndFaces.find_first_of("dD");
  std::int64_t diceCount = 0;
  std::int64_t faces = 0;
  if (d == std::string_view::npos ||
      !readCount(diceAndFaces.substr(0, d), &diceCount) ||
      !readCount(diceAndFaces.substr(d + 1), &faces)) {
    *error = trFormat("'{}' is not a setting of the form NdF, such as 4d6",
                      diceAndFaces);
    return false;
  }
  if (diceCount > dice::kMaxDice) {
    *error = trFormat("the number of dice must be from 0 to {}, not {}",
                      dice::kMaxDice, diceAndFaces.substr(0, d));
    return false;
  }
  if (faces < dice::kMinFaces || faces > dice::kMaxFaces) {
    *error = trFormat("the number of faces must be from {} to {}, not {}",
                      dice::kMinFaces, dice::kMaxFaces,
                      diceAndFaces.substr(d + 1));
    return false;
  }
  if (extraDice > faces - 2) {
    *error = trFormat("--extra must be at most the faces less 2 ({} for d{}), "
                      "not {}",
                      faces - 2, faces, extraDice);
    return false;
  }
  settings->diceCount = static_cast<std::int32_t>(diceCount);
  settings->faces = static_cast<std::int32_t>(faces);
  settings->extraDice = extraDice;
  settings->correctionRule =
      correctionRule &&
      dice::correctionRuleApplies(settings->diceCount, settings->faces,
                                  settings->extraDice);
  return true;
}

std::string settingName(const dice::EngineSettings& settings) {
  std::string name = joinText({std::to_string(settings.diceCount), "d",
                               std::to_string(settings.faces)});
  if (settings.extraDice > 0) {
    name += " +" + std::to_string(settings.extraDice);
  } else if (settings.extraDice < 0) {
    name += " no matching";
  }
  if (settings.correctionRule) name += " rule";
  return name;
}

}  // namespace dicelab
