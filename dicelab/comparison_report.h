// The forms of a comparison of settings (compare, find): a table for a
// person, a Markdown table to paste into a rulebook or a wiki, one JSON
// array of the per-setting objects of exact or simulate with their chances,
// and a CSV row per setting. Pure functions; numbers never depend on the
// locale.
#ifndef DICELAB_COMPARISON_REPORT_H_
#define DICELAB_COMPARISON_REPORT_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "chart/line_chart.h"
#include "dicelab/dice_notation.h"
#include "study/comparison.h"

namespace dicelab {

enum class TableFormat { kText, kJson, kCsv, kMarkdown };

struct ComparisonReport {
  const study::Comparison* comparison = nullptr;
  study::FaceLaw law = study::FaceLaw::kFair;
  std::vector<study::ResultTarget> targets;
  std::vector<IdleRule> idleRules;  // parallel to the rows; may be empty
  std::uint64_t trials = 0;         // of a simulated row
  std::uint64_t seed = 0;
  // Text lines put after the heading (find's goals), one per entry.
  std::vector<std::string> notes;
  // Per row, a word put in a last column headed `extraHeading` (find's
  // closeness); none when empty.
  std::string extraHeading;
  std::vector<std::string> extraCells;
  // Per row, find's distance to the first goal and whether a simulated
  // figure's 95% interval holds a goal's value: JSON members "distance" and
  // "uncertain", CSV columns of the same names (uncertain 1 or 0). None when
  // empty.
  std::vector<double> distances;
  std::vector<bool> uncertain;
  // Text and Markdown lines put under the table, one per entry.
  std::vector<std::string> footNotes;
  // Text: no table at all, only the lines, when there is no row.
  bool omitEmptyTable = false;
};

// Text: the law and, when a row was simulated, its trials and seed; the
// rows in aligned columns (setting, method, mean, sd, median, P(fail), rho,
// a column per chance), a simulated figure with its standard error, an exact
// P(fail) known only by its bounds as "below X" or "between X and Y"; under
// the table, for every row whose P(fail) is above 1%, that its figures are
// of valid trials only and how many trials fail.
std::string formatComparisonText(const ComparisonReport& report);

// The cells of the text's table: the headings, then one row per setting.
std::vector<std::vector<std::string>> comparisonTable(const ComparisonReport& report);

// The text's lines around its table: the law, the trials and seed of the
// simulated rows, an interruption, the notes, failing trials and idle rules.
std::vector<std::string> comparisonNotes(const ComparisonReport& report);

// "| setting | method | ... |", the same cells as the text.
std::string formatComparisonMarkdown(const ComparisonReport& report);

// An array of objects: exact's or simulate's object of the setting with
// its "chances", and "method" ("exact" or "simulation").
std::string formatComparisonJson(const ComparisonReport& report);

// "setting,dice,faces,extra,rule,law,method,trials,mean,mean_stderr,sd,
// sd_stderr,median,p_fail,p_fail_stderr,p_fail_method,p_fail_low,p_fail_high,
// rho" (p_fail_method "exact" or "bounds" and the proven bounds as exact gives
// them, for an exact row; p_fail is then the upper bound) and, per chance, KEY,
// KEY_stderr, KEY_ci95_low, KEY_ci95_high (KEY as targetKey); one row per
// setting, a figure it has not empty.
std::string formatComparisonCsv(const ComparisonReport& report);

std::string formatComparison(const ComparisonReport& report, TableFormat format);

// Every row's law of a valid trial as a line: P(result = r), or
// P(result >= r) with `atLeast`. A row's P(fail) above kShownFailure joins
// its legend entry; with `mark`, each line's P(result >= mark) is its mark
// label.
chart::LineChart chartOfComparison(const study::Comparison& comparison,
                                   bool atLeast, const std::string& title,
                                   std::optional<std::int64_t> mark = std::nullopt);

}  // namespace dicelab

#endif  // DICELAB_COMPARISON_REPORT_H_
