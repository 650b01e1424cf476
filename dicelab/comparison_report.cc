/*
 * Turns a study::Comparison into compare's tables and chart. headings and rowCells build one list
 * of cells for each setting. The text table, the Markdown table and comparisonTable all use those
 * cells. headingLines and footLines produce the notes that text prints around the table, and
 * comparisonNotes splits both into separate lines. JSON reuses the exact and simulate reports' own
 * object for each row and adds method, distance and uncertain. CSV writes fixed columns plus four
 * per target. The report's idleRules, distances, uncertain and extraCells are read by row index,
 * and a shorter list leaves the missing rows a default.
 */
#include "dicelab/comparison_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "dicelab/chance_text.h"
#include "dicelab/chart_request.h"
#include "dicelab/exact_report.h"
#include "dicelab/number_format.h"
#include "dicelab/simulation_report.h"
#include "dicelab/text_columns.h"
#include "dicelab/translation.h"
#include "dicelab/valid_trials_note.h"

namespace dicelab {

namespace {

using Json = nlohmann::ordered_json;

// A list shorter than the rows gives kNone to the rows past its end.
IdleRule idleOf(const ComparisonReport& report, std::size_t row) {
  return row < report.idleRules.size() ? report.idleRules[row] : IdleRule::kNone;
}

// An absent figure prints "-". A figure with no standard error, such as an exact one, prints six
// significant digits. Otherwise the value and error are printed as formatEstimate rounds them.
std::string figureText(const std::optional<study::Figure>& figure) {
  if (!figure) return "-";
  if (!figure->standardError) return formatSignificant(figure->value, 6);
  EstimateText estimate = formatEstimate(figure->value, *figure->standardError);
  return estimate.value + " ± " + estimate.error;
}

std::string shareText(double value, const std::optional<double>& standardError) {
  // A zero or absent error prints the plain percentage. Otherwise value and error are both scaled
  // by 100, so both read in percent.
  if (!standardError || *standardError == 0) return percentText(value);
  EstimateText estimate = formatEstimate(value * 100, *standardError * 100);
  return estimate.value + "% ± " + estimate.error + "%";
}

// An exact P(fail) too small for the chain to resolve is a proven bound, and
// is said to be one, as exact says it.
std::string pFailText(const study::SettingFigures& row) {
  if (row.law && row.law->failMethod == exact::FailMethod::kBounds) {
    // When the lower bound is 0, only the upper bound is meaningful, so the text reads "below".
    if (row.law->pFailLow == 0) return trFormat("below {}", percentText(row.law->pFailHigh));
    return trFormat("between {} and {}", percentText(row.law->pFailLow),
                    percentText(row.law->pFailHigh));
  }
  return shareText(row.pFail.value, row.pFail.standardError);
}

// The P(fail) method of an exact row and its proven bounds, under exact's
// keys; empty for a simulated row.
std::vector<std::string> pFailMethodCells(const study::SettingFigures& row) {
  // Simulated rows and rows without a computed P(fail) get three empty cells, which keeps the CSV
  // columns aligned.
  if (!row.law || row.law->failMethod == exact::FailMethod::kNotComputed) {
    return {"", "", ""};
  }
  return {row.law->failMethod == exact::FailMethod::kExact ? "exact" : "bounds",
          formatShortest(row.law->pFailLow), formatShortest(row.law->pFailHigh)};
}

// The heading count sets the column count: 7, plus one per target, plus the optional extra column.
// rowCells yields the same count, which the text layout relies on when it sizes widths from the
// first line.
std::vector<std::string> headings(const ComparisonReport& report) {
  std::vector<std::string> cells = {tr("setting"), tr("method"), tr("mean"),
                                    tr("sd"),      tr("median"), tr("P(fail)"),
                                    tr("rho")};
  for (const study::ResultTarget& target : report.targets) {
    cells.push_back(targetText(target));
  }
  if (!report.extraHeading.empty()) cells.push_back(report.extraHeading);
  return cells;
}

std::vector<std::string> rowCells(const ComparisonReport& report, std::size_t i) {
  const study::SettingFigures& row = report.comparison->rows[i];
  std::vector<std::string> cells = {
      settingName(row.settings),
      row.exact ? tr("exact") : tr("simulation"),
      figureText(row.mean),
      figureText(row.sd),
      row.median ? formatGrouped(*row.median) : "-",
      pFailText(row),
      formatSignificant(row.rho, 4)};
  // A row with fewer chances than targets, such as one cut short, shows "-" in the missing
  // columns.
  for (std::size_t k = 0; k < report.targets.size(); ++k) {
    cells.push_back(k < row.chances.size()
                        ? shareText(row.chances[k].probability,
                                    row.chances[k].standardError)
                        : "-");
  }
  if (!report.extraHeading.empty()) {
    // The extra column gets an empty cell for rows past the end of extraCells.
    cells.push_back(i < report.extraCells.size() ? report.extraCells[i] : "");
  }
  return cells;
}

std::string headingLines(const ComparisonReport& report) {
  std::string text = trFormat("law: {} dice", study::lawName(report.law)) + "\n";
  // The trials and seed line appears only when at least one row was simulated.
  bool simulated = std::any_of(report.comparison->rows.begin(),
                               report.comparison->rows.end(),
                               [](const auto& row) { return !row.exact; });
  if (simulated) {
    text += trFormat("simulated settings: {} trials each, seed {}",
                     formatGrouped(report.trials), report.seed) +
            "\n";
  }
  if (report.comparison->interrupted) {
    // The count is of the rows finished before the interrupt.
    text += trFormat("interrupted: the table covers the first {} settings",
                     formatGrouped(report.comparison->rows.size())) +
            "\n";
  }
  for (const std::string& note : report.notes) text += note + "\n";
  return text;
}

// What a person must know beside the table: failing trials and idle rules.
std::string footLines(const ComparisonReport& report) {
  std::string text;
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    const study::SettingFigures& row = report.comparison->rows[i];
    const std::string name = settingName(row.settings);
    // failIsNotable decides which settings get the valid-trials warning. Its threshold is defined
    // outside these files.
    if (failIsNotable(row.pFail.value)) {
      text += trFormat("{}: {} of the trials end in the capacity error; its "
                       "mean, sd, median and chances are of the valid trials "
                       "only",
                       name, percentText(row.pFail.value)) +
              "\n";
    }
    if (IdleRule idle = idleOf(report, i); idle != IdleRule::kNone) {
      text += trFormat("{}: correction rule not applied: {}", name,
                       idleRuleText(idle)) +
              "\n";
    }
  }
  for (const std::string& note : report.footNotes) text += note + "\n";
  return text;
}

}  // namespace

