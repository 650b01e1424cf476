/*
 * Writes and reads data.dat records and stat.dat, and converts between the settings as entered and
 * the engine's settings. writeStatFile puts out the settings line and then the four figures, and
 * readStatFile takes them back in that same order. parseStatSettings then splits the settings line
 * with the two take helpers, each of which consumes text from the front of its view only when it
 * succeeds.
 */
#include "dice/result_files.h"

#include <charconv>

#include "common/text_input.h"

namespace dice {

namespace {

// The labels of the settings line in code page 932 ("/追加:", "/修正:"):
// this library compiles as UTF-8, the file keeps the bytes it always had.
constexpr std::string_view kExtraDiceLabel = "/\x92\xC7\x89\xC1:";
constexpr std::string_view kRuleLabel = "/\x8F\x43\x90\xB3:";

// Takes a decimal int32 (optional '-') off the front of `text`.
bool takeInt(std::string_view* text, std::int32_t* value) {
  const char* first = text->data();
  const char* last = first + text->size();
  auto [end, error] = std::from_chars(first, last, *value);
  // A number too large for int32 gives result_out_of_range, so a line starting "99999999999D6" is
  // refused rather than clamped; on any failure `text` is left as it was.
  if (error != std::errc() || end == first) return false;
  text->remove_prefix(static_cast<std::size_t>(end - first));
  return true;
}

bool takeLabel(std::string_view* text, std::string_view label) {
  // Matches the bytes exactly, so a lower-case "d" or any other label text fails.
  if (!text->starts_with(label)) return false;
  text->remove_prefix(label.size());
  return true;
}

}  // namespace

EngineSettings engineSettingsOf(const StatSettings& settings) {
  // Only 1 turns the rule on; any other stored answer, such as 2 or -1, maps to false, so
  // statSettingsOf gives back 0 for it rather than the entered value.
  return {.faces = settings.faces,
          .diceCount = settings.diceCount,
          .extraDice = settings.extraDice,
          .correctionRule = settings.correctionRule == 1};
}

StatSettings statSettingsOf(const EngineSettings& settings) {
  // Positional, in StatSettings' member order (diceCount, faces, extraDice, correctionRule), which
  // puts faces and diceCount the other way round from the designated fields above.
  return {settings.diceCount, settings.faces, settings.extraDice,
          settings.correctionRule ? 1 : 0};
}

void writeResultRecord(common::OutputStream& dataFile, double result) {
  dataFile << result;
  dataFile.endLine();
}

bool readResultRecord(common::InputStream& dataFile, double* result) {
  return common::readDouble(dataFile, result);
}

void writeStatFile(common::OutputStream& statFile, const StatSettings& settings,
                   const RunningStats& resultStats) {
  statFile << settings.diceCount << "D" << settings.faces << kExtraDiceLabel
           << settings.extraDice << kRuleLabel << settings.correctionRule;
  statFile.endLine();
  // Set only after the settings line and left set, so the four figures print with six decimals,
  // e.g. a mean of 56/3 as 18.666667.
  statFile.setFixedNotation();
  for (double value : {resultStats.getCount(), resultStats.getMean(),
                       resultStats.getMaximum(), resultStats.getMinimum()}) {
    statFile << value;
    statFile.endLine();
  }
}

StatFileContents readStatFile(common::InputStream& statFile) {
  StatFileContents contents;
  // The settings line holds no whitespace, so it is one token however long.
  common::Token settingsText;
  // An empty or whitespace-only file returns contents with every field empty.
  if (!common::readToken(statFile, &settingsText)) return contents;
  contents.settingsText = std::move(settingsText);
  // The mean stands before the extremes.
  for (std::optional<double>* field : {&contents.count, &contents.mean,
                                       &contents.maximum, &contents.minimum}) {
    double value = 0.0;
    if (!common::readDouble(statFile, &value)) break;
    *field = value;
  }
  return contents;
}

std::optional<StatSettings> parseStatSettings(std::string_view text) {
  StatSettings settings;
  // The && chain stops at the first failing step; the final text.empty() refuses trailing bytes
  // such as "0x".
  if (takeInt(&text, &settings.diceCount) && takeLabel(&text, "D") &&
      takeInt(&text, &settings.faces) && takeLabel(&text, kExtraDiceLabel) &&
      takeInt(&text, &settings.extraDice) && takeLabel(&text, kRuleLabel) &&
      takeInt(&text, &settings.correctionRule) && text.empty()) {
    return settings;
  }
  return std::nullopt;
}

}  // namespace dice
