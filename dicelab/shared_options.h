// The options that several subcommands share, declared once so that they
// read and check alike everywhere: the setting (NdF, --extra, --rule), the
// law, the output format and counts such as --trials.
#ifndef DICELAB_SHARED_OPTIONS_H_
#define DICELAB_SHARED_OPTIONS_H_

#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "dice/engine_settings.h"
#include "dicelab/dice_notation.h"
#include "dicelab/output_format.h"
#include "study/chance.h"
#include "study/face_law.h"
#include "study/setting_grid.h"

namespace dicelab {

struct SettingOptions {
  std::string diceAndFaces;  // the notation, "4d6e1r"
  std::string extraDice;     // as typed, read by resolveSetting; empty: not given
  bool correctionRule = false;
};

// The positional setting (NdF[eE][r]), --extra and --rule.
void addSettingOptions(CLI::App& command, SettingOptions* options);
// --extra and --rule alone, for a command whose positional may be a setting
// or something else.
void addSettingModifiers(CLI::App& command, SettingOptions* options);
// Reads --extra (in the grammar of parseSignedWholeNumber) and checks the
// setting against the engine's limits (see parseSetting, which also says
// what `*idle` gets; it may be null).
bool resolveSetting(const SettingOptions& options,
                    dice::EngineSettings* settings, std::string* error,
                    IdleRule* idle = nullptr);

// The one wording of the correction rule, for every --rule's help.
std::string ruleHelp();

// --at-least X, --at-most X, --between A..B, each as often as wanted.
struct ChanceOptions {
  std::vector<std::string> atLeast;
  std::vector<std::string> atMost;
  std::vector<std::string> between;
  bool any() const { return !atLeast.empty() || !atMost.empty() || !between.empty(); }
};
void addChanceOptions(CLI::App& command, ChanceOptions* options);
// The targets in the order at-least, at-most, between, each in the order
// given; on failure a message naming the option in `*error`.
bool resolveChances(const ChanceOptions& options,
                    std::vector<study::ResultTarget>* targets,
                    std::string* error);

// --rule [off|on|both] of a grid of settings; --rule alone means on.
void addRuleChoiceOption(CLI::App& command, study::RuleChoice* rule);

// --law fair|engine, fair unless given.
void addLawOption(CLI::App& command, study::FaceLaw* law);

// --format text|json|csv, text unless given. With `state`, also --format
// state, which sets *state (simulate's partial result of a share). The help
// says the CSV holds `csvContents` (translated), the distribution if empty.
void addFormatOption(CLI::App& command, OutputFormat* format,
                     bool* state = nullptr,
                     const std::string& csvContents = {});

// --plot FILE.svg: also draw the distribution as a chart in that file.
void addPlotOption(CLI::App& command, std::string* file);

// Reads a count given as `text` to option `name` (in any form that
// parseWholeNumber takes) and checks it lies in [low, high]; on failure puts
// a message naming the option and the limits in `*error`.
bool resolveCount(const std::string& name, const std::string& text,
                  std::uint64_t low, std::uint64_t high, std::uint64_t* value,
                  std::string* error);

// As resolveCount, for a value that may be negative where `low` is: a
// leading "-" is read only then.
bool resolveWholeNumber(const std::string& name, const std::string& text,
                        std::int64_t low, std::int64_t high,
                        std::int64_t* value, std::string* error);

// Makes an empty value of any option or positional of `app` and of its
// subcommands a usage error that names it: a script's unset variable must
// not pass for an option left out. Call after the last option is added.
void refuseEmptyValues(CLI::App& app);

// The usage error of an argument that CLI11 would misread, naming it: a
// short option written with "=" ("-e=1" would give -e the value "=1"), or a
// long one with "=" and nothing after it ("--seed=", which CLI11 takes for a
// missing value, not an empty one). Empty for any other argument.
std::string misreadArgument(const std::string& argument);

// The most trials of one simulated setting, 10^12.
inline constexpr std::uint64_t kMaxTrialsPerSetting = 1000000000000;

// --trials T and --seed S of the commands that simulate each setting whose
// exact law is too dear, alike for every one of them.
struct TrialsAndSeed {
  std::string trials;  // the default, as the help shows it
  std::string seed;    // empty: a fresh one
};
// `ofRows`: the help speaks of a table's rows rather than of settings.
void addTrialsAndSeedOptions(CLI::App& command, TrialsAndSeed* options,
                             bool ofRows = false);
// A fresh seed for `law` where none was given.
bool resolveTrialsAndSeed(const TrialsAndSeed& options, study::FaceLaw law,
                          std::uint64_t* trials, std::uint64_t* seed,
                          std::string* error);

// --faces F, --dice A..B, --extra C..D and --rule of the commands that walk a
// grid of settings.
struct GridOptions {
  std::string faces;
  std::string dice;
  std::string extra = "0";
  study::RuleChoice rule = study::RuleChoice::kOff;
};
void addGridOptions(CLI::App& command, GridOptions* options);
bool resolveGrid(const GridOptions& options, std::int32_t* faces,
                 study::ValueRange* dice, study::ValueRange* extra,
                 std::string* error);

}  // namespace dicelab

#endif  // DICELAB_SHARED_OPTIONS_H_
