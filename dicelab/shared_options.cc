/*
 * Declares, on CLI11, the command-line options that several subcommands share, and reads them
 * back. The add* functions bind options to raw strings in option structs, or through option
 * functions to enums. The matching resolve* functions, called after parsing, turn those strings
 * into checked values; on failure they put in *error a translated message that names the option
 * and its limits. Counts go through resolveCount, or resolveWholeNumber when negative values are
 * allowed, and both write their limits with limitText. refuseEmptyValues walks the whole command
 * tree and must run after the last option is added.
 */
#include "dicelab/shared_options.h"

#include <cctype>
#include <climits>
#include <vector>

#include "dicelab/dice_notation.h"
#include "dicelab/translation.h"
#include "dicelab/value_range.h"
#include "dicelab/whole_number_text.h"
#include "study/run_resources.h"

namespace dicelab {

namespace {

// 10^15 reads as "10^15" where the limit is a power of ten.
std::string limitText(std::uint64_t value) {
  // Only a 1 followed by at least seven zeros is shortened: 10000000 becomes "10^7" and
  // 1000000000000 becomes "10^12", while 1000000 stays in full.
  std::string digits = std::to_string(value);
  if (digits.size() > 7 &&
      digits.find_first_not_of('0', 1) == std::string::npos &&
      digits[0] == '1') {
    return "10^" + std::to_string(digits.size() - 1);
  }
  return digits;
}

// Negative limits, such as -1 or INT32_MIN, are always written in full.
std::string limitText(std::int64_t value) {
  if (value >= 0) return limitText(static_cast<std::uint64_t>(value));
  return std::to_string(value);
}

std::string emptyValueText() {
  return tr("an empty value is no value: give one, or leave the option out");
}

// Put before any other check of an option, so that an empty value is told
// as such rather than as a value out of place.
CLI::Validator valueGiven() {
  // Under CLI11's convention, an empty string passes and any other string is the error shown. The
  // empty description keeps this check out of the help.
  return CLI::Validator(
      [](const std::string& value) {
        return value.empty() ? emptyValueText() : std::string();
      },
      "", "value given");
}

void refuseEmptyValuesOf(CLI::App& command) {
  // Options whose maximum type size is 0 take no value. Every option that does take one,
  // positionals included, gets the check.
  for (CLI::Option* option : command.get_options()) {
    // Flags take no value at all.
    if (option->get_type_size_max() > 0) option->check(valueGiven());
  }
  // An empty filter returns every subcommand, and the recursion reaches every level.
  for (CLI::App* subcommand : command.get_subcommands({})) {
    refuseEmptyValuesOf(*subcommand);
  }
}

}  // namespace

void addSettingOptions(CLI::App& command, SettingOptions* options) {
  command
      .add_option("setting", options->diceAndFaces,
                  trFormat("The setting, such as 4d6, 4d6e1 or 4d6e1r: N dice "
                           "from 0 to {} of F faces from {} to {}, E extra "
                           "dice (as --extra), r the correction rule",
                           dice::kMaxDice, dice::kMinFaces, dice::kMaxFaces))
      ->type_name("NdF[eE][r]")
      ->required();
  addSettingModifiers(command, options);
}

void addSettingModifiers(CLI::App& command, SettingOptions* options) {
  // Bound to a string rather than an integer, so that resolveSetting can read the sign itself and
  // word its own error; an empty string means the option was not given.
  command
      .add_option("-e,--extra", options->extraDice,
                  tr("Extra dice for every surviving group, from 0 to F-2 "
                     "(default 0); a negative value means one roll without "
                     "matching. The same as eE in the setting"))
      ->type_name("E");
  command.add_flag("-r,--rule", options->correctionRule,
                   ruleHelp());
}

std::string ruleHelp() {
  return tr("The correction rule: when the first roll holds no pair, the "
            "second lowest die takes the face of the lowest. It acts only "
            "with no more dice than faces and no negative extra dice. The "
            "same as r at the end of the setting");
}

bool resolveSetting(const SettingOptions& options,
                    dice::EngineSettings* settings, std::string* error,
                    IdleRule* idle) {
  // std::nullopt tells parseSetting that --extra was not given.
  if (options.extraDice.empty()) {
    return parseSetting(options.diceAndFaces, std::nullopt,
                        options.correctionRule, settings, idle, error);
  }
  std::int64_t extra = 0;
  // A number is used only if it parses and fits int32 before the narrowing cast; "3000000000"
  // parses but falls through to the error below.
  if (parseSignedWholeNumber(options.extraDice, &extra) ==
          WholeNumberParse::kOk &&
      extra >= INT32_MIN && extra <= INT32_MAX) {
    return parseSetting(options.diceAndFaces, static_cast<std::int32_t>(extra),
                        options.correctionRule, settings, idle, error);
  }
  // The faces set the upper limit: a faulty setting is told first.
  if (!parseSetting(options.diceAndFaces, 0, options.correctionRule, settings,
                    nullptr, error)) {
    return false;
  }
  *error = trFormat(
      "--extra must be a whole number from {} to the faces less 2 ({} for "
      "d{}), not '{}'",
      INT32_MIN, settings->faces - 2, settings->faces, options.extraDice);
  // The check above runs with extra 0 and no idle output only to validate the setting and learn
  // its faces. For d6 and "x", the error reads "--extra must be a whole number from -2147483648 to
  // the faces less 2 (4 for d6), not 'x'".
  return false;
}

// allow_extra_args(false) makes each occurrence take exactly one value, and TakeAll keeps every
// occurrence in the order given.
void addChanceOptions(CLI::App& command, ChanceOptions* options) {
  command
      .add_option("--at-least", options->atLeast,
                  tr("Also give the chance that a valid trial's result is at "
                     "least X; may be given several times"))
      ->type_name("X")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--at-most", options->atMost,
                  tr("Also give the chance that a valid trial's result is at "
                     "most X; may be given several times"))
      ->type_name("X")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  command
      .add_option("--between", options->between,
                  tr("Also give the chance that a valid trial's result lies "
                     "from A to B, both included; may be given several times"))
      ->type_name("A..B")
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Cleared first so that only this call's targets remain. On failure, the targets read before the
// bad value stay in the vector.
bool resolveChances(const ChanceOptions& options,
                    std::vector<study::ResultTarget>* targets,
                    std::string* error) {
  targets->clear();
  std::int64_t value = 0;
  for (const std::string& text : options.atLeast) {
    if (!resolveWholeNumber("--at-least", text, 0, INT32_MAX, &value, error)) {
      return false;
    }
    targets->push_back(study::ResultTarget::atLeast(value));
  }
  for (const std::string& text : options.atMost) {
    if (!resolveWholeNumber("--at-most", text, 0, INT32_MAX, &value, error)) {
      return false;
    }
    targets->push_back(study::ResultTarget::atMost(value));
  }
  for (const std::string& text : options.between) {
    study::ValueRange range;
    if (!parseValueRange(text, "--between", 0, INT32_MAX, &range, error)) {
      return false;
    }
    targets->push_back(study::ResultTarget::between(range.first, range.last));
  }
  return true;
}

// The lambda runs only when --rule is given, so *rule otherwise keeps the caller's value.
// expected(0, 1) allows --rule with no value. Any name other than "both" or "on" maps to off, and
// IsMember limits the names to those three.
void addRuleChoiceOption(CLI::App& command, study::RuleChoice* rule) {
  command
      .add_option_function<std::string>(
          "-r,--rule",
          [rule](const std::string& name) {
            *rule = name == "both" ? study::RuleChoice::kBoth
                    : name == "on" ? study::RuleChoice::kOn
                                   : study::RuleChoice::kOff;
          },
          tr("The correction rule in every setting where it can act: off, on "
             "(--rule alone), or both, each setting's rows without and with "
             "it side by side"))
      ->expected(0, 1)
      // What --rule alone means; the help must not show it as the default.
      ->default_str("on")
      ->option_text("[off|on|both]")
      ->check(CLI::IsMember({"off", "on", "both"}).description(""));
}

// Anything other than "engine" maps to fair. valueGiven runs before IsMember so that an empty
// value gets the empty-value message rather than a not-a-member one.
void addLawOption(CLI::App& command, study::FaceLaw* law) {
  command
      .add_option_function<std::string>(
          "-l,--law",
          [law](const std::string& name) {
            *law = name == "engine" ? study::FaceLaw::kEngine : study::FaceLaw::kFair;
          },
          tr("fair: every face equally likely (PCG64); engine: dicetrial's "
             "own generator"))
      ->type_name("fair|engine")
      ->check(valueGiven())
      ->check(CLI::IsMember({"fair", "engine"}).description(""));
}

// "state" is offered only when the caller passes a place to record it, so any other command
// refuses --format state.
void addFormatOption(CLI::App& command, OutputFormat* format, bool* state,
                     const std::string& csvContents) {
  const bool withState = state != nullptr;
  std::vector<std::string> names = {"text", "json", "csv"};
  if (withState) names.push_back("state");
  command
      .add_option_function<std::string>(
          "-f,--format",
          [format, state](const std::string& name) {
            *format = name == "json"  ? OutputFormat::kJson
                      : name == "csv" ? OutputFormat::kCsv
                                      : OutputFormat::kText;
            // "state" leaves *format at kText; a command uses *state to tell the two apart.
            if (state != nullptr) *state = name == "state";
          },
          withState ? tr("text: a report for a person; json: one object; "
                         "csv: the distribution; state: a share's partial "
                         "result, for dicelab merge")
          : !csvContents.empty()
              ? trFormat("text: a report for a person; json: one object; "
                         "csv: {}",
                         csvContents)
              : tr("text: a report for a person; json: one object; csv: "
                   "the distribution"))
      ->type_name(withState ? "text|json|csv|state" : "text|json|csv")
      ->check(valueGiven())
      ->check(CLI::IsMember(names).description(""));
}

void addPlotOption(CLI::App& command, std::string* file) {
  command
      .add_option("--plot", *file,
                  tr("Also draw the distribution as an SVG chart in this "
                     "file"))
      ->type_name("FILE.svg");
}

// A parse failure and an out-of-range value give the same message; for example, "0" for --trials
// from 1 to 10^12 gives "--trials must be a whole number from 1 to 10^12, not '0'".
bool resolveCount(const std::string& name, const std::string& text,
                  std::uint64_t low, std::uint64_t high, std::uint64_t* value,
                  std::string* error) {
  std::uint64_t parsed = 0;
  WholeNumberParse parse = parseWholeNumber(text, &parsed);
  if (parse == WholeNumberParse::kOk && parsed >= low && parsed <= high) {
    *value = parsed;
    return true;
  }
  *error = trFormat("{} must be a whole number from {} to {}, not '{}'", name,
                    limitText(low), limitText(high), text);
  return false;
}

bool resolveWholeNumber(const std::string& name, const std::string& text,
                        std::int64_t low, std::int64_t high,
                        std::int64_t* value, std::string* error) {
  std::int64_t parsed = 0;
  WholeNumberParse parse = WholeNumberParse::kNotANumber;
  // A leading "-" is read only when `low` is negative, so "-5" for a count starting at 0 is
  // refused as not a number. An unsigned value above INT64_MAX is marked too large before the
  // cast, which would otherwise turn it negative.
  if (low < 0) {
    parse = parseSignedWholeNumber(text, &parsed);
  } else {
    std::uint64_t unsignedValue = 0;
    parse = parseWholeNumber(text, &unsignedValue);
    if (parse == WholeNumberParse::kOk && unsignedValue > INT64_MAX) {
      parse = WholeNumberParse::kTooLarge;
    }
    parsed = static_cast<std::int64_t>(unsignedValue);
  }
  if (parse == WholeNumberParse::kOk && parsed >= low && parsed <= high) {
    *value = parsed;
    return true;
  }
  *error = trFormat("{} must be a whole number from {} to {}, not '{}'", name,
                    limitText(low), limitText(high), text);
  return false;
}

void refuseEmptyValues(CLI::App& app) { refuseEmptyValuesOf(app); }

// "-e=1" gives "-e=1: a short option takes its value without '=': -e 1". "--seed=" (its only '='
// is the last character, and it is longer than 3 characters) gives "--seed: " followed by the
// empty-value text.
std::string misreadArgument(const std::string& argument) {
  if (argument.size() >= 3 && argument[0] == '-' &&
      std::isalpha(static_cast<unsigned char>(argument[1])) != 0 &&
      argument[2] == '=') {
    return trFormat("{}: a short option takes its value without '=': {} {}",
                    argument, argument.substr(0, 2), argument.substr(3));
  }
  if (argument.size() > 3 && argument.starts_with("--") &&
      argument.find('=') == argument.size() - 1) {
    return argument.substr(0, argument.size() - 1) + ": " + emptyValueText();
  }
  return {};
}

void addTrialsAndSeedOptions(CLI::App& command, TrialsAndSeed* options,
                             bool ofRows) {
  // Both are bound to strings. capture_default_str shows the struct's preset trials as the
  // default, and the seed has no default because an empty seed means a fresh one.
  command
      .add_option("-t,--trials", options->trials,
                  ofRows ? tr("Trials of every simulated row, from 1 to 10^12")
                         : tr("Trials of every simulated setting, from 1 to "
                              "10^12"))
      ->type_name("T")
      ->capture_default_str();
  command
      .add_option("-s,--seed", options->seed,
                  ofRows ? tr("Seed of every simulated row, from 0 to 2^64-1; "
                              "a fresh one from the system unless given")
                         : tr("Seed of every simulated setting, from 0 to "
                              "2^64-1; a fresh one from the system unless "
                              "given"))
      ->type_name("S");
}

bool resolveTrialsAndSeed(const TrialsAndSeed& options, study::FaceLaw law,
                          std::uint64_t* trials, std::uint64_t* seed,
                          std::string* error) {
  // Trials run from 1 to 10^12. A seed that is given may be any 64-bit value, while an empty one
  // is drawn by freshSeed for the chosen law.
  if (!resolveCount("--trials", options.trials, 1, kMaxTrialsPerSetting,
                    trials, error)) {
    return false;
  }
  if (options.seed.empty()) {
    *seed = study::freshSeed(law);
    return true;
  }
  return resolveCount("--seed", options.seed, 0, UINT64_MAX, seed, error);
}

void addGridOptions(CLI::App& command, GridOptions* options) {
  command
      .add_option("--faces", options->faces,
                  trFormat("Faces of every die, from {} to {}",
                           dice::kMinFaces, dice::kMaxFaces))
      ->type_name("F")
      ->required();
  command
      .add_option("--dice", options->dice,
                  trFormat("Dice: a range A..B or one number, from 0 to {}",
                           dice::kMaxDice))
      ->type_name("A..B")
      ->required();
  command
      .add_option("-e,--extra", options->extra,
                  tr("Extra dice per surviving group: a range C..D or one "
                     "number, from -1 (one roll without matching) to F-2"))
      ->type_name("C..D")
      ->capture_default_str();
  addRuleChoiceOption(command, &options->rule);
}

// Faces are read first because they set the upper limit of --extra: with --faces 6, --extra may
// run from -1 to 4. The || short-circuits, so the checks stop at the first failure, and *faces is
// written only when all three succeed.
bool resolveGrid(const GridOptions& options, std::int32_t* faces,
                 study::ValueRange* dice, study::ValueRange* extra,
                 std::string* error) {
  std::int64_t faceCount = 0;
  if (!resolveWholeNumber("--faces", options.faces, dice::kMinFaces,
                          dice::kMaxFaces, &faceCount, error) ||
      !parseValueRange(options.dice, "--dice", 0, dice::kMaxDice, dice,
                       error) ||
      !parseValueRange(options.extra, "--extra", -1,
                       static_cast<std::int32_t>(faceCount) - 2, extra,
                       error)) {
    return false;
  }
  *faces = static_cast<std::int32_t>(faceCount);
  return true;
}

}  // namespace dicelab
