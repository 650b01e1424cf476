/*
 * Renders a computed study::SweepTable as JSON, CSV or an aligned text table, and formatSweep
 * picks one. rowCells builds the fixed cells shared by CSV and text, in the order of kColumns. CSV
 * keeps them unrounded, while text rounds them and then rewrites the method, mean and p_fail cells
 * as estimates. Columns that depend on the request follow the fixed ones: rule_not_applied when
 * the rule was asked, and four per target. A row with fewer chances than targets gets empty cells,
 * so every CSV row keeps every column.
 */
#include "dicelab/sweep_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "dicelab/chance_text.h"
#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"
#include "dicelab/text_columns.h"
#include "dicelab/translation.h"
#include "dicelab/valid_trials_note.h"

namespace dicelab {

namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes JSON null, so a missing figure such as the mean of a row with no valid
// trial still has its key.
template <class T>
Json optionalJson(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// A missing value gives an empty cell, not a number.
std::string optionalText(const std::optional<double>& value, int significant) {
  return value ? formatSignificant(*value, significant) : std::string();
}

// The cells of one row in the order of the CSV header; `person` rounds the
// figures for reading.
std::vector<std::string> rowCells(const study::SweepRow& row, study::FaceLaw law,
                                  bool person) {
  // CSV figures and any exact zero go through formatShortest. Only non-zero figures for a person
  // are cut to `digits` significant digits.
  auto figure = [person](const std::optional<double>& value, int digits) {
    if (!person || (value && *value == 0.0)) {
      return value ? formatShortest(*value) : std::string();
    }
    return optionalText(value, digits);
  };
  // The order must match kColumns, because formatCsv appends after these cells and textCells
  // indexes them by position. A median of 1000 reads "1,000" for a person and "1000" in CSV.
  return {std::to_string(row.settings.faces),
          std::to_string(row.settings.diceCount),
          std::to_string(row.settings.extraDice),
          row.settings.correctionRule ? "1" : "0",
          study::lawName(law),
          study::sweepMethodName(row.method),
          figure(row.mean, 7),
          figure(row.sd, 5),
          !row.median ? std::string()
          : person    ? formatGrouped(*row.median)
                      : std::to_string(*row.median),
          figure(row.pFail, 3),
          figure(row.rho, 5),
          figure(row.meanStderr, 2),
          figure(row.pFailStderr, 2),
          figure(row.pFailUpper, 2),
          row.mostFail ? "1" : "0"};
}

// Must list the same 15 cells that rowCells returns, in the same order.
const std::vector<std::string> kColumns = {
    "faces",  "dice", "extra",   "rule",      "law",
    "method", "mean", "sd",      "median",    "p_fail",
    "rho",    "mean_se", "p_fail_se", "p_fail_upper", "most_fail"};
// Positions in kColumns and in rowCells, used by textCells and formatText to rewrite or align
// cells.
constexpr std::size_t kLawColumn = 4;
constexpr std::size_t kMethodColumn = 5;
constexpr std::size_t kMeanColumn = 6;
constexpr std::size_t kPFailColumn = 9;
// The text table's columns: the CSV's up to rho, the chances, then a note.
constexpr std::size_t kRhoColumn = 10;

// Only kOn and kBoth add the rule_not_applied CSV column.
bool ruleAsked(const study::SweepRequest& request) {
  return request.rule != study::RuleChoice::kOff;
}

// Why the rule cannot act in a row's setting, as parseSetting tells it.
IdleRule idleRuleOf(const study::SweepRow& row) {
  // For example, 6d6 with -1 extra dice gives kNoMatching, and 7d6 with 0 extra dice gives
  // kMoreDiceThanFaces.
  if (!row.ruleIdle) return IdleRule::kNone;
  return row.settings.extraDice < 0 ? IdleRule::kNoMatching
                                    : IdleRule::kMoreDiceThanFaces;
}

std::string formatCsv(const study::SweepTable& table) {
  std::string text;
  // Cells are joined with commas as they are, and each line ends in a newline.
  auto addLine = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      text += (i == 0 ? "" : ",") + cells[i];
    }
    text += "\n";
  };
  // The columns that only some requests have follow the fixed ones, so that
  // those keep their places.
  std::vector<std::string> header = kColumns;
  if (ruleAsked(table.request)) header.push_back("rule_not_applied");
  for (const study::ResultTarget& target : table.request.targets) {
    const std::string key = targetKey(target);
    // Each target adds four columns: with two targets and the rule not asked, a row has 15 + 2 × 4
    // = 23 cells.
    for (const char* suffix : {"", "_stderr", "_ci95_low", "_ci95_high"}) {
      header.push_back(key + suffix);
    }
  }
  addLine(header);
  for (const study::SweepRow& row : table.rows) {
    std::vector<std::string> cells = rowCells(row, table.request.law, false);
    if (ruleAsked(table.request)) {
      const char* key = idleRuleKey(idleRuleOf(row));
      // A row where the rule acts still gets an empty cell here, so the columns stay aligned.
      cells.push_back(key ? key : "");
    }
    for (std::size_t k = 0; k < table.request.targets.size(); ++k) {
      // When a row has no chances, as when no trial is valid, four empty cells stand for each
      // missing target.
      if (k >= row.chances.size()) {
        cells.insert(cells.end(), 4, "");
        continue;
      }
      const study::Chance& chance = row.chances[k];
      cells.push_back(formatShortest(chance.probability));
      // An exact chance has no standard error or interval, so these three cells are left empty.
      cells.push_back(chance.standardError
                          ? formatShortest(*chance.standardError)
                          : "");
      cells.push_back(chance.interval ? formatShortest(chance.interval->low)
                                      : "");
      cells.push_back(chance.interval ? formatShortest(chance.interval->high)
                                      : "");
    }
    addLine(cells);
  }
  return text;
}

