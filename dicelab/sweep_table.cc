#include "dicelab/sweep_table.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"

namespace dicelab {

namespace {

using Json = nlohmann::ordered_json;

template <class T>
Json optionalJson(const std::optional<T>& value) {
  return value ? Json(*value) : Json(nullptr);
}

std::string optionalText(const std::optional<double>& value, int significant) {
  return value ? formatSignificant(*value, significant) : std::string();
}

// The cells of one row in the order of the CSV header; `person` rounds the
// figures for reading.
std::vector<std::string> rowCells(const study::SweepRow& row, study::Law law,
                                  bool person) {
  auto figure = [person](const std::optional<double>& value, int digits) {
    if (!person || (value && *value == 0.0)) {
      return value ? formatShortest(*value) : std::string();
    }
    return optionalText(value, digits);
  };
  return {std::to_string(row.settings.faces),
          std::to_string(row.settings.diceCount),
          std::to_string(row.settings.extraDice),
          row.settings.correctionRule ? "1" : "0",
          study::lawName(law),
          study::sweepMethodName(row.method),
          figure(row.mean, 7),
          figure(row.sd, 5),
          row.median ? std::to_string(*row.median) : std::string(),
          figure(row.pFail, 3),
          figure(row.rho, 5)};
}

const std::vector<std::string> kColumns = {
    "faces", "dice", "extra", "rule", "law", "method",
    "mean",  "sd",   "median", "p_fail", "rho"};

std::string formatCsv(const study::SweepTable& table) {
  std::string text;
  auto addLine = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      text += (i == 0 ? "" : ",") + cells[i];
    }
    text += "\n";
  };
  addLine(kColumns);
  for (const study::SweepRow& row : table.rows) {
    addLine(rowCells(row, table.request.law, false));
  }
  return text;
}

std::string formatJson(const study::SweepTable& table) {
  Json report;
  report["law"] = study::lawName(table.request.law);
  report["seed"] = table.request.seed;
  report["trials"] = table.request.trials;
  report["interrupted"] = table.interrupted;
  Json rows = Json::array();
  for (const study::SweepRow& row : table.rows) {
    rows.push_back({{"faces", row.settings.faces},
                    {"dice", row.settings.diceCount},
                    {"extra", row.settings.extraDice},
                    {"rule", row.settings.correctionRule},
                    {"law", study::lawName(table.request.law)},
                    {"method", study::sweepMethodName(row.method)},
                    {"mean", optionalJson(row.mean)},
                    {"sd", optionalJson(row.sd)},
                    {"median", optionalJson(row.median)},
                    {"p_fail", row.pFail},
                    {"rho", row.rho}});
  }
  report["rows"] = std::move(rows);
  return report.dump() + "\n";
}

std::string formatText(const study::SweepTable& table) {
  const study::SweepRequest& request = table.request;
  std::string text = "d" + std::to_string(request.faces) + ", " +
                     std::to_string(request.dice.first) + ".." +
                     std::to_string(request.dice.last) + " dice, " +
                     std::to_string(request.extra.first) + ".." +
                     std::to_string(request.extra.last) +
                     " extra dice, correction rule " +
                     (request.rule ? "on" : "off") + ", " +
                     study::lawName(request.law) + " dice\n";
  text += "simulated rows: " + std::to_string(request.trials) +
          " trials each, seed " + std::to_string(request.seed) + "\n";
  if (table.interrupted) {
    text += "interrupted: the table covers the first " +
            std::to_string(table.rows.size()) + " settings\n";
  }
  std::vector<std::vector<std::string>> lines = {kColumns};
  for (const study::SweepRow& row : table.rows) {
    lines.push_back(rowCells(row, request.law, true));
  }
  std::vector<std::size_t> widths(kColumns.size(), 0);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], cells[i].size());
    }
  }
  for (const auto& cells : lines) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += "  ";
      // Words to the left, numbers to the right.
      std::string padding(widths[i] - cells[i].size(), ' ');
      bool word = kColumns[i] == "law" || kColumns[i] == "method";
      line += word ? cells[i] + padding : padding + cells[i];
    }
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  return text;
}

}  // namespace

std::string formatSweep(const study::SweepTable& table, OutputFormat format) {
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
