// data.dat and stat.dat, the results a run of trials leaves for dicefreq:
// their one writer and their one reader.
//
// data.dat: one record per valid trial, the result in fixed notation and a
// line end, written as the trial happens so that every record on disk is
// complete. stat.dat: five lines after the last trial: the settings line
// (diceCount "D" faces "/追加:" extraDice "/修正:" correctionRule, as
// entered, in code page 932), then the count, mean, maximum and minimum of
// the results in fixed notation.
#ifndef DICE_RESULT_FILES_H_
#define DICE_RESULT_FILES_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/input_stream.h"
#include "common/output_stream.h"
#include "common/text_input.h"
#include "dice/engine_settings.h"
#include "dice/running_stats.h"

namespace dice {

// The settings of a run as the user entered them, before any correction.
struct StatSettings {
  std::int32_t diceCount = 0;
  std::int32_t faces = 0;
  std::int32_t extraDice = 0;
  std::int32_t correctionRule = 0;

  friend bool operator==(const StatSettings&, const StatSettings&) = default;
};

// The engine settings a settings line stands for, before the engine corrects
// what it cannot play (correctSettings): the rule is on for 1 only, as
// dicetrial turns it on.
EngineSettings engineSettingsOf(const StatSettings& settings);
// The settings line of a run played with `settings`.
StatSettings statSettingsOf(const EngineSettings& settings);

// Writes one data.dat record. REQUIRES: `dataFile` is in fixed notation.
void writeResultRecord(common::OutputStream& dataFile, double result);
// Reads the next data.dat record as readDouble does; false, as readDouble,
// when there is none.
bool readResultRecord(common::InputStream& dataFile, double* result);

// Writes the five lines of stat.dat and leaves `statFile` in fixed notation.
void writeStatFile(common::OutputStream& statFile, const StatSettings& settings,
                   const RunningStats& resultStats);

// What a stat.dat holds, read in order (the settings line as one token, kept
// in bounded memory however long, then four numbers as readDouble takes
// them). Reading stops at the first field that cannot be read: it and every
// later field are empty. The stat.dat of a run without a valid trial stores
// its mean as "-1.#IND00": that reads as -1 and leaves the maximum and the
// minimum empty.
struct StatFileContents {
  std::optional<common::Token> settingsText;
  std::optional<double> count;
  std::optional<double> mean;
  std::optional<double> maximum;
  std::optional<double> minimum;

  bool complete() const { return minimum.has_value(); }
};
StatFileContents readStatFile(common::InputStream& statFile);

// The fields of a settings line written by writeStatFile; empty for any other
// text.
std::optional<StatSettings> parseStatSettings(std::string_view text);

}  // namespace dice

#endif  // DICE_RESULT_FILES_H_