// The same cells as the text table, without padding or notes, for callers that lay out the table
// themselves.
std::vector<std::vector<std::string>> comparisonTable(const ComparisonReport& report) {
  std::vector<std::vector<std::string>> table = {headings(report)};
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    table.push_back(rowCells(report, i));
  }
  return table;
}

std::vector<std::string> comparisonNotes(const ComparisonReport& report) {
  std::vector<std::string> notes;
  const std::string text = headingLines(report) + footLines(report);
  std::size_t start = 0;
  while (start < text.size()) {
    // Every line from headingLines and footLines ends in "\n", so no empty last entry is made; an
    // empty text gives no notes at all.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    notes.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return notes;
}

std::string formatComparisonText(const ComparisonReport& report) {
  std::vector<std::vector<std::string>> lines = {headings(report)};
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    lines.push_back(rowCells(report, i));
  }
  // Widths are measured in terminal columns, so "±" and translated words align on screen despite
  // taking more bytes.
  std::vector<std::size_t> widths(lines[0].size(), 0);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], terminalColumns(cells[i]));
    }
  }
  std::string text = headingLines(report);
  // With omitEmptyTable and no rows, only the heading lines are printed, with no blank line and no
  // header row.
  if (report.omitEmptyTable && report.comparison->rows.empty()) {
    lines.clear();
  } else {
    text += "\n";
  }
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += "  ";
      std::string padding(widths[i] - terminalColumns(cells[i]), ' ');
      // Words to the left, numbers to the right.
      line += i < 2 ? cells[i] + padding : padding + cells[i];
    }
    // Trims the padding left by an empty last cell, such as a missing extra cell.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  std::string foot = footLines(report);
  if (!foot.empty()) text += "\n" + foot;
  return text;
}

