/*
 * Turns a finished run's SimulationRecord into text, JSON or CSV, and formatReport picks the form
 * from OutputFormat. Each function only reads the record's summary, valid-result distribution and
 * run data, so they can be called in any order. A figure held as an empty optional is left out or
 * written as "none" in text and becomes null in JSON. Chances come ready-made from the caller:
 * null means none were asked for, and in CSV a non-null pointer replaces the distribution table
 * entirely.
 */
#include "dicelab/simulation_report.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "dicelab/chance_text.h"
#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"
#include "dicelab/report_line.h"
#include "dicelab/setting_text.h"
#include "dicelab/translation.h"
#include "dicelab/valid_trials_note.h"

namespace dicelab {

namespace {

// The engine line casts the seed to 32 bits: 2^32 + 5 shows as 5, while the seed line prints the
// full value.
std::string describeLaw(const study::SimulationRecord& record) {
  if (record.law == study::FaceLaw::kFair)
    return tr("fair (PCG64, unbiased faces)");
  return trFormat("engine (dicetrial's generator seeded with {})",
                  static_cast<std::uint32_t>(record.seed));
}

// Value and error go through one formatEstimate call, giving text such as "3.00 ± 0.33".
std::string plusMinus(double value, double standardError) {
  EstimateText estimate = formatEstimate(value, standardError);
  return trFormat("{} ± {} (standard error)", estimate.value, estimate.error);
}

// Five levels per line: before the sixth (i == 5) a newline and kReportLabelWidth spaces put the
// rest under the value column, and three spaces separate entries except at the start of each line,
// so nine levels give "1% … 50%" then "75% … 99%".
std::string percentileLines(const study::SampleSummary& summary) {
  std::string text;
  for (std::size_t i = 0; i < study::kPercentileLevels.size(); ++i) {
    if (i == 5) text += "\n" + std::string(kReportLabelWidth, ' ');
    if (i % 5 != 0) text += "   ";
    text += std::to_string(study::kPercentileLevels[i]) +
            "%: " + formatGrouped(summary.percentiles[i]);
  }
  return text;
}

}  // namespace

std::string formatTextReport(const study::SimulationRecord& record,
                             IdleRule idle,
                             const std::vector<study::Chance>* chances) {
  const study::SampleSummary& summary = record.summary;
  std::string text;
  // First line, so a reader knows the figures are partial before reading them.
  if (record.interrupted) {
    addReportLine(&text, tr("interrupted"),
            trFormat("after {} of {} trials; the figures cover those",
                     formatGrouped(summary.trials), formatGrouped(record.requestedTrials)));
  }
  addReportLine(&text, tr("setting"), describeSetting(record.settings, idle));
  addReportLine(&text, tr("law"), describeLaw(record));
  addReportLine(&text, tr("trials"), formatGrouped(summary.trials));
  addReportLine(&text, tr("valid"), formatGrouped(summary.valid));
  addReportLine(&text, tr("capacity errors"), formatGrouped(summary.failed));
  // With no failure, 0 ± 0 would mislead, so the rule-of-three bound 3/n is shown instead: 3/3000
  // prints as 0.0010.
  if (summary.failRate) {
    addReportLine(&text, tr("P(fail)"),
            summary.failed == 0
                ? trFormat("0 (below {} with 95% confidence)",
                           formatSignificant(3.0 / summary.trials, 2))
                : plusMinus(*summary.failRate, *summary.failRateStderr));
    // Also needs a mean, so a run with no valid trial, whose mean, sd and percentiles are absent
    // anyway, gets no note.
    if (summary.mean && failIsNotable(*summary.failRate)) {
      addReportLine(&text, tr("note"), sampledFailNote(summary.failed, summary.trials));
    }
  }
  // Three cases: no mean (no valid trial), a mean without standard error shown alone, and the full
  // form with interval and sd; a zero standard error still takes the full form, as in "8 ± 0".
  if (!summary.mean) {
    addReportLine(&text, tr("mean"), tr("none (no valid trial)"));
  } else if (!summary.meanStderr) {
    addReportLine(&text, tr("mean"), formatShortest(*summary.mean));
  } else {
    addReportLine(&text, tr("mean"), plusMinus(*summary.mean, *summary.meanStderr));
    // Formatted with the mean's standard error so the bounds take the same precision as the mean
    // line.
    EstimateText low = formatEstimate(*summary.intervalLow, *summary.meanStderr);
    EstimateText high =
        formatEstimate(*summary.intervalHigh, *summary.meanStderr);
    addReportLine(&text, tr("95% interval"),
            trFormat("{} to {}", low.value, high.value));
    addReportLine(&text, tr("sd"), formatSignificant(*summary.standardDeviation, 4));
  }
  // maximum is dereferenced under the same test, so the summary must fill minimum and maximum
  // together.
  if (summary.minimum) {
    addReportLine(&text, tr("min"), formatGrouped(*summary.minimum));
    addReportLine(&text, tr("max"), formatGrouped(*summary.maximum));
    addReportLine(&text, tr("percentiles"), percentileLines(summary));
  }
  if (chances) addChanceLines(&text, *chances);
  // Never grouped: a seed is typed back to repeat the run.
  addReportLine(&text, tr("seed"), std::to_string(record.seed));
  // Three decimals, so 0.25 s prints as "0.250"; the rate (12 / 0.25 = 48 trials/s) is left out
  // when time or trial count is zero.
  std::string seconds = fmt::format("{:.3f}", record.elapsedSeconds);
  std::string elapsed =
      record.elapsedSeconds > 0 && summary.trials > 0
          ? trFormat("{} s ({} trials/s)", seconds,
                     formatCompactCount(static_cast<double>(summary.trials) /
                                        record.elapsedSeconds))
          : trFormat("{} s", seconds);
  addReportLine(&text, tr("elapsed"), elapsed);
  return text;
}

std::string formatJsonReport(const study::SimulationRecord& record,
                             IdleRule idle,
                             const std::vector<study::Chance>* chances) {
  const study::SampleSummary& summary = record.summary;
  // Maps an empty optional to null and otherwise to its value, for any optional field.
  auto optional = [](const auto& value) -> nlohmann::ordered_json {
    if (!value) return nullptr;
    return *value;
  };
  // ordered_json keeps insertion order, so keys come out as assigned here, not sorted.
  nlohmann::ordered_json report;
  report["setting"] = settingJson(record.settings, idle);
  report["law"] = study::lawName(record.law);
  report["seed"] = record.seed;
  report["trials"] = summary.trials;
  report["requested_trials"] = record.requestedTrials;
  report["interrupted"] = record.interrupted;
  report["valid"] = summary.valid;
  report["failed"] = summary.failed;
  report["p_fail"] = optional(summary.failRate);
  report["p_fail_stderr"] = optional(summary.failRateStderr);
  report["mean"] = optional(summary.mean);
  report["mean_stderr"] = optional(summary.meanStderr);
  report["mean_ci95"] =
      summary.intervalLow
          ? nlohmann::ordered_json::array({*summary.intervalLow, *summary.intervalHigh})
          : nlohmann::ordered_json(nullptr);
  report["sd"] = optional(summary.standardDeviation);
  report["min"] = optional(summary.minimum);
  report["max"] = optional(summary.maximum);
  nlohmann::ordered_json percentiles = nullptr;
  // Null rather than an empty object when no trial was valid.
  if (summary.valid > 0) {
    percentiles = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < study::kPercentileLevels.size(); ++i) {
      percentiles[std::to_string(study::kPercentileLevels[i])] =
          summary.percentiles[i];
    }
  }
  report["percentiles"] = percentiles;
  // Always an array, [] when no chances were asked for.
  report["chances"] = chances ? chancesJson(*chances) : nlohmann::ordered_json::array();
  nlohmann::ordered_json distribution = nlohmann::ordered_json::array();
  record.validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    distribution.push_back({result, count});
  });
  report["distribution"] = std::move(distribution);
  report["threads"] = record.threads;
  report["elapsed_seconds"] = record.elapsedSeconds;
  report["trials_per_second"] =
      record.elapsedSeconds > 0
          ? nlohmann::ordered_json(static_cast<double>(summary.trials) /
                           record.elapsedSeconds)
          : nlohmann::ordered_json(nullptr);
  // dump() without an indent gives one line; the newline ends it.
  return report.dump() + "\n";
}

