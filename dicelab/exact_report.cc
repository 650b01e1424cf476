/*
 * Renders an exact law, or the cheap figures used in its place, as text for a person or as JSON or
 * CSV for programs. formatExactReport picks formatExactText, formatExactJson or formatExactCsv by
 * format, and all three read the same ExactRecord. The helpers keep the human and machine forms in
 * step: number and jsonNumber both round to kDigits, methodName and failText cover the same
 * FailMethod cases, and missingMoments and missingMomentsKey give matching reasons for a missing
 * mean. formatCheapReport writes text lines, or builds one JSON object that it either dumps or
 * flattens into a one-row CSV.
 */
#include "dicelab/exact_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

#include "dicelab/chance_text.h"
#include "dicelab/number_format.h"
#include "dicelab/report_line.h"
#include "dicelab/setting_text.h"
#include "dicelab/text_columns.h"
#include "dicelab/translation.h"
#include "dicelab/valid_trials_note.h"
#include "exact/law_tail.h"

namespace dicelab {

namespace {

// Shared by the text, CSV and JSON forms, so each one shows a probability with the same 12
// significant digits.
constexpr int kDigits = 12;

// Text form of a figure. Both infinities print as "infinite", because std::isinf ignores the sign.
// Zero is written directly as "0" and is not passed to formatSignificant.
std::string number(double value) {
  if (std::isinf(value)) return "infinite";
  if (value == 0) return "0";
  return formatSignificant(value, kDigits);
}

// The same rounding for machine formats: a JSON number of at most 12
// significant digits.
nlohmann::ordered_json jsonNumber(double value) {
  // JSON has no infinity or NaN, so each non-finite value becomes null.
  if (!std::isfinite(value)) return nullptr;
  // Parsing the 12-digit text back into a double makes the JSON number carry the same digits that
  // the text form shows.
  return std::stod(formatSignificant(value, kDigits));
}

// Every law other than kFair is described as the engine's law.
std::string describeLaw(study::FaceLaw law) {
  return law == study::FaceLaw::kFair
             ? tr("fair (every face 1/F)")
             : tr("engine (dicetrial's generator: draw % F + 1 over 0..32767)");
}

// Returns null for kNotComputed, and also for any value that falls out of the switch. Callers
// treat null as "P(fail) has no numbers".
const char* methodName(exact::FailMethod method) {
  switch (method) {
    case exact::FailMethod::kExact:
      return "exact";
    case exact::FailMethod::kBounds:
      return "bounds";
    case exact::FailMethod::kNotComputed:
      break;
  }
  return nullptr;
}

// Builds the P(fail) wording. Whether the value is exact, a bound or missing decides the form.
std::string failText(exact::FailMethod method, double value, double low, double high) {
  switch (method) {
    case exact::FailMethod::kExact:
      // For an exact value, high above low means some mass stayed unresolved and could still be
      // failure. For example, value 0.01 with high 0.0100003 prints "0.01 (exact; up to 0.0100003
      // with the unresolved mass)".
      if (high > low) {
        return trFormat("{} (exact; up to {} with the unresolved mass)", number(value),
                        number(high));
      }
      return trFormat("{} (exact)", number(value));
    case exact::FailMethod::kBounds:
      // Too small for the chain to resolve: a bound, never an exact 0.
      if (low == 0) return trFormat("below {} (proven bound)", number(high));
      return trFormat("between {} and {} (proven bounds)", number(low), number(high));
    case exact::FailMethod::kNotComputed:
      break;
  }
  // Reached for kNotComputed and for any value the switch does not list.
  return tr("not computed");
}

// Why a mean or sd has no value; empty when it has one.
std::string missingMoments(bool computed, double mean) {
  // The overflow case is checked first: when the moments were not computed, their mean holds
  // nothing worth testing for infinity.
  if (!computed) {
    return tr("not computed: its sums overflow double precision with this many dice");
  }
  // An infinite mean marks a law whose trials need not end, so it is shown as a reason and not as
  // a number.
  if (std::isinf(mean)) {
    return tr("none without the capacity limit: rho >= 1, so a trial need not end");
  }
  return "";
}

// The same reason for programs.
const char* missingMomentsKey(bool computed, double mean) {
  // Checks in the same order as missingMoments, so the JSON key and the text reason always agree.
  if (!computed) return "overflow";
  if (std::isinf(mean)) return "no_end_without_limit";
  return nullptr;
}

// The critical note takes priority over the value. When rho is not critical, a positive rho gets
// the note that every trial ends, and 0 or below prints bare.
std::string rhoText(double rho, bool critical) {
  if (critical) {
    return trFormat("{} (critical or above: long trials and capacity errors take over)",
                    number(rho));
  }
  if (rho > 0) return trFormat("{} (below 1: every trial ends)", number(rho));
  return number(rho);
}

// Every row to 12 digits, in the columns programs have read since the first
// version.
std::string fullTable(const exact::ExactLaw& law) {
  // Columns start at fixed offsets 0, 10 and 30. resize pads each piece with spaces up to that
  // offset.
  std::string header = "r";
  header.resize(10, ' ');
  header += "P(r)";
  header.resize(30, ' ');
  std::string text = header + "P(result >= r)\n";
  // tail[k] is P(result >= firstResult + k), so it shares its index with probability[k].
  const std::vector<double> tail = exact::atLeastProbabilities(law);
  for (std::size_t k = 0; k < law.probability.size(); ++k) {
    // Row k stands for the result firstResult + k, shown with digit grouping.
    std::string row = formatGrouped(law.firstResult + static_cast<std::int64_t>(k));
    row.resize(10, ' ');
    row += number(law.probability[k]);
    row.resize(30, ' ');
    text += row + number(tail[k]) + "\n";
  }
  return text;
}

// The rows a person reads, in percentages, each column aligned on the right
// so that the decimal points stand in one line.
std::string shortTable(const exact::ExactLaw& law) {
  const std::vector<double> tail = exact::atLeastProbabilities(law);
  // Only the first kept rows are printed. The line added at the end tells which results are left
  // out.
  const std::size_t kept = exact::readableRowCount(law);
  // The heading is the first entry of rows, so its widths count when the columns are sized.
  std::vector<std::array<std::string, 3>> rows = {{"r", "P(r)", tr("P(result >= r)")}};
  for (std::size_t k = 0; k < kept; ++k) {
    rows.push_back({formatGrouped(law.firstResult + static_cast<std::int64_t>(k)),
                    formatPercentage(law.probability[k]), formatPercentage(tail[k])});
  }
  // Widths are measured in terminal columns, not bytes, so a translated heading with multibyte
  // characters still lines up.
  std::array<std::size_t, 3> widths{};
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      widths[i] = std::max(widths[i], terminalColumns(row[i]));
    }
  }
  std::string text;
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      // Each cell is right-aligned: it is padded by its column's width minus its own width, plus a
      // 4-space gap before every column after the first. For example, with a column width of 6,
      // "5.5%" gets 2 + 4 spaces.
      text += std::string(widths[i] - terminalColumns(row[i]) + (i > 0 ? 4 : 0), ' ') +
              row[i];
    }
    text += "\n";
  }
  // The rows left out run from the first unshown result to lastResult. kReadableTail is turned
  // into a percentage to match the table.
  if (kept < law.probability.size()) {
    text += trFormat("P(result >= r) is below {} from {} to {} (R): --table "
                     "full shows those rows",
                     formatShortest(exact::kReadableTail * 100) + "%",
                     formatGrouped(law.firstResult + static_cast<std::int64_t>(kept)),
                     formatGrouped(law.lastResult())) +
            "\n";
  }
  return text;
}

}  // namespace

