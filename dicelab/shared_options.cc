#include "dicelab/shared_options.h"

#include "dicelab/dice_notation.h"
#include "dicelab/translation.h"
#include "dicelab/whole_number_text.h"

namespace dicelab {

namespace {

// 10^15 reads as "1e15" where the limit is a power of ten.
std::string limitText(std::uint64_t value) {
  std::string digits = std::to_string(value);
  if (digits.size() > 7 &&
      digits.find_first_not_of('0', 1) == std::string::npos &&
      digits[0] == '1') {
    return "10^" + std::to_string(digits.size() - 1);
  }
  return digits;
}

}  // namespace

void addSettingOptions(CLI::App& command, SettingOptions* options) {
  command
      .add_option("setting", options->diceAndFaces,
                  trFormat("Dice and faces, such as 4d6: N from 0 to {}, F "
                           "from {} to {}",
                           dice::kMaxDice, dice::kMinFaces, dice::kMaxFaces))
      ->type_name("NdF")
      ->required();
  addSettingModifiers(command, options);
}

void addSettingModifiers(CLI::App& command, SettingOptions* options) {
  command
      .add_option("-e,--extra", options->extraDice,
                  tr("Extra dice for every surviving group, from 0 to F-2; a "
                     "negative value means one roll without matching"))
      ->type_name("E")
      ->capture_default_str();
  command.add_flag("-r,--rule", options->correctionRule,
                   tr("The correction rule: without any group on the first "
                      "roll, the last two dice are made a pair"));
}

bool resolveSetting(const SettingOptions& options,
                    dice::EngineSettings* settings, std::string* error) {
  return parseSetting(options.diceAndFaces, options.extraDice,
                      options.correctionRule, settings, error);
}

void addLawOption(CLI::App& command, study::Law* law) {
  command
      .add_option_function<std::string>(
          "-l,--law",
          [law](const std::string& name) {
            *law = name == "engine" ? study::Law::kEngine : study::Law::kFair;
          },
          tr("fair: every face equally likely (PCG64); engine: dicetrial's "
             "own generator"))
      ->type_name("fair|engine")
      ->check(CLI::IsMember({"fair", "engine"}).description(""));
}

void addFormatOption(CLI::App& command, OutputFormat* format) {
  command
      .add_option_function<std::string>(
          "-f,--format",
          [format](const std::string& name) {
            *format = name == "json"  ? OutputFormat::kJson
                      : name == "csv" ? OutputFormat::kCsv
                                      : OutputFormat::kText;
          },
          tr("text: a report for a person; json: one object; csv: the "
             "distribution"))
      ->type_name("text|json|csv")
      ->check(CLI::IsMember({"text", "json", "csv"}).description(""));
}

void addPlotOption(CLI::App& command, std::string* file) {
  command
      .add_option("--plot", *file,
                  tr("Also draw the distribution as an SVG chart in this "
                     "file"))
      ->type_name("FILE.svg");
}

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

}  // namespace dicelab
