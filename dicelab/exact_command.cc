/*
 * Runs the exact subcommand. The constructor binds each option to a member, CLI11 fills those
 * members when the command line is parsed, and run then reads them. run checks the setting and
 * chance targets, then --tail, then --plot, and stops at the first usage error. It then estimates
 * the cost: a setting that is too large gets only the cheap figures. Otherwise the law is computed
 * with Ctrl+C caught and, on a terminal, a progress line; the chart is drawn if asked and the
 * report is written, and a failed write of either gives kOutputFailed.
 */
#include "dicelab/exact_command.h"

#include <chrono>
#include <cmath>
#include <string>

#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/exact_report.h"
#include "dicelab/interrupt.h"
#include "dicelab/law_chart.h"
#include "dicelab/number_format.h"
#include "dicelab/progress_line.h"
#include "dicelab/translation.h"
#include "study/exact_setting.h"

namespace dicelab {

namespace {

// A computation shorter than this shows no progress line at all.
constexpr auto kProgressDelay = std::chrono::milliseconds(500);
// Below 1e-15 the rounding of the sums would decide what is left out.
constexpr double kMinTail = 1e-15;
// --tail must lie from kMinTail to kMaxTail inclusive; the member's default of 1e-12 lies inside.
constexpr double kMaxTail = 0.1;

}  // namespace

// Only a pointer to `command` is kept; run reads --tail's typed text back through it for the error
// message.
ExactCommand::ExactCommand(CLI::App& command) : command_(&command) {
  addSettingOptions(*command_, &setting_);
  addLawOption(*command_, &law_);
  command_
      ->add_option("--tail", tailEps_,
                   tr("Leave at most this probability beyond the last result "
                      "shown, from 1e-15 to 0.1"))
      ->type_name("EPS")
      ->capture_default_str();
  // The callback sets fullTable_ only for "full"; the IsMember check refuses any value but short
  // and full as a usage error, as the tests expect for "long".
  command_
      ->add_option_function<std::string>(
          "--table",
          [this](const std::string& length) { fullTable_ = length == "full"; },
          tr("short: the text report's table up to the results rarer than "
             "one trial in a thousand, in percentages; full: every row to 12 "
             "digits (JSON and CSV always have every row)"))
      ->type_name("short|full")
      ->default_str("short")
      ->check(CLI::IsMember({"short", "full"}).description(""));
  addChanceOptions(*command_, &chances_);
  addFormatOption(*command_, &format_);
  addPlotOption(*command_, &plotFile_);
}

ExitStatus ExactCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab exact";
  dice::EngineSettings settings;
  std::string error;
  IdleRule idleRule = IdleRule::kNone;
  std::vector<study::ResultTarget> targets;
  if (!resolveSetting(setting_, &settings, &error, &idleRule) ||
      !resolveChances(chances_, &targets, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too; the
  // message quotes the value as typed rather than the parsed double.
  if (!(tailEps_ >= kMinTail && tailEps_ <= kMaxTail)) {
    reportUsageError(streams, name,
                     trFormat("--tail must be from 1e-15 to 0.1, not {}",
                              command_->get_option("--tail")->as<std::string>()));
    return ExitStatus::kUsageError;
  }
  // "-" is refused because standard output already carries the report.
  if (plotFile_ == "-") {
    reportUsageError(streams, name,
                     tr("--plot needs a file: standard output takes the "
                        "report"));
    return ExitStatus::kUsageError;
  }
  const exact::Setting setting = study::exactSetting(settings, law_);
  exact::Options options;
  options.tailEps = tailEps_;

  const exact::CostEstimate cost = exact::estimateCost(setting, options);
  // This path computes no law, catches no Ctrl+C and draws no chart even when --plot was given; it
  // still ends in kDone unless the write fails.
  if (cost.tooLarge()) {
    reportFailure(streams,
                  trFormat("{} is too large to compute exactly within about a minute "
                           "(estimated {} s); here are the figures that stay cheap. "
                           "dicelab simulate gives the shape.",
                           settingName(settings), formatSignificant(cost.seconds, 2)));
    const exact::CheapFigures figures = exact::cheapFigures(setting, options);
    return writeReport(streams, formatCheapReport(settings, law_, figures, format_, idleRule))
               ? ExitStatus::kDone
               : ExitStatus::kOutputFailed;
  }

  // The interrupt is caught only around the computation; releaseInterrupt follows it before
  // anything is reported.
  const std::atomic<bool>& interrupted = catchInterrupt();
  options.cancel = &interrupted;
  std::optional<ProgressLine> progress;
  // A progress line is drawn only when standard error has a terminal width. The callback captures
  // `progress` by reference, and `progress` lives until run returns, which is after
  // computeExactLaw has finished.
  if (streams.errTerminalWidth > 0) {
    progress.emplace(streams.err, streams.errTerminalWidth, kProgressDelay);
    const std::string label = tr("exact law");
    options.progress = [&progress, label](double fraction) {
      progress->fractionDone(fraction, label);
    };
  }
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
  // The line is erased before any message or report, so nothing is written over it.
  if (progress) progress->erase();
  releaseInterrupt();
  // An empty result is taken as the cancel flag having stopped the computation; only the note is
  // written, and no report.
  if (!law) {
    reportFailure(streams, tr("interrupted; nothing was computed"));
    return interruptedStatus();
  }
  bool written = true;
  if (!plotFile_.empty()) {
    chart::DistributionChart chart = chartOfLaw(
        *law, settingName(settings) + ": exact law, " + study::lawDice(law_));
    noteFailure(*law, &chart);
    written = writeChart(chart, plotFile_, streams);
  }
  ExactRecord record;
  record.settings = settings;
  record.law = law_;
  record.tailEps = tailEps_;
  record.fullTable = fullTable_;
  record.result = std::move(*law);
  record.idleRule = idleRule;
  // Chances are computed only when some trial is valid, but chancesAsked still records that
  // targets were given, so the two differ when every trial fails.
  if (record.result.anyValidTrial) {
    for (const study::ResultTarget& target : targets) {
      record.chances.push_back(study::exactChance(record.result, target));
    }
  }
  record.chancesAsked = !targets.empty();
  // writeReport is the left side of the &&, so the report is still written when the chart failed;
  // either failure gives kOutputFailed.
  written = writeReport(streams, formatExactReport(record, format_)) && written;
  return written ? ExitStatus::kDone : ExitStatus::kOutputFailed;
}

}  // namespace dicelab