std::string formatExactText(const ExactRecord& record) {
  // The lines come in a fixed order: setting, law, table basis, P(fail), then the figures, then
  // the table.
  const exact::ExactLaw& law = record.result;
  std::string text;
  addReportLine(&text, tr("setting"), describeSetting(record.settings, record.idleRule));
  addReportLine(&text, tr("law"), describeLaw(record.law));
  // For a table that ignores the capacity limit, pFailHigh is quoted as how far it can stray from
  // the valid-trial law.
  addReportLine(&text, tr("table"),
          law.basis == exact::Basis::kValidTrials
              ? std::string(tr("P(result = r and the trial is valid)"))
              : trFormat("P(result = r) without the capacity limit (within {} of the "
                         "valid-trial law)",
                         number(law.pFailHigh)));
  addReportLine(&text, tr("P(fail)"),
          failText(law.failMethod, law.pFail, law.pFailLow, law.pFailHigh));
  // With no valid trial there is nothing to average or tabulate, so the report stops after P(fail)
  // and rho.
  if (!law.anyValidTrial) {
    addReportLine(&text, tr("valid trials"),
                  tr("none: every trial ends in the capacity error, so there is no "
                     "mean, sd, percentile or table"));
    addReportLine(&text, tr("rho"), rhoText(law.rho, law.critical));
    return text;
  }
  // The note needs a computed P(fail). An exact value passes itself as both ends of the range; a
  // bounds result passes its low and high.
  if (law.failMethod != exact::FailMethod::kNotComputed && failIsNotable(law.pFail)) {
    addReportLine(&text, tr("note"),
                  law.failMethod == exact::FailMethod::kExact
                      ? exactFailNote(law.pFail, law.pFail)
                      : exactFailNote(law.pFailLow, law.pFailHigh));
  }
  // Computed once, so mean and sd always show the same reason when either is missing.
  const std::string missing = missingMoments(law.momentsComputed, law.mean);
  addReportLine(&text, tr("mean"), missing.empty() ? number(law.mean) : missing);
  addReportLine(&text, tr("sd"), missing.empty() ? number(law.sd) : missing);
  std::string percentiles;
  // After five levels the list wraps onto a new line, indented by the label width so that it
  // continues under the values. Within a line, entries are separated by three spaces.
  for (std::size_t i = 0; i < exact::kPercentileLevels.size(); ++i) {
    if (i == 5) percentiles += "\n" + std::string(kReportLabelWidth, ' ');
    if (i % 5 != 0) percentiles += "   ";
    percentiles += std::to_string(exact::kPercentileLevels[i]) + "%: " +
                   (law.percentiles[i] ? formatGrouped(*law.percentiles[i]) : std::string(">R"));
  }
  addReportLine(&text, tr("percentiles"), percentiles);
  addReportLine(&text, tr("rho"), rhoText(law.rho, law.critical));
  addChanceLines(&text, record.chances);
  addReportLine(&text, tr("results"),
          trFormat("{} to {} (R)", formatGrouped(law.firstResult),
                   formatGrouped(law.lastResult())));
  // Compares the mass dropped beyond R with the tail tolerance that was asked for.
  addReportLine(&text, tr("beyond R"),
          trFormat("{} (asked: at most {})", number(law.droppedTail),
                   formatShortest(record.tailEps)));
  // The unresolved line appears only when some mass stayed unresolved.
  if (law.unresolved > 0) addReportLine(&text, tr("unresolved"), number(law.unresolved));
  text += "\n";
  text += record.fullTable ? fullTable(law) : shortTable(law);
  return text;
}

