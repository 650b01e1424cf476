#include "dicelab/plot_command.h"

#include <algorithm>
#include <cctype>

#include "dicelab/chart_file.h"
#include "dicelab/dice_notation.h"
#include "dicelab/folder_results.h"
#include "dicelab/result_chart.h"
#include "dicelab/translation.h"

namespace dicelab {
namespace {

const char* const kName = "dicelab plot";

// Digits, "d" or "D", digits: a setting rather than a folder.
bool looksLikeSetting(const std::string& source) {
  auto isDigit = [](char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
  };
  std::size_t d = source.find_first_of("dD");
  return d != std::string::npos && d > 0 && d + 1 < source.size() &&
         std::all_of(source.begin(), source.begin() + d, isDigit) &&
         std::all_of(source.begin() + d + 1, source.end(), isDigit);
}

std::string folderTitle(const FolderResults& folder) {
  std::string setting = folder.settingsText;
  if (folder.settings) {
    setting =
        settingName({.faces = folder.settings->faces,
                     .diceCount = folder.settings->diceCount,
                     .extraDice = folder.settings->extraDice,
                     .correctionRule = folder.settings->correctionRule == 1});
  }
  std::string title =
      setting + ": " + std::to_string(static_cast<std::uint64_t>(folder.count)) + " trials";
  if (!folder.classes.empty()) {
    title += ", classes of " + std::to_string(folder.classWidth);
  }
  return title;
}

}  // namespace

PlotCommand::PlotCommand(CLI::App& app) {
  command_ = app.add_subcommand(
      "plot",
      tr("Draw the distribution of a run (a folder) or of a setting (NdF) as "
         "an SVG chart"));
  command_
      ->add_option("source", source_,
                   tr("A folder with stat.dat and s_data.dat or data.dat (the "
                      "current one unless given; write ./4d6 for a folder of "
                      "that name), or a setting such as 4d6"))
      ->type_name("DIR|NdF");
  addSettingModifiers(*command_, &setting_);
  addLawOption(*command_, &law_);
  command_
      ->add_option("-o,--output", output_,
                   tr("The chart file; - for standard output"))
      ->type_name("FILE.svg")
      ->capture_default_str();
  command_->add_flag("--exact", exact_,
                     tr("Draw the exact law of the folder's settings (the "
                        "engine's faces) over its results"));
  command_->add_option("--title", title_, tr("The title of the chart"))
      ->type_name("TEXT");
  command_->add_flag("--at-least", atLeast_,
                     tr("Draw P(result >= r) instead of the distribution"));
}

ExitStatus PlotCommand::run(ProgramStreams& streams) {
  if (looksLikeSetting(source_)) {
    reportUsageError(streams, kName,
                     tr("the exact law of a setting is not drawn yet"));
    return ExitStatus::kUsageError;
  }
  for (const char* option : {"--extra", "--rule", "--law"}) {
    if (command_->count(option) > 0) {
      reportUsageError(
          streams, kName,
          trFormat("{} goes with a setting, not with a folder", option));
      return ExitStatus::kUsageError;
    }
  }
  return plotFolder(source_.empty() ? "." : source_, streams);
}

ExitStatus PlotCommand::plotFolder(const std::string& folder,
                                   ProgramStreams& streams) {
  FolderResults contents;
  std::string error;
  if (!readFolderResults(folder, &contents, &error)) {
    reportFailure(streams, error);
    return ExitStatus::kUsageError;
  }
  std::string title = title_.empty() ? folderTitle(contents) : title_;
  chart::DistributionChart chart =
      contents.classes.empty()
          ? chartOfResults(contents.results, title)
          : chartOfClasses(contents.classes, contents.classWidth, contents.mean, title);
  if (atLeast_) showAtLeast(&chart);
  return writeChart(chart, output_, streams) ? ExitStatus::kDone
                                             : ExitStatus::kOutputFailed;
}

}  // namespace dicelab
