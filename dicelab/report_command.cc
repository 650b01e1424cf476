/*
 * Runs the report subcommand: the constructor registers its options on a CLI11 command, and run()
 * turns them into one comparison written as a single HTML page. run() parses each setting with its
 * idle rule, then the chances, trials and seed, chart options and output. It stops with a usage
 * error at the first problem. It then compares the settings with an interrupt handler in place and
 * fills a ReportPage from the comparison's rows, including a shell command that makes the same
 * page again. The page is written to the --output file, and a comparison that yields no row ends
 * the command before any file is written.
 */
#include "dicelab/report_command.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "dicelab/chance_text.h"
#include "dicelab/comparison_report.h"
#include "dicelab/dice_notation.h"
#include "dicelab/dicelab_main.h"
#include "dicelab/interrupt.h"
#include "dicelab/number_format.h"
#include "dicelab/report_page.h"
#include "dicelab/setting_text.h"
#include "dicelab/translation.h"
#include "study/comparison.h"
#include "study/law_table.h"
#include "study/run_resources.h"

namespace dicelab {

namespace {

// The most settings one report takes; the required positional option ensures at least one.
constexpr std::size_t kMaxSettings = 10;

// `word` as one word of a POSIX shell: as it is when it holds nothing the
// shell reads, else in single quotes.
std::string shellWord(const std::string& word) {
  // Only letters, digits and these punctuation marks pass bare; an empty word is quoted as '' so
  // that it stays an argument.
  const bool plain =
      !word.empty() &&
      word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                             "0123456789_-.,/:=+@%") == std::string::npos;
  if (plain) return word;
  std::string quoted = "'";
  // A single quote cannot appear inside single quotes, so each becomes '\'': close, an escaped
  // quote, reopen. For example, it's gives 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool writePage(const std::string& html, const std::string& path,
               ProgramStreams& streams) {
  // errno is cleared so that a reason is added only when this write set it.
  errno = 0;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << html;
  // The file is closed before the check so that a failure to flush the last bytes counts too.
  file.close();
  if (file) return true;
  const std::string reason =
      errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
  reportFailure(streams, trFormat("could not write the page to {}{}", path, reason));
  return false;
}

std::string rhoMeaning(double rho) {
  if (rho <= 0) return tr("no group of matching dice forms, so no extra dice are rolled");
  if (rho < 1) {
    return tr("below 1: groups die out, so every trial ends; the nearer to 1, "
              "the longer the longest trials");
  }
  return tr("1 or above: groups can grow without end, so long trials and "
            "capacity errors take over");
}

std::string failText(const study::SettingFigures& row) {
  if (row.exact) {
    const exact::ExactLaw& law = *row.law;
    // Only a law computed exactly has a single value; otherwise it carries proven bounds.
    if (law.failMethod == exact::FailMethod::kExact) {
      return trFormat("{} (exact)", pageProbability(row.pFail.value));
    }
    // As the table above it says: a bound, never a value.
    if (law.pFailLow <= 0) {
      return trFormat("below {} (proven bound)", pageProbability(law.pFailHigh));
    }
    return trFormat("between {} and {} (proven bounds)",
                    pageProbability(law.pFailLow), pageProbability(law.pFailHigh));
  }
  // A simulation with no standard error, or one of 0, shows the plain value. Otherwise both are
  // scaled to percent: 0.0123 and 0.0004 are passed as 1.23 and 0.04.
  if (!row.pFail.standardError || *row.pFail.standardError == 0) {
    return trFormat("{} (simulation)", pageProbability(row.pFail.value));
  }
  const EstimateText estimate =
      formatEstimate(row.pFail.value * 100, *row.pFail.standardError * 100);
  return trFormat("{}% ± {}% (simulation; ± is the standard error)",
                  estimate.value, estimate.error);
}

std::string droppedText(const study::SettingFigures& row,
                        const std::vector<study::LawRow>& law, IdleRule idle) {
  std::string text;
  if (row.exact && !law.empty()) {
    // The last table row's atLeast minus its own probability is the share of valid trials above
    // it, the tail the table leaves out.
    text = trFormat("the results above {}, which hold {} of the valid trials",
                    law.back().result,
                    pageProbability(law.back().atLeast - law.back().probability));
  } else if (row.simulation) {
    // Trials played minus valid ones are those that ended in the capacity error.
    const std::uint64_t failed = row.simulation->summary.trials - row.simulation->summary.valid;
    text = failed == 0
               ? trFormat("nothing: all {} trials played were valid",
                          formatGrouped(row.simulation->summary.trials))
               : trFormat("the {} trials of {} played that ended in the capacity error",
                          formatGrouped(failed),
                          formatGrouped(row.simulation->summary.trials));
  } else {
    text = tr("every result: no trial is valid");
  }
  if (idle != IdleRule::kNone) {
    text += "; " + trFormat("correction rule not applied: {}", idleRuleText(idle));
  }
  return text;
}

}  // namespace