std::string formatExactJson(const ExactRecord& record) {
  const exact::ExactLaw& law = record.result;
  // ordered_json keeps keys in insertion order, so the fields appear in the order they are set
  // below.
  nlohmann::ordered_json report;
  report["setting"] = settingJson(record.settings, record.idleRule);
  report["law"] = study::lawName(record.law);
  report["computed"] = true;
  report["basis"] = law.basis == exact::Basis::kValidTrials ? "valid" : "without_limit";
  report["any_valid_trial"] = law.anyValidTrial;
  // Having no valid trial takes priority over the other reasons for missing moments.
  if (!law.anyValidTrial) {
    report["moments_missing"] = "no_valid_trial";
  } else if (const char* missing = missingMomentsKey(law.momentsComputed, law.mean)) {
    report["moments_missing"] = missing;
  } else {
    report["mean"] = jsonNumber(law.mean);
    report["sd"] = jsonNumber(law.sd);
  }
  // P(fail) not computed (its bounds cost too much) has no number at all.
  if (const char* method = methodName(law.failMethod)) {
    report["p_fail"] = jsonNumber(law.pFail);
    report["p_fail_method"] = method;
    // Both ends are sent even for an exact value, where they may be equal.
    report["p_fail_bounds"] = nlohmann::ordered_json::array({jsonNumber(law.pFailLow), jsonNumber(law.pFailHigh)});
  } else {
    report["p_fail_missing"] = "not_computed";
  }
  report["dropped_tail"] = jsonNumber(law.droppedTail);
  report["unresolved"] = jsonNumber(law.unresolved);
  // tailEps is the value asked for, written as given without 12-digit rounding.
  report["tail_eps"] = record.tailEps;
  report["rho"] = jsonNumber(law.rho);
  report["critical"] = law.critical;
  report["max_child"] = law.maxChild;
  nlohmann::ordered_json percentiles = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < exact::kPercentileLevels.size(); ++i) {
    percentiles[std::to_string(exact::kPercentileLevels[i])] =
        law.percentiles[i] ? nlohmann::ordered_json(*law.percentiles[i]) : nlohmann::ordered_json(nullptr);
  }
  // Percentiles are included only when some trial is valid. Otherwise the built object is dropped.
  if (law.anyValidTrial) report["percentiles"] = std::move(percentiles);
  report["chances"] = chancesJson(record.chances);
  nlohmann::ordered_json distribution = nlohmann::ordered_json::array();
  for (std::size_t k = 0; k < law.probability.size(); ++k) {
    // Each entry is a [result, probability] pair, in ascending order of result.
    distribution.push_back({law.firstResult + static_cast<std::int64_t>(k), jsonNumber(law.probability[k])});
  }
  report["distribution"] = std::move(distribution);
  return report.dump() + "\n";
}