// Law, seed and trials are given once at the top, and each row repeats the law.
std::string formatJson(const study::SweepTable& table) {
  Json report;
  report["law"] = study::lawName(table.request.law);
  report["seed"] = table.request.seed;
  report["trials"] = table.request.trials;
  report["interrupted"] = table.interrupted;
  Json rows = Json::array();
  for (const study::SweepRow& row : table.rows) {
    // Json is ordered_json, so the keys come out in this order.
    Json object = {{"faces", row.settings.faces},
                    {"dice", row.settings.diceCount},
                    {"extra", row.settings.extraDice},
                    {"rule", row.settings.correctionRule},
                    {"law", study::lawName(table.request.law)},
                    {"method", study::sweepMethodName(row.method)},
                    {"mean", optionalJson(row.mean)},
                    {"sd", optionalJson(row.sd)},
                    {"median", optionalJson(row.median)},
                    {"p_fail", row.pFail},
                    {"rho", row.rho},
                    {"mean_se", optionalJson(row.meanStderr)},
                    {"p_fail_se", optionalJson(row.pFailStderr)},
                    {"p_fail_upper", optionalJson(row.pFailUpper)},
                    {"most_fail", row.mostFail}};
    // The key is added only for a row whose rule is idle, whatever rule the request asked for.
    if (const char* key = idleRuleKey(idleRuleOf(row))) {
      object["rule_not_applied"] = key;
    }
    // Without targets a row has no chances key, rather than an empty array.
    if (!table.request.targets.empty()) {
      object["chances"] = chancesJson(row.chances);
    }
    rows.push_back(std::move(object));
  }
  report["rows"] = std::move(rows);
  // The dump has no indentation, so the whole report is one line.
  return report.dump() + "\n";
}

// The text table's column headings.
std::vector<std::string> columnHeadings(const study::SweepRequest& request) {
  // These are the first 11 headings, faces to rho, matching the cells textCells keeps. The targets
  // and the note follow, in the order textCells appends them.
  std::vector<std::string> headings = {
      tr("faces"), tr("dice"),   tr("extra"),  tr("rule"),
      tr("law"),   tr("method"), tr("mean"),   tr("sd"),
      tr("median"), tr("p_fail"), tr("rho")};
  for (const study::ResultTarget& target : request.targets) {
    headings.push_back(targetHeading(target));
  }
  headings.push_back(tr("note"));
  return headings;
}

// kExact, like any value not listed, ends at the final return.
const char* methodText(study::SweepMethod method) {
  switch (method) {
    case study::SweepMethod::kExactBound:
      return tr("exact-bound");
    case study::SweepMethod::kSimulation:
      return tr("simulation");
    case study::SweepMethod::kExact:
      break;
  }
  return tr("exact");
}