std::string formatComparisonMarkdown(const ComparisonReport& report) {
  auto addRow = [](std::string* text, const std::vector<std::string>& cells) {
    *text += "|";
    for (const std::string& cell : cells) {
      std::string escaped;
      for (char c : cell) {
        // A "|" inside a cell is escaped with a backslash, so it does not split the Markdown
        // column.
        if (c == '|') escaped += '\\';
        escaped += c;
      }
      *text += " " + escaped + " |";
    }
    *text += "\n";
  };
  std::string text;
  const std::vector<std::string> heading = headings(report);
  addRow(&text, heading);
  text += "|";
  for (std::size_t i = 0; i < heading.size(); ++i) {
    text += i < 2 ? " --- |" : " ---: |";
  }
  text += "\n";
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    addRow(&text, rowCells(report, i));
  }
  std::string foot = footLines(report);
  if (!foot.empty()) text += "\n" + foot;
  return text;
}

std::string formatComparisonJson(const ComparisonReport& report) {
  Json list = Json::array();
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    const study::SettingFigures& row = report.comparison->rows[i];
    Json object;
    // An exact row is rendered by formatExactJson and parsed back, so its object has exact's keys;
    // a simulated row does the same through simulate's formatJsonReport. An exact row is expected
    // to have its law set, and a simulated row its simulation.
    if (row.exact) {
      ExactRecord record;
      record.settings = row.settings;
      record.law = report.law;
      record.result = *row.law;
      record.idleRule = idleOf(report, i);
      record.chances = row.chances;
      // The chances part of exact's object is requested only when targets were given.
      record.chancesAsked = !report.targets.empty();
      object = Json::parse(formatExactJson(record));
    } else {
      object = Json::parse(formatJsonReport(*row.simulation, idleOf(report, i),
                                            &row.chances));
    }
    object["method"] = row.exact ? "exact" : "simulation";
    if (i < report.distances.size()) object["distance"] = report.distances[i];
    // Each uncertain entry is converted to bool, so it is written as a JSON true or false.
    if (i < report.uncertain.size()) object["uncertain"] = bool(report.uncertain[i]);
    list.push_back(std::move(object));
  }
  return list.dump() + "\n";
}

std::string formatComparisonCsv(const ComparisonReport& report) {
  std::vector<std::string> header = {
      "setting", "dice",   "faces",       "extra",  "rule",   "law",
      "method",  "trials", "mean",        "mean_stderr", "sd", "sd_stderr",
      "median",  "p_fail", "p_fail_stderr", "p_fail_method", "p_fail_low",
      "p_fail_high", "rho"};
  for (const study::ResultTarget& target : report.targets) {
    const std::string key = targetKey(target);
    for (const char* suffix : {"", "_stderr", "_ci95_low", "_ci95_high"}) {
      header.push_back(key + suffix);
    }
  }
  // The distance and uncertain columns appear only when distances were supplied.
  const bool goals = !report.distances.empty();
  if (goals) header.insert(header.end(), {"distance", "uncertain"});
  // Cells are joined with commas and no quoting.
  auto join = [](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      line += (i == 0 ? "" : ",") + cells[i];
    }
    return line + "\n";
  };
  auto number = [](const std::optional<double>& value) {
    return value ? formatShortest(*value) : std::string();
  };
  std::string text = join(header);
  for (std::size_t i = 0; i < report.comparison->rows.size(); ++i) {
    const study::SettingFigures& row = report.comparison->rows[i];
    auto value = [](const std::optional<study::Figure>& figure) {
      return figure ? std::optional<double>(figure->value) : std::nullopt;
    };
    auto error = [](const std::optional<study::Figure>& figure) {
      return figure ? figure->standardError : std::nullopt;
    };
    std::vector<std::string> cells = {
        settingName(row.settings),
        std::to_string(row.settings.diceCount),
        std::to_string(row.settings.faces),
        std::to_string(row.settings.extraDice),
        row.settings.correctionRule ? "1" : "0",
        study::lawName(report.law),
        row.exact ? "exact" : "simulation",
        row.exact ? "" : std::to_string(row.trials),
        number(value(row.mean)),
        number(error(row.mean)),
        number(value(row.sd)),
        number(error(row.sd)),
        row.median ? std::to_string(*row.median) : "",
        formatShortest(row.pFail.value),
        number(row.pFail.standardError)};
    const std::vector<std::string> method = pFailMethodCells(row);
    cells.insert(cells.end(), method.begin(), method.end());
    cells.push_back(formatShortest(row.rho));
    for (std::size_t k = 0; k < report.targets.size(); ++k) {
      if (k >= row.chances.size()) {
        // A missing chance gets four empty cells, which keeps the later columns aligned.
        cells.insert(cells.end(), 4, "");
        continue;
      }
      const study::Chance& chance = row.chances[k];
      cells.push_back(formatShortest(chance.probability));
      cells.push_back(number(chance.standardError));
      cells.push_back(chance.interval ? formatShortest(chance.interval->low) : "");
      cells.push_back(chance.interval ? formatShortest(chance.interval->high) : "");
    }
    if (goals) {
      cells.push_back(i < report.distances.size()
                          ? formatShortest(report.distances[i])
                          : "");
      // An uncertain entry past the end of the list is written as "0".
      cells.push_back(i < report.uncertain.size() && report.uncertain[i] ? "1"
                                                                         : "0");
    }
    text += join(cells);
  }
  return text;
}

