#include "dicelab/sweep_table.h"

#include <algorithm>
#include <thread>
#include <nlohmann/json.hpp>

#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"
#include "dicelab/simulation.h"
#include "exact/exact_law.h"

namespace dicelab {

namespace {

constexpr std::size_t kMedianLevel = 4;  // 50 in kPercentileLevels

exact::Setting exactSetting(const dice::EngineSettings& settings, Law law) {
  return {settings.faces, settings.diceCount, settings.extraDice,
          settings.correctionRule,
          law == Law::kEngine ? exact::FaceLaw::kEngine : exact::FaceLaw::kFair};
}

enum class RowOutcome { kDone, kSimulate, kStopped };

// The row by the exact law when that is within the budget, see the header.
// The law's own P(fail) needs the population chain; where that costs too
// much, the bounds (cheap enough at these sizes) decide whether the law
// without the limit may stand for the law of a valid trial.
RowOutcome exactRow(const exact::Setting& setting, const exact::Options& options,
                    SweepRow* row) {
  exact::Options withoutLimit = options;
  withoutLimit.capacityLimit = false;
  exact::CheapFigures unlimited = exact::cheapFigures(setting, withoutLimit);
  row->rho = unlimited.rho;
  if (unlimited.critical) return RowOutcome::kSimulate;
  std::optional<exact::ExactLaw> law;
  double failBound = 0.0;
  if (exact::estimateCost(setting, options).seconds <= kExactBudgetSeconds) {
    law = exact::computeExactLaw(setting, options);
    if (!law) return RowOutcome::kStopped;
    failBound = law->pFailHigh;
  } else if (exact::estimateCost(setting, withoutLimit).seconds <=
             kExactBudgetSeconds) {
    exact::CheapFigures limited = exact::cheapFigures(setting, options);
    if (limited.pFailHigh > kNegligibleFail) return RowOutcome::kSimulate;
    law = exact::computeExactLaw(setting, withoutLimit);
    if (!law) return RowOutcome::kStopped;
    law->failMethod = exact::FailMethod::kBounds;
    failBound = limited.pFailHigh;
  } else {
    return RowOutcome::kSimulate;
  }
  bool failExact = law->failMethod == exact::FailMethod::kExact;
  if (!failExact && failBound > kNegligibleFail) return RowOutcome::kSimulate;
  row->method = failExact ? SweepMethod::kExact : SweepMethod::kExactBound;
  row->mean = law->mean;
  row->sd = law->sd;
  if (law->percentiles[kMedianLevel]) row->median = *law->percentiles[kMedianLevel];
  row->pFail = failExact ? law->pFail : failBound;
  return RowOutcome::kDone;
}

// False when stopped.
bool simulatedRow(const SweepRequest& request, const std::atomic<bool>& stop,
                  SweepRow* row) {
  SimulationRequest simulation;
  simulation.settings = row->settings;
  simulation.law = request.law;
  simulation.seed = request.seed;
  simulation.trials = request.trials;
  simulation.threads = request.law == Law::kEngine ? 1 : request.threads;
  SimulationRecord record = runSimulation(simulation, stop, nullptr, nullptr);
  if (record.interrupted) return false;
  const SampleSummary& summary = record.summary;
  row->method = SweepMethod::kSimulation;
  row->mean = summary.mean;
  row->sd = summary.standardDeviation;
  if (summary.valid > 0) row->median = summary.percentiles[kMedianLevel];
  row->pFail = summary.failRate.value_or(0.0);
  return true;
}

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
std::vector<std::string> rowCells(const SweepRow& row, Law law, bool person) {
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
          lawName(law),
          sweepMethodName(row.method),
          figure(row.mean, 7),
          figure(row.sd, 5),
          row.median ? std::to_string(*row.median) : std::string(),
          figure(row.pFail, 3),
          figure(row.rho, 5)};
}

const std::vector<std::string> kColumns = {
    "faces", "dice", "extra", "rule", "law", "method",
    "mean",  "sd",   "median", "p_fail", "rho"};

std::string formatCsv(const SweepTable& table) {
  std::string text;
  auto addLine = [&text](const std::vector<std::string>& cells) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      text += (i == 0 ? "" : ",") + cells[i];
    }
    text += "\n";
  };
  addLine(kColumns);
  for (const SweepRow& row : table.rows) {
    addLine(rowCells(row, table.request.law, false));
  }
  return text;
}