// A row for a person: a simulated figure with its standard error, a P(fail)
// of which no trial was seen with its 95% upper bound, the chances, and the
// note.
std::vector<std::string> textCells(const study::SweepRow& row,
                                   const study::SweepRequest& request) {
  // Dropping the cells after rho removes mean_se, p_fail_se, p_fail_upper and most_fail, which the
  // text table shows inside other cells or in the note.
  std::vector<std::string> cells = rowCells(row, request.law, true);
  cells.resize(kRhoColumn + 1);
  cells[kMethodColumn] = methodText(row.method);
  // A simulated mean shows its standard error, as in "505.3 ± 9.9".
  if (row.mean && row.meanStderr) {
    EstimateText mean = formatEstimate(*row.mean, *row.meanStderr);
    cells[kMeanColumn] = mean.value + " ± " + mean.error;
  }
  // A positive standard error gives "value ± error". With no failure seen, the upper bound shows
  // with two significant digits, as in "< 0.0030". An exact row keeps its rounded figure.
  if (row.pFailStderr && *row.pFailStderr > 0) {
    EstimateText pFail = formatEstimate(row.pFail, *row.pFailStderr);
    cells[kPFailColumn] = pFail.value + " ± " + pFail.error;
  } else if (row.pFailUpper) {
    cells[kPFailColumn] = "< " + formatSignificant(*row.pFailUpper, 2);
  }
  for (std::size_t k = 0; k < request.targets.size(); ++k) {
    cells.push_back(k < row.chances.size() ? chanceCellText(row.chances[k])
                                           : "");
  }
  // The mark sends the reader to the note under the table.
  std::string note = failIsNotable(row.pFail) ? "*" : "";
  if (row.mostFail) note += " " + std::string(tr("most trials fail"));
  if (IdleRule idle = idleRuleOf(row); idle != IdleRule::kNone) {
    note += (note.empty() ? "" : "; ") +
            trFormat("correction rule not applied: {}", idleRuleText(idle));
  }
  cells.push_back(note);
  return cells;
}

// For example, dice 0 to 1 read "0..1".
std::string rangeText(const study::ValueRange& range) {
  return fmt::format("{}..{}", range.first, range.last);
}

std::string headingText(const study::SweepRequest& request) {
  std::string dice = rangeText(request.dice);
  std::string extra = rangeText(request.extra);
  const char* law = study::lawName(request.law);
  switch (request.rule) {
    case study::RuleChoice::kOn:
      return trFormat("d{}, {} dice, {} extra dice, correction rule on, {} "
                      "dice",
                      request.faces, dice, extra, law);
    case study::RuleChoice::kBoth:
      return trFormat("d{}, {} dice, {} extra dice, correction rule off and "
                      "on, {} dice",
                      request.faces, dice, extra, law);
    case study::RuleChoice::kOff:
      break;
  }
  return trFormat("d{}, {} dice, {} extra dice, correction rule off, {} dice",
                  request.faces, dice, extra, law);
}

std::string formatText(const study::SweepTable& table) {
  const study::SweepRequest& request = table.request;
  std::string text = headingText(request) + "\n";
  // This line is written even when every row is exact.
  text += trFormat("simulated rows: {} trials each, seed {}",
                   formatGrouped(request.trials), request.seed) +
          "\n";
  // Rows are finished in order, so their count is the number of leading settings covered.
  if (table.interrupted) {
    text += trFormat("interrupted: the table covers the first {} settings",
                     formatGrouped(table.rows.size())) +
            "\n";
  }
  // The legend for ± and < appears only when at least one row is simulated.
  bool simulated = std::any_of(
      table.rows.begin(), table.rows.end(), [](const study::SweepRow& row) {
        return row.method == study::SweepMethod::kSimulation;
      });
  if (simulated) {
    text += std::string(tr("± one standard error; < the exact 95% upper "
                           "bound on P(fail) where no trial failed")) +
            "\n";
  }
  std::vector<std::vector<std::string>> lines = {columnHeadings(request)};
  for (const study::SweepRow& row : table.rows) {
    lines.push_back(textCells(row, request));
  }
  // Widths are measured with terminalColumns over the headings and every row, and each column
  // takes its widest cell.
  const std::size_t noteColumn = lines[0].size() - 1;
  std::vector<std::size_t> widths(lines[0].size(), 0);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], terminalColumns(cells[i]));
    }
  }
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      // Columns are separated by two spaces.
      if (i > 0) line += "  ";
      // Words to the left, numbers to the right.
      std::string padding(widths[i] - terminalColumns(cells[i]), ' ');
      bool word =
          i == kLawColumn || i == kMethodColumn || i == noteColumn;
      line += word ? cells[i] + padding : padding + cells[i];
    }
    // Trailing spaces are trimmed, so a row with an empty note ends at its last figure.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  // The footnote for "*" is written once if any row is marked. With the tests' figures,
  // kNotableFail * 100 reads "1%".
  if (std::any_of(table.rows.begin(), table.rows.end(),
                  [](const study::SweepRow& row) { return failIsNotable(row.pFail); })) {
    text += trFormat("* mean, sd and median are of valid trials only: more than {} "
                     "of the trials fail",
                     formatShortest(kNotableFail * 100) + "%") +
            "\n";
  }
  return text;
}

}  // namespace

std::string formatSweep(const study::SweepTable& table, OutputFormat format) {
  // kText, and any value not listed, falls through to the text table.
  switch (format) {
    case OutputFormat::kJson:
      return formatJson(table);
    case OutputFormat::kCsv:
      return formatCsv(table);
    case OutputFormat::kText:
      break;
  }
  return formatText(table);
}

}  // namespace dicelab
