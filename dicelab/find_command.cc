/*
 * Implements the find subcommand. The constructor registers grid, goal, --top, law, trials, seed
 * and format options on the CLI::App and stores their raw strings in members. run later resolves
 * those strings into a GoalSearchRequest and searches the grid with study::searchGoals, showing
 * progress and catching Ctrl+C. It then copies the first --top ranked settings into a
 * ComparisonReport printed by formatComparison, with the lines from countNotes above the table.
 */
#include "dicelab/find_command.h"

#include "dicelab/compare_command.h"
#include "dicelab/interrupt.h"
#include "dicelab/number_format.h"
#include "dicelab/grid_progress.h"
#include "dicelab/shared_options.h"
#include "dicelab/translation.h"
#include "dicelab/value_range.h"
#include "study/run_resources.h"

namespace dicelab {

namespace {

// The upper limit for --top, enforced when --top is resolved.
constexpr std::uint64_t kMaxTop = 1000000;

// The lines over the table: the goals, and how many settings met them.
std::vector<std::string> countNotes(const std::vector<study::Goal>& goals,
                                    const study::GoalSearch& search,
                                    std::size_t gridSize, std::size_t shown) {
  std::string goalList;
  for (const study::Goal& goal : goals) {
    // Goals are joined with "; " in the order they were given, which is also their ranking order.
    goalList += (goalList.empty() ? "" : "; ") + goalText(goal);
  }
  std::vector<std::string> notes = {trFormat("goals: {}", goalList)};
  // Only the settings computed before the interrupt appear in the counts below.
  if (search.interrupted) {
    notes.push_back(trFormat("interrupted: only the first {} of the {} "
                             "settings were computed",
                             search.computed, gridSize));
  }
  if (search.ranked.empty()) {
    notes.push_back(trFormat("no setting meets the goals ({} left out)",
                             search.leftOut));
  } else {
    // Counts are out of the settings computed, not the grid size, so an interrupted search reports
    // against what it actually saw.
    std::string met = trFormat("settings that meet the goals: {} of {} ({} "
                               "left out)",
                               search.ranked.size(), search.computed,
                               search.leftOut);
    // shown comes from the caller, which caps it at --top.
    if (shown < search.ranked.size()) {
      met += trFormat(", the best {} shown", shown);
    }
    notes.push_back(met);
  }
  if (search.leftOutUncertain > 0) {
    notes.push_back(trFormat("of those left out, {} missed a goal only by a "
                             "simulated figure whose 95% interval holds the "
                             "goal's value",
                             search.leftOutUncertain));
  }
  return notes;
}

}  // namespace

FindCommand::FindCommand(CLI::App& command) : command_(&command) {
  addGridOptions(*command_, &grid_);
  addGoalOptions(*command_, &goals_);
  command_
      ->add_option("--top", top_,
                   tr("Show the best K settings that meet the goals, from 1 "
                      "to 10^6"))
      ->type_name("K")
      ->capture_default_str();
  addLawOption(*command_, &law_);
  addTrialsAndSeedOptions(*command_, &trialsAndSeed_);
  addTableFormatOption(*command_, &format_);
  command_->footer(
      tr("The mean and median goals rank the settings; the other goals keep "
         "only the settings that meet them. With several goals the settings "
         "are ranked by the first, a tie by the next. A simulated figure "
         "whose 95% interval holds a goal's value is marked '?' (JSON and "
         "CSV: uncertain): its place may differ from the exact law's.") +
      std::string("\n"));
}

ExitStatus FindCommand::run(ProgramStreams& streams) {
  const std::string name = "dicelab find";
  study::GoalSearchRequest request;
  request.rule = grid_.rule;
  std::string error;
  std::uint64_t top = 0;
  // The checks short-circuit: the first one that fails leaves its message in error, and the rest
  // are not run. So a bad command line reports one error.
  if (!resolveGrid(grid_, &request.faces, &request.dice, &request.extra,
                   &error) ||
      !resolveGoals(*command_, goals_, &request.goals, &error) ||
      !resolveCount("--top", top_, 1, kMaxTop, &top, &error) ||
      !resolveTrialsAndSeed(trialsAndSeed_, law_, &request.figures.trials,
                            &request.figures.seed, &error)) {
    reportUsageError(streams, name, error);
    return ExitStatus::kUsageError;
  }
  request.figures.law = law_;
  request.figures.threads = study::availableCores();
  // The grid is sized separately, for the progress display and for the notes' "of N settings".
  const std::size_t gridSize =
      study::gridSettings(request.faces, request.dice, request.extra, request.rule)
          .size();

  // The interrupt handler is held only around the search. The progress line is erased before any
  // report is written.
  const std::atomic<bool>& interrupted = catchInterrupt();
  GridProgress progress(streams, gridSize, GridWork::kSearch);
  study::GoalSearch search = study::searchGoals(request, interrupted, &progress);
  progress.erase();
  releaseInterrupt();

  // The best rows, in the order of the ranking, as a comparison of their own.
  study::Comparison shown;
  ComparisonReport report;
  report.comparison = &shown;
  report.law = law_;
  report.targets = study::goalTargets(request.goals);
  report.trials = request.figures.trials;
  report.seed = request.figures.seed;
  report.extraHeading = tr("distance");
  report.omitEmptyTable = true;
  bool anyUncertain = false;
  // Copies at most top rows, in ranking order. The figures are moved out, but search.ranked keeps
  // its size, which countNotes reads later.
  for (std::size_t i = 0; i < search.ranked.size() && i < top; ++i) {
    study::RankedSetting& row = search.ranked[i];
    // The distance shown is the first goal's, since the first goal ranks the settings.
    const double distance = row.verdicts.front().distance;
    shown.rows.push_back(std::move(row.figures));
    report.distances.push_back(distance);
    report.uncertain.push_back(row.uncertain());
    // The text cell has 4 significant digits, followed by " ?" when a simulated figure leaves the
    // verdict in doubt.
    report.extraCells.push_back(formatSignificant(distance, 4) +
                                (row.uncertain() ? " ?" : ""));
    anyUncertain = anyUncertain || row.uncertain();
  }
  report.notes = countNotes(request.goals, search, gridSize, shown.rows.size());
  if (anyUncertain) {
    report.footNotes.push_back(
        tr("?: a simulated figure whose 95% interval holds a goal's value; "
           "the setting's place, or whether it meets the goal, may differ "
           "from the exact law's"));
  }
  // CSV has no room for the seed; a drawn one is told apart so that the
  // table can be repeated.
  if (trialsAndSeed_.seed.empty() && format_ == TableFormat::kCsv) {
    // The seed goes to the error stream, so the CSV on standard output stays a plain table.
    reportFailure(streams, trFormat("seed {}", request.figures.seed));
  }
  if (!writeReport(streams, formatComparison(report, format_))) {
    return ExitStatus::kOutputFailed;
  }
  // Even after a complete report, an interrupted search ends with the interrupted status.
  return search.interrupted ? interruptedStatus() : ExitStatus::kDone;
}

}  // namespace dicelab