ReportCommand::ReportCommand(CLI::App& command) : command_(&command) {
  command_
      ->add_option("settings", settings_,
                   tr("One to ten settings, such as 4d6 4d6e1 4d6e1r"))
      ->type_name("SETTING")
      ->required();
  addLawOption(*command_, &law_);
  addChanceOptions(*command_, &chances_);
  addTrialsAndSeedOptions(*command_, &trialsAndSeed_);
  addChartOptions(*command_, &chartTexts_);
  // The page's charts are SVG: the size of a PNG means nothing there.
  for (const char* pngOnly : {"--width", "--scale"}) {
    command_->remove_option(command_->get_option(pngOnly));
  }
  command_
      ->add_option("--title", title_,
                   tr("The page's title; the settings and the law unless given"))
      ->type_name("TEXT");
  command_
      ->add_option("-o,--output", output_,
                   tr("The HTML file to write: one page that works offline "
                      "and alone, in any current browser"))
      ->type_name("FILE.html")
      ->required();
}

ExitStatus ReportCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab report";
  study::ComparisonRequest request;
  std::vector<IdleRule> idleRules;
  std::string error;
  // Checked before any setting is parsed, so eleven settings are refused without parsing them.
  if (settings_.size() > kMaxSettings) {
    reportUsageError(streams, name,
                     trFormat("report takes from {} to {} settings, not {}", 1,
                              kMaxSettings, settings_.size()));
    return ExitStatus::kUsageError;
  }
  for (const std::string& text : settings_) {
    dice::EngineSettings settings;
    IdleRule idle = IdleRule::kNone;
    if (!parseSetting(text, std::nullopt, false, &settings, &idle, &error)) {
      reportUsageError(streams, name, error);
      return ExitStatus::kUsageError;
    }
    // Settings and idle rules are pushed in pairs, so idleRules[i] belongs to request.settings[i].
    request.settings.push_back(settings);
    idleRules.push_back(idle);
  }
  // Chances come first; trials and seed are resolved only when the chances are, and either error
  // goes out as the usage error.
  if (!resolveChances(chances_, &request.targets, &error) ||
      !resolveTrialsAndSeed(trialsAndSeed_, law_, &request.trials,
                            &request.seed, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  ChartRequest chartRequest;
  if (!resolveChartOptions(chartTexts_, &chartRequest, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  if (output_ == "-") {
    reportUsageError(streams, name,
                     tr("--output needs a file: a page is not for a terminal"));
    return ExitStatus::kUsageError;
  }
  request.law = law_;
  request.threads = study::availableCores();

  // The interrupt is caught only while comparing, and released before the page is built and
  // written.
  const std::atomic<bool>& interrupted = catchInterrupt();
  const study::Comparison comparison = study::compareSettings(request, interrupted);
  releaseInterrupt();
  // No row means nothing to report: no file is written and the interrupted status is returned.
  if (comparison.rows.empty()) return interruptedStatus();

  ComparisonReport report;
  // The report points at comparison, a local that outlives it within run().
  report.comparison = &comparison;
  report.law = law_;
  report.targets = request.targets;
  report.idleRules = idleRules;
  report.trials = request.trials;
  report.seed = request.seed;

  ReportPage page;
  std::string names;
  for (const study::SettingFigures& row : comparison.rows) {
    names += (names.empty() ? "" : ", ") + settingName(row.settings);
  }
  const std::string chartTitle = names + ": " + study::lawDice(law_);
  // An empty --title gives "dicelab report: " followed by the setting names joined with ", ", a
  // colon and the law's dice text.
  page.title = title_.empty() ? "dicelab report: " + chartTitle : title_;
  page.table = comparisonTable(report);
  page.notes = comparisonNotes(report);
  page.chanceChart = chartOfComparison(comparison, false, chartTitle, chartRequest.mark);
  page.atLeastChart = chartOfComparison(comparison, true, chartTitle, chartRequest.mark);
  page.look = chartRequest.look;
  std::vector<std::string> simulated;
  // idleRules[i] is taken for rows[i], so the rows follow the order of the settings given.
  for (std::size_t i = 0; i < comparison.rows.size(); ++i) {
    const study::SettingFigures& row = comparison.rows[i];
    ReportSetting setting;
    setting.name = settingName(row.settings);
    setting.description = describeSetting(row.settings, idleRules[i]);
    setting.method = row.exact ? tr("exact") : tr("simulation");
    setting.law = study::validTrialLaw(row);
    setting.shortTable = study::shortTable(setting.law);
    setting.pFail = failText(row);
    setting.rho = formatSignificant(row.rho, 4);
    setting.rhoMeaning = rhoMeaning(row.rho);
    setting.dropped = droppedText(row, setting.law, idleRules[i]);
    page.settings.push_back(std::move(setting));
    // Only simulated settings are named in the seeds note, since an all-exact page needs no seed.
    if (!row.exact) simulated.push_back(settingName(row.settings));
  }

  // The command names the seed even when none was given, so that it makes
  // the same page again.
  std::string command = "dicelab report";
  // Settings are repeated as typed, not as parsed, each quoted for the shell when needed.
  for (const std::string& setting : settings_) command += " " + shellWord(setting);
  // Options at their defaults are left out: the law when fair, the trials when at the default, and
  // chart options when not given.
  if (law_ != study::FaceLaw::kFair) command += " --law " + std::string(study::lawName(law_));
  for (const std::string& x : chances_.atLeast) command += " --at-least " + shellWord(x);
  for (const std::string& x : chances_.atMost) command += " --at-most " + shellWord(x);
  for (const std::string& x : chances_.between) command += " --between " + shellWord(x);
  if (trialsAndSeed_.trials != kDefaultTrials) {
    command += " --trials " + shellWord(trialsAndSeed_.trials);
  }
  if (!chartTexts_.xRange.empty()) command += " --x-range " + shellWord(chartTexts_.xRange);
  if (chartTexts_.log) command += " --log";
  if (!chartTexts_.mark.empty()) command += " --mark " + shellWord(chartTexts_.mark);
  command += " --seed " + std::to_string(request.seed);
  if (!title_.empty()) command += " --title " + shellWord(title_);
  // The output path always comes last, quoted like the rest.
  command += " -o " + shellWord(output_);
  page.command = command;
  page.version = versionText();
  std::string simulatedNames;
  for (const std::string& setting : simulated) {
    simulatedNames += (simulatedNames.empty() ? "" : ", ") + setting;
  }
  // The seed is named whether or not a setting was simulated; with simulated settings, their names
  // follow the trial count.
  page.seeds = simulated.empty()
                   ? trFormat("seed {}: no setting needed it, every figure is exact",
                              request.seed)
                   : trFormat("seed {}: {} trials of each simulated setting ({})",
                              request.seed, formatGrouped(request.trials),
                              simulatedNames);

  // writePage reports its own failure on err, so only the status is returned here.
  if (!writePage(renderReportHtml(page), output_, streams)) {
    return ExitStatus::kOutputFailed;
  }
  // Success is told on err, so out stays empty.
  streams.err << "dicelab: " << trFormat("report written to {}", output_) << "\n"
              << std::flush;
  // An interrupted comparison that still produced rows gets its page written, yet ends with the
  // interrupted status.
  return comparison.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