std::string formatComparison(const ComparisonReport& report, TableFormat format) {
  switch (format) {
    case TableFormat::kJson:
      return formatComparisonJson(report);
    case TableFormat::kCsv:
      return formatComparisonCsv(report);
    case TableFormat::kMarkdown:
      return formatComparisonMarkdown(report);
    case TableFormat::kText:
      break;
  }
  // kText, and any value outside the four cases, gets the text table.
  return formatComparisonText(report);
}

chart::LineChart chartOfComparison(const study::Comparison& comparison,
                                   bool atLeast, const std::string& title,
                                   std::optional<std::int64_t> mark) {
  chart::LineChart chart;
  chart.title = title;
  chart.xLabel = tr("result");
  chart.yLabel = atLeast ? tr("P(result >= r) of a valid trial")
                         : tr("P(result = r) of a valid trial");
  for (const study::SettingFigures& row : comparison.rows) {
    chart::LineSeries series;
    series.label = settingName(row.settings) + " (" +
                   (row.exact ? tr("exact") : tr("simulation")) + ")";
    const std::string failure = failureText(row.pFail.value);
    if (!failure.empty()) series.label += ", " + failure;
    // The mark label always uses the chance of result >= mark, whatever atLeast is. It comes from
    // the exact law when that has a valid trial, otherwise from the sampled valid results.
    if (mark && row.law && row.law->anyValidTrial) {
      series.markLabel = settingName(row.settings) + ": " + markText(
          *mark, study::exactChance(*row.law, study::ResultTarget::atLeast(*mark))
                     .probability);
    } else if (mark && row.simulation && !row.simulation->validResults.empty()) {
      series.markLabel = settingName(row.settings) + ": " + markText(
          *mark, study::sampledChance(row.simulation->validResults,
                                      study::ResultTarget::atLeast(*mark))
                     .probability);
    }
    if (row.law && row.law->anyValidTrial) {
      // The sum of the probabilities plus droppedTail is the total mass, and each point is divided
      // by it. Example: probabilities summing to 0.70 with a tail of 0.05 give a total of 0.75, so
      // each point is scaled by 1/0.75.
      double whole = row.law->droppedTail;
      for (double p : row.law->probability) whole += p;
      for (std::size_t k = 0; k < row.law->probability.size(); ++k) {
        series.points.push_back(
            {static_cast<double>(row.law->firstResult + static_cast<std::int64_t>(k)),
             row.law->probability[k] / whole});
      }
    } else if (row.simulation && row.simulation->summary.valid > 0) {
      // Simulated points are the share of the valid trials that ended on each result.
      const double valid = static_cast<double>(row.simulation->summary.valid);
      row.simulation->validResults.forEach([&](std::int64_t result, std::uint64_t count) {
        series.points.push_back({static_cast<double>(result), static_cast<double>(count) / valid});
      });
    }
    if (atLeast) {
      double above = 0;
      // Sums from the last point back, so for points in ascending result order each y becomes
      // P(result >= r). Example: 0.2, 0.5, 0.3 become 1.0, 0.8, 0.3. The min keeps rounding from
      // lifting a sum above 1.
      for (std::size_t k = series.points.size(); k-- > 0;) {
        above += series.points[k].y;
        series.points[k].y = std::min(1.0, above);
      }
    }
    chart.series.push_back(std::move(series));
  }
  return chart;
}

}  // namespace dicelab