std::string formatCsvReport(const study::SimulationRecord& record,
                            const std::vector<study::Chance>* chances) {
  if (chances) return chancesCsv(*chances);
  std::string text = "result,count,probability,at_least\n";
  const double valid = static_cast<double>(record.summary.valid);
  // Starts at all valid trials and drops by each count after its row, so each row gets the share
  // at or above its result: counts 1, 2, 3, 4 of 10 give 10, 9, 7, 4, that is 1, 0.9, 0.7, 0.4.
  // With no valid trial forEach visits nothing and nothing is divided.
  std::uint64_t atLeast = record.summary.valid;
  record.validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    text += std::to_string(result) + "," + std::to_string(count) + "," +
            formatShortest(static_cast<double>(count) / valid) + "," +
            formatShortest(static_cast<double>(atLeast) / valid) + "\n";
    atLeast -= count;
  });
  return text;
}

std::string formatReport(const study::SimulationRecord& record,
                         OutputFormat format, IdleRule idle,
                         const std::vector<study::Chance>* chances) {
  // kText breaks out so the final return also serves any value not listed.
  switch (format) {
    case OutputFormat::kJson:
      return formatJsonReport(record, idle, chances);
    case OutputFormat::kCsv:
      return formatCsvReport(record, chances);
    case OutputFormat::kText:
      break;
  }
  return formatTextReport(record, idle, chances);
}

}  // namespace dicelab
