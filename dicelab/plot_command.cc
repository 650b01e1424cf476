/*
 * Runs the plot command: the constructor registers the source and the options on a CLI11
 * subcommand, and run() sends the source down one of two paths by its form. A setting such as 4d6
 * is resolved, its exact law is computed by lawOf, and that law is drawn. A folder is read, and
 * its results are drawn in s_data.dat's classes when their width is certain, or else from
 * data.dat's results. With --exact, the law of the folder's own settings is laid over those
 * results. Both paths end in draw, which applies --at-least and writes the file. run() resolves
 * the chart options first, so chartRequest_ is filled before either path reads its mark.
 */
#include "dicelab/plot_command.h"

#include <algorithm>
#include <cctype>

#include "common/file_system.h"
#include "dice/class_width.h"

#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/interrupt.h"
#include "dicelab/law_chart.h"
#include "dicelab/result_chart.h"
#include "dicelab/run_folder_text.h"
#include "dicelab/translation.h"
#include "exact/exact_law.h"
#include "study/chance.h"
#include "study/exact_setting.h"

namespace dicelab {
namespace {

// Prefix of usage errors, as in "dicelab plot: --extra goes with a setting, not with a folder".
const char* const kName = "dicelab plot";

// Builds a title such as "2d6e1: 8 trials" from stat.dat's settings and count, or "2d6e1: 5
// trials, classes of 3" when s_data.dat is drawn in classes.
std::string folderTitle(const dice::RunFolder& run,
                        const dice::ClassWidthFinding& classes) {
  std::string title = settingName(dice::engineSettingsOf(run.settings)) +
                      ": " + std::to_string(run.count) + " trials";
  // The width is named only when it was found; widths.front() is then the width the chart's
  // classes use.
  if (classes.table == dice::ClassTable::kWidthFound) {
    title += ", classes of " + std::to_string(classes.widths.front());
  }
  return title;
}

// Far below what a chart can show (it leaves out tails below 1e-4), and
// cheaper to reach than the exact command's default.
constexpr double kChartTail = 1e-9;

// The exact law of `settings` under `faces`; empty, told on `streams.err`
// with the status in `*status`, when it would take more than about a minute
// or Ctrl+C stopped it.
std::optional<exact::ExactLaw> lawOf(const dice::EngineSettings& settings,
                                     study::FaceLaw faces, ProgramStreams& streams,
                                     ExitStatus* status) {
  // The same settings give different laws under fair and engine faces, so the face law is part of
  // the setting.
  const exact::Setting setting = study::exactSetting(settings, faces);
  exact::Options options;
  options.tailEps = kChartTail;
  // The cost is estimated under the same options, tail included, so a law too large to compute is
  // refused as a usage error before any work starts.
  if (exact::estimateCost(setting, options).tooLarge()) {
    reportFailure(streams,
                  trFormat("the exact law of {} would take more than a minute; "
                           "'dicelab simulate ... --plot FILE.svg' draws a "
                           "simulation",
                           settingName(settings)));
    *status = ExitStatus::kUsageError;
    return std::nullopt;
  }
  // The cancel hook lets Ctrl+C end the computation early. The hook is released straight after,
  // before any branch returns, whether the law finished or not.
  options.cancel = &catchInterrupt();
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
  releaseInterrupt();
  // An empty law means the computation was cancelled. The status is set, and the empty optional
  // reaches the caller through the final return.
  if (!law) {
    reportFailure(streams, tr("interrupted: no chart was drawn"));
    *status = interruptedStatus();
  } else if (!law->anyValidTrial) {
    reportFailure(streams,
                  trFormat("every trial of {} ends in the capacity error: there is "
                           "no result to draw",
                           settingName(settings)));
    *status = ExitStatus::kUsageError;
    return std::nullopt;
  }
  return law;
}

}  // namespace

PlotCommand::PlotCommand(CLI::App& command) : command_(&command) {
  // The source is positional and may be left out; run() then reads the current folder.
  command_
      ->add_option("source", source_,
                   tr("A folder with stat.dat, data.dat and perhaps "
                      "s_data.dat (the "
                      "current one unless given; write ./4d6 for a folder of "
                      "that name), or a setting such as 4d6"))
      ->type_name("DIR|NdF");
  // --extra, --rule and --law fill setting_ and law_ for a setting; run() refuses them when the
  // source is a folder.
  addSettingModifiers(*command_, &setting_);
  addLawOption(*command_, &law_);
  // The default, chart.svg, is shown in the help.
  command_
      ->add_option("-o,--output", output_,
                   tr("The chart file: a PNG picture when it ends in .png, "
                      "else SVG; - for SVG on standard output; missing "
                      "folders are made"))
      ->type_name("FILE.svg|FILE.png")
      ->capture_default_str();
  command_->add_flag("--exact", exact_,
                     tr("Draw the exact law of the folder's settings (the "
                        "engine's faces) over its results"));
  command_->add_option("--title", title_, tr("The title of the chart"))
      ->type_name("TEXT");
  command_->add_flag("--at-least", atLeast_,
                     tr("Draw P(result >= r) instead of the distribution"));
  addChartOptions(*command_, &chartTexts_);
}

ExitStatus PlotCommand::run(ProgramStreams& streams) {
  std::string error;
  // Chart options are checked before the source, so a bad option is refused before any folder is
  // read or law is computed.
  if (!resolveChartOptions(chartTexts_, &chartRequest_, &error)) {
    reportUsageError(streams, kName, error);
    return ExitStatus::kUsageError;
  }
  // "4d6" counts as a setting, and "./4d6" as a folder of that name, as the source's help says.
  if (looksLikeSetting(source_)) {
    if (exact_) {
      reportUsageError(streams, kName,
                       tr("--exact goes with a folder: a setting is drawn by "
                          "its exact law already"));
      return ExitStatus::kUsageError;
    }
    return plotSetting(streams);
  }
  // count() is the number of times the option was given, so even a value equal to the default is
  // refused with a folder.
  for (const char* option : {"--extra", "--rule", "--law"}) {
    if (command_->count(option) > 0) {
      reportUsageError(
          streams, kName,
          trFormat("{} goes with a setting, not with a folder", option));
      return ExitStatus::kUsageError;
    }
  }
  // An empty source means the current folder.
  return plotFolder(source_.empty() ? "." : source_, streams);
}

ExitStatus PlotCommand::plotSetting(ProgramStreams& streams) {
  dice::EngineSettings settings;
  std::string error;
  // The positional source is where NdF arrives, so it must be copied in before resolveSetting
  // reads setting_.
  setting_.diceAndFaces = source_;
  if (!resolveSetting(setting_, &settings, &error)) {
    reportUsageError(streams, kName, error);
    return ExitStatus::kUsageError;
  }
  ExitStatus status = ExitStatus::kDone;
  std::optional<exact::ExactLaw> law = lawOf(settings, law_, streams, &status);
  if (!law) return status;
  // A default title reads, for example, "3d6e1: exact law, fair dice", with lawDice naming the
  // face law.
  std::string title = title_.empty() ? settingName(settings) + ": exact law, " +
                                           study::lawDice(law_)
                                     : title_;
  chart::DistributionChart chart = chartOfLaw(*law, title);
  // The mark's chance is P(result >= mark) taken from the exact law, the same figure the exact
  // command prints for --at-least.
  if (chartRequest_.mark) {
    chart.markLabel = markText(
        *chartRequest_.mark,
        study::exactChance(*law, study::ResultTarget::atLeast(*chartRequest_.mark))
            .probability);
  }
  noteFailure(*law, &chart);
  return draw(std::move(chart), streams);
}

ExitStatus PlotCommand::draw(chart::DistributionChart chart,
                             ProgramStreams& streams) {
  // --at-least is applied here, last, so it reshapes the chart from either path just before
  // writing.
  if (atLeast_) showAtLeast(&chart);
  // A chart that cannot be written gives kOutputFailed; on success, the output path is reported on
  // the error stream.
  if (!writeChart(chart, output_, streams, chartRequest_)) {
    return ExitStatus::kOutputFailed;
  }
  reportChartWritten(output_, streams);
  return ExitStatus::kDone;
}

ExitStatus PlotCommand::plotFolder(const std::string& folder,
                                   ProgramStreams& streams) {
  common::DirectoryFileSystem files;
  dice::RunFolder run;
  if (std::optional<dice::RunFolderFault> fault = dice::readRunFolder(
          files, folder, dice::RunReading::kResultsAndClasses, &run)) {
    reportFailure(streams, runFolderFaultText(*fault, folder));
    // A busy folder has its own exit status; every other fault counts as a usage error.
    return fault->fault == dice::RunFault::kBusy ? ExitStatus::kFolderBusy
                                                 : ExitStatus::kUsageError;
  }
  // The table's classes where its width is certain, else every result.
  const dice::ClassWidthFinding classes = dice::findClassWidth(run);
  const bool inClasses = classes.table == dice::ClassTable::kWidthFound;
  // When no table is present, data.dat is drawn without a word. A table whose width is ambiguous
  // or wrong is reported (for example, one that fits classes of 4 and of 5 alike), and data.dat is
  // drawn in its place.
  if (!inClasses && classes.table != dice::ClassTable::kAbsent) {
    reportFailure(streams,
                  trFormat("{}; the chart shows data.dat",
                           classTableText(classes, run, folder)));
  }
  std::string title = title_.empty() ? folderTitle(run, classes) : title_;
  chart::DistributionChart chart =
      inClasses ? chartOfClasses(run.classes, classes.widths.front(), run.mean,
                                 title)
                : chartOfResults(resultHistogramOf(run), title);
  if (exact_) {
    dice::EngineSettings settings = dice::engineSettingsOf(run.settings);
    dice::correctSettings(settings);  // as the engine played them
    ExitStatus status = ExitStatus::kDone;
    // dicetrial's dice: its own generator's faces.
    std::optional<exact::ExactLaw> law =
        lawOf(settings, study::FaceLaw::kEngine, streams, &status);
    if (!law) return status;
    // The law is drawn over the run's bars rather than in their place.
    overlayLaw(*law, &chart);
  }
  if (chartRequest_.mark) {
    // From data.dat's results, whatever the classes: the mark need not
    // fall on a class's edge.
    chart.markLabel = markText(
        *chartRequest_.mark,
        study::sampledChance(resultHistogramOf(run),
                             study::ResultTarget::atLeast(*chartRequest_.mark))
            .probability);
  }
  return draw(std::move(chart), streams);
}

}  // namespace dicelab
