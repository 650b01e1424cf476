#include "dicelab/simulation_report.h"

#include <nlohmann/json.hpp>

#include "dicelab/number_format.h"

namespace dicelab {

namespace {

std::string describeSetting(const dice::EngineSettings& settings) {
  std::string text = std::to_string(settings.diceCount) + "d" +
                     std::to_string(settings.faces);
  if (settings.extraDice < 0) return text + ", one roll without matching";
  if (settings.extraDice == 0) {
    text += ", no extra dice";
  } else {
    text += ", " + std::to_string(settings.extraDice) +
            (settings.extraDice == 1 ? " extra die" : " extra dice") +
            " per surviving group";
  }
  return text + (settings.correctionRule ? ", correction rule on"
                                         : ", correction rule off");
}

std::string describeLaw(const SimulationRecord& record) {
  if (record.law == Law::kFair) return "fair (PCG64, unbiased faces)";
  return "engine (dicetrial's generator seeded with " +
         std::to_string(static_cast<std::uint32_t>(record.seed)) + ")";
}

void addLine(std::string* text, const char* label, const std::string& value) {
  std::string line = label;
  line.resize(17, ' ');
  *text += line + value + "\n";
}

std::string plusMinus(double value, double standardError) {
  EstimateText estimate = formatEstimate(value, standardError);
  return estimate.value + " ± " + estimate.error + " (standard error)";
}

std::string percentileLines(const SampleSummary& summary) {
  std::string text;
  for (std::size_t i = 0; i < kPercentileLevels.size(); ++i) {
    if (i == 5) text += "\n" + std::string(17, ' ');
    if (i % 5 != 0) text += "   ";
    text += std::to_string(kPercentileLevels[i]) + "%: " +
            std::to_string(summary.percentiles[i]);
  }
  return text;
}

}  // namespace

std::string formatTextReport(const SimulationRecord& record) {
  const SampleSummary& summary = record.summary;
  std::string text;
  if (record.interrupted) {
    addLine(&text, "interrupted",
            "after " + std::to_string(summary.trials) + " of " +
                std::to_string(record.requestedTrials) +
                " trials; the figures cover those");
  }
  addLine(&text, "setting", describeSetting(record.settings));
  addLine(&text, "law", describeLaw(record));
  addLine(&text, "trials", std::to_string(summary.trials));
  addLine(&text, "valid", std::to_string(summary.valid));
  addLine(&text, "capacity errors", std::to_string(summary.failed));
  if (summary.failRate) {
    addLine(&text, "P(fail)",
            summary.failed == 0
                ? "0 (below " + formatSignificant(3.0 / summary.trials, 2) +
                      " with 95% confidence)"
                : plusMinus(*summary.failRate, *summary.failRateStderr));
  }
  if (!summary.mean) {
    addLine(&text, "mean", "none (no valid trial)");
  } else if (!summary.meanStderr) {
    addLine(&text, "mean", formatShortest(*summary.mean));
  } else {
    addLine(&text, "mean", plusMinus(*summary.mean, *summary.meanStderr));
    EstimateText low = formatEstimate(*summary.intervalLow, *summary.meanStderr);
    EstimateText high =
        formatEstimate(*summary.intervalHigh, *summary.meanStderr);
    addLine(&text, "95% interval", low.value + " to " + high.value);
    addLine(&text, "sd", formatSignificant(*summary.standardDeviation, 4));
  }
  if (summary.minimum) {
    addLine(&text, "min", std::to_string(*summary.minimum));
    addLine(&text, "max", std::to_string(*summary.maximum));
    addLine(&text, "percentiles", percentileLines(summary));
  }
  addLine(&text, "seed", std::to_string(record.seed));
  std::string elapsed = formatFixed(record.elapsedSeconds, 3) + " s";
  if (record.elapsedSeconds > 0 && summary.trials > 0) {
    elapsed += " (" +
               formatCompactCount(static_cast<double>(summary.trials) /
                                  record.elapsedSeconds) +
               " trials/s)";
  }
  addLine(&text, "elapsed", elapsed);
  return text;
}

std::string formatJsonReport(const SimulationRecord& record) {
  const SampleSummary& summary = record.summary;
  auto optional = [](const auto& value) -> nlohmann::ordered_json {
    if (!value) return nullptr;
    return *value;
  };
  nlohmann::ordered_json report;
  report["setting"] = {{"dice", record.settings.diceCount},
                       {"faces", record.settings.faces},
                       {"extra", record.settings.extraDice},
                       {"rule", record.settings.correctionRule}};
  report["law"] = lawName(record.law);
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
  if (summary.valid > 0) {
    percentiles = nlohmann::ordered_json::object();
    for (std::size_t i = 0; i < kPercentileLevels.size(); ++i) {
      percentiles[std::to_string(kPercentileLevels[i])] =
          summary.percentiles[i];
    }
  }
  report["percentiles"] = percentiles;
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
  return report.dump() + "\n";
}

std::string formatCsvReport(const SimulationRecord& record) {
  std::string text = "result,count,probability,at_least\n";
  const double valid = static_cast<double>(record.summary.valid);
  std::uint64_t atLeast = record.summary.valid;
  record.validResults.forEach([&](std::int64_t result, std::uint64_t count) {
    text += std::to_string(result) + "," + std::to_string(count) + "," +
            formatShortest(static_cast<double>(count) / valid) + "," +
            formatShortest(static_cast<double>(atLeast) / valid) + "\n";
    atLeast -= count;
  });
  return text;
}

std::string formatReport(const SimulationRecord& record, OutputFormat format) {
  switch (format) {
    case OutputFormat::kJson:
      return formatJsonReport(record);
    case OutputFormat::kCsv:
      return formatCsvReport(record);
    case OutputFormat::kText:
      break;
  }
  return formatTextReport(record);
}

}  // namespace dicelab