std::string formatJson(const SweepTable& table) {
  Json report;
  report["law"] = lawName(table.request.law);
  report["seed"] = table.request.seed;
  report["trials"] = table.request.trials;
  report["interrupted"] = table.interrupted;
  Json rows = Json::array();
  for (const SweepRow& row : table.rows) {
    rows.push_back({{"faces", row.settings.faces},
                    {"dice", row.settings.diceCount},
                    {"extra", row.settings.extraDice},
                    {"rule", row.settings.correctionRule},
                    {"law", lawName(table.request.law)},
                    {"method", sweepMethodName(row.method)},
                    {"mean", optionalJson(row.mean)},
                    {"sd", optionalJson(row.sd)},
                    {"median", optionalJson(row.median)},
                    {"p_fail", row.pFail},
                    {"rho", row.rho}});
  }
  report["rows"] = std::move(rows);
  return report.dump() + "\n";
}

std::string formatText(const SweepTable& table) {
  const SweepRequest& request = table.request;
  std::string text = "d" + std::to_string(request.faces) + ", " +
                     std::to_string(request.dice.first) + ".." +
                     std::to_string(request.dice.last) + " dice, " +
                     std::to_string(request.extra.first) + ".." +
                     std::to_string(request.extra.last) +
                     " extra dice, correction rule " +
                     (request.rule ? "on" : "off") + ", " +
                     lawName(request.law) + " dice\n";
  text += "simulated rows: " + std::to_string(request.trials) +
          " trials each, seed " + std::to_string(request.seed) + "\n";
  if (table.interrupted) {
    text += "interrupted: the table covers the first " +
            std::to_string(table.rows.size()) + " settings\n";
  }
  std::vector<std::vector<std::string>> lines = {kColumns};
  for (const SweepRow& row : table.rows) {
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

const char* sweepMethodName(SweepMethod method) {
  switch (method) {
    case SweepMethod::kExact:
      return "exact";
    case SweepMethod::kExactBound:
      return "exact-bound";
    case SweepMethod::kSimulation:
      break;
  }
  return "simulation";
}

SweepTable computeSweep(const SweepRequest& request,
                        const std::atomic<bool>& stop) {
  SweepTable table;
  table.request = request;
  std::vector<SweepRow> rows;
  for (std::int32_t dice = request.dice.first; dice <= request.dice.last; ++dice) {
    for (std::int32_t extra = request.extra.first; extra <= request.extra.last;
         ++extra) {
      SweepRow row;
      row.settings = {request.faces, dice, extra,
                      request.rule && correctionRuleApplies(dice, request.faces, extra)};
      rows.push_back(row);
    }
  }
  // The exact rows first, one per thread: each law is computed on one core.
  // The simulated rows then follow one by one, each on every core.
  std::vector<RowOutcome> outcomes(rows.size(), RowOutcome::kStopped);
  std::atomic<std::size_t> next = 0;
  exact::Options options;
  options.cancel = &stop;
  auto work = [&] {
    for (std::size_t i = next++; i < rows.size() && !stop.load(); i = next++) {
      outcomes[i] = exactRow(exactSetting(rows[i].settings, request.law),
                             options, &rows[i]);
    }
  };
  {
    std::vector<std::jthread> workers;
    int threads = std::min<int>(request.threads, static_cast<int>(rows.size()));
    for (int t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (outcomes[i] == RowOutcome::kSimulate &&
        simulatedRow(request, stop, &rows[i])) {
      outcomes[i] = RowOutcome::kDone;
    }
    if (outcomes[i] != RowOutcome::kDone) {
      table.interrupted = true;
      break;
    }
    table.rows.push_back(rows[i]);
  }
  return table;
}

std::string formatSweep(const SweepTable& table, OutputFormat format) {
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
