/*
 * Defines the compare subcommand. The constructor registers its options on the CLI11 command:
 * settings, law, chances, trials and seed, format, --plot and the chart options. run checks them
 * one after another and stops at the first usage error. It then has study::compareSettings compute
 * every setting's figures while an interrupt hook is held. Finally it writes the table in the
 * chosen format and, when --plot names a file, one line chart of all the rows. A failure to write
 * either the table or the chart gives kOutputFailed.
 */
#include "dicelab/compare_command.h"

#include "chart/line_chart.h"
#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/interrupt.h"
#include "dicelab/translation.h"
#include "study/comparison.h"
#include "study/run_resources.h"

namespace dicelab {

namespace {

constexpr std::size_t kMinSettings = 2;
constexpr std::size_t kMaxSettings = 10;

}  // namespace

// CLI::IsMember rejects any other name before the callback runs, so the final kText branch is
// reached only by "text". The check's own description is emptied, so help shows only the type
// name's list of choices.
void addTableFormatOption(CLI::App& command, TableFormat* format) {
  command
      .add_option_function<std::string>(
          "-f,--format",
          [format](const std::string& name) {
            *format = name == "json"       ? TableFormat::kJson
                      : name == "csv"      ? TableFormat::kCsv
                      : name == "markdown" ? TableFormat::kMarkdown
                                           : TableFormat::kText;
          },
          tr("text: a table for a person; markdown: a table to paste into a "
             "rulebook or a wiki; json: an array of one object per setting; "
             "csv: one row per setting"))
      ->type_name("text|json|csv|markdown")
      ->check(CLI::IsMember({"text", "json", "csv", "markdown"}).description(""));
}

// The CLI11 command is kept so that run can later ask whether chart options were given.
CompareCommand::CompareCommand(CLI::App& command) : command_(&command) {
  command_
      ->add_option("settings", settings_,
                   tr("Two to ten settings, such as 4d6 4d6e1 4d6e1r"))
      ->type_name("SETTING")
      ->required();
  addLawOption(*command_, &law_);
  addChanceOptions(*command_, &chances_);
  addTrialsAndSeedOptions(*command_, &trialsAndSeed_);
  addTableFormatOption(*command_, &format_);
  command_
      ->add_option("--plot", plotFile_,
                   tr("Also draw every setting's law as a line of one chart "
                      "in this file (PNG when it ends in .png, else SVG): "
                      "P(result = r), or P(result >= r) when --at-least is "
                      "given"))
      ->type_name("FILE.svg|FILE.png");
  addChartOptions(*command_, &chartTexts_);
}

ExitStatus CompareCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab compare";
  study::ComparisonRequest request;
  std::vector<IdleRule> idleRules;
  std::string error;
  // The positional takes any number of words, so the count is checked here; the message names the
  // count given, such as 1 or 11.
  if (settings_.size() < kMinSettings || settings_.size() > kMaxSettings) {
    reportUsageError(streams, name,
                     trFormat("compare takes from {} to {} settings, not {}",
                              kMinSettings, kMaxSettings, settings_.size()));
    return ExitStatus::kUsageError;
  }
  for (const std::string& text : settings_) {
    dice::EngineSettings settings;
    IdleRule idle = IdleRule::kNone;
    // Each setting is parsed in the order given, and the first bad one ends the run. Its idle rule
    // is stored at the same index as its settings, so the report's idleRules line up with the
    // comparison rows.
    if (!parseSetting(text, std::nullopt, false, &settings, &idle, &error)) {
      reportUsageError(streams, name, error);
      return ExitStatus::kUsageError;
    }
    request.settings.push_back(settings);
    idleRules.push_back(idle);
  }
  // The || short-circuits, so trials and seed are not resolved when the chances already failed;
  // only the first error is reported.
  if (!resolveChances(chances_, &request.targets, &error) ||
      !resolveTrialsAndSeed(trialsAndSeed_, law_, &request.trials,
                            &request.seed, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  // "-" is refused because standard output carries the report, and the chart would be mixed into
  // it.
  if (plotFile_ == "-") {
    reportUsageError(streams, name,
                     tr("--plot needs a file: standard output takes the "
                        "report"));
    return ExitStatus::kUsageError;
  }
  ChartRequest chartRequest;
  if (!resolveChartOptions(chartTexts_, &chartRequest, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  // Chart-only options without --plot are refused rather than silently ignored. This runs after
  // resolveChartOptions, so a malformed chart value is reported first.
  if (plotFile_.empty()) {
    for (const char* option : {"--x-range", "--log", "--mark", "--width", "--scale"}) {
      if (command_->count(option) > 0) {
        reportUsageError(streams, name, trFormat("{} goes with --plot", option));
        return ExitStatus::kUsageError;
      }
    }
  }
  request.law = law_;
  request.threads = study::availableCores();

  // The interrupt hook is held only around the computation. A Ctrl+C there leaves
  // comparison.interrupted set, along with the rows finished so far.
  const std::atomic<bool>& interrupted = catchInterrupt();
  const study::Comparison comparison = study::compareSettings(request, interrupted);
  releaseInterrupt();

  // The report holds a pointer to comparison, which lives until run returns.
  ComparisonReport report;
  report.comparison = &comparison;
  report.law = law_;
  report.targets = request.targets;
  report.idleRules = idleRules;
  report.trials = request.trials;
  report.seed = request.seed;
  bool written = writeReport(streams, formatComparison(report, format_));
  // No chart is drawn when no row was computed, for example after an interrupt before the first
  // setting.
  if (!plotFile_.empty() && !comparison.rows.empty()) {
    // Any --at-least value turns the chart into P(result >= r), matching the chances asked for.
    const bool atLeast = !chances_.atLeast.empty();
    // The title lists the setting names, such as "2d6, 3d6e2r", followed by ": " and the law's
    // dice.
    std::string title;
    for (const study::SettingFigures& row : comparison.rows) {
      title += (title.empty() ? "" : ", ") + settingName(row.settings);
    }
    title += ": " + std::string(study::lawDice(law_));
    const std::string svg = chart::renderLineSvg(
        chartOfComparison(comparison, atLeast, title, chartRequest.mark),
        atLeast, chartRequest.look);
    // writeSvg is evaluated before the && test, so the chart is still written when the table
    // failed. The status combines both writes, and the notice appears only when both succeeded.
    written = writeSvg(svg, plotFile_, streams, chartRequest.png) && written;
    if (written) reportChartWritten(plotFile_, streams);
  }
  if (!written) return ExitStatus::kOutputFailed;
  // An output failure takes precedence over an interrupt.
  return comparison.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