std::string formatExactCsv(const ExactRecord& record) {
  // When chances were asked for, their CSV replaces the distribution table entirely.
  if (record.chancesAsked) return chancesCsv(record.chances);
  const exact::ExactLaw& law = record.result;
  std::string text = "result,probability,at_least,at_most\n";
  const std::vector<double> tail = exact::atLeastProbabilities(law);
  // The running total for at_most is kept in long double, to limit rounding that builds up over
  // many rows. Row k holds the sum of probability[0..k].
  long double below = 0.0L;
  for (std::size_t k = 0; k < law.probability.size(); ++k) {
    below += law.probability[k];
    // The result is written by std::to_string, without the digit grouping used in the text form.
    text += std::to_string(law.firstResult + static_cast<std::int64_t>(k)) + "," +
            number(law.probability[k]) + "," + number(tail[k]) + "," +
            number(static_cast<double>(below)) + "\n";
  }
  return text;
}

std::string formatExactReport(const ExactRecord& record, OutputFormat format) {
  switch (format) {
    case OutputFormat::kJson:
      return formatExactJson(record);
    case OutputFormat::kCsv:
      return formatExactCsv(record);
    case OutputFormat::kText:
      break;
  }
  // kText, and any value the switch does not list, fall back to text.
  return formatExactText(record);
}

std::string formatCheapReport(const dice::EngineSettings& settings,
                              study::FaceLaw law,
                              const exact::CheapFigures& figures,
                              OutputFormat format, IdleRule idle) {
  // Looked up once and reused in both the JSON and CSV branches, where null means P(fail) was not
  // computed.
  const char* method = methodName(figures.failMethod);
  // Text returns early. JSON and CSV share the object built below.
  if (format == OutputFormat::kText) {
    std::string text;
    addReportLine(&text, tr("setting"), describeSetting(settings, idle));
    addReportLine(&text, tr("law"), describeLaw(law));
    const std::string missing = missingMoments(figures.momentsComputed, figures.mean);
    addReportLine(&text, tr("mean"),
                  missing.empty() ? trFormat("{} (exact, without the capacity limit)",
                                             number(figures.mean))
                                  : missing);
    addReportLine(&text, tr("sd"),
                  missing.empty() ? trFormat("{} (exact, without the capacity limit)",
                                             number(figures.sd))
                                  : missing);
    addReportLine(&text, tr("P(fail)"), failText(figures.failMethod, figures.pFail,
                                           figures.pFailLow, figures.pFailHigh));
    addReportLine(&text, tr("rho"), rhoText(figures.rho, figures.critical));
    return text;
  }
  nlohmann::ordered_json report;
  report["setting"] = settingJson(settings, idle);
  report["law"] = study::lawName(law);
  report["computed"] = false;
  // The cheap JSON gives bounds on P(fail) but never a p_fail value, and it has no table fields.
  const char* missing = missingMomentsKey(figures.momentsComputed, figures.mean);
  if (missing) {
    report["moments_missing"] = missing;
  } else {
    report["mean"] = jsonNumber(figures.mean);
    report["sd"] = jsonNumber(figures.sd);
  }
  if (method) {
    report["p_fail_method"] = method;
    report["p_fail_bounds"] = nlohmann::ordered_json::array({jsonNumber(figures.pFailLow), jsonNumber(figures.pFailHigh)});
  } else {
    report["p_fail_missing"] = "not_computed";
  }
  report["rho"] = jsonNumber(figures.rho);
  report["critical"] = figures.critical;
  // Only JSON dumps the object. CSV flattens the same figures below.
  if (format == OutputFormat::kJson) return report.dump() + "\n";
  // A figure without a value is an empty cell: every row has every column.
  std::string header, row;
  // Appends a name to header and a value to row in step, with a comma before all but the first, so
  // the two lines always have the same number of fields.
  auto field = [&](const std::string& name, const std::string& value) {
    if (!header.empty()) {
      header += ",";
      row += ",";
    }
    header += name;
    row += value;
  };
  field("mean", missing ? "" : number(figures.mean));
  field("sd", missing ? "" : number(figures.sd));
  field("p_fail_low", method ? number(figures.pFailLow) : "");
  field("p_fail_high", method ? number(figures.pFailHigh) : "");
  // rho is written in every case. An infinite rho prints as "infinite".
  field("rho", number(figures.rho));
  return header + "\n" + row + "\n";
}

}  // namespace dicelab
