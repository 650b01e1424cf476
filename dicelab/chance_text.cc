/*
 * Turns study::Chance values into a person's text, table cells, JSON and CSV. percentText and
 * oneInText are the pieces that chanceText and chanceCellText combine. A chance with an interval
 * counts as sampled and also gets a standard error, written by formatEstimate. An end of a target
 * that holds either int64 limit is open, and it comes out as null in JSON and empty in CSV.
 */
#include "dicelab/chance_text.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "dicelab/number_format.h"
#include "dicelab/report_line.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// endJson and endCsv treat a target end equal to either limit as open; in the test, atMost(3)
// shows its low end coming out null.
constexpr std::int64_t kOpenLow = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kOpenHigh = std::numeric_limits<std::int64_t>::max();

// kAtLeast breaks out of the switch, so the return after it covers both kAtLeast and any value
// outside the three enumerators, and every path returns; the other switches here follow the same
// pattern.
const char* kindKey(study::TargetKind kind) {
  switch (kind) {
    case study::TargetKind::kAtMost:
      return "at_most";
    case study::TargetKind::kBetween:
      return "between";
    case study::TargetKind::kAtLeast:
      break;
  }
  return "at_least";
}

nlohmann::ordered_json endJson(std::int64_t value) {
  if (value == kOpenLow || value == kOpenHigh) return nullptr;
  return value;
}

std::string endCsv(std::int64_t value) {
  if (value == kOpenLow || value == kOpenHigh) return {};
  return std::to_string(value);
}

}  // namespace

std::string targetText(const study::ResultTarget& target) {
  switch (target.kind) {
    case study::TargetKind::kAtMost:
      return trFormat("at most {}", target.high);
    case study::TargetKind::kBetween:
      return trFormat("from {} to {}", target.low, target.high);
    case study::TargetKind::kAtLeast:
      break;
  }
  return trFormat("at least {}", target.low);
}

std::string targetKey(const study::ResultTarget& target) {
  switch (target.kind) {
    case study::TargetKind::kAtMost:
      return fmt::format("at_most_{}", target.high);
    case study::TargetKind::kBetween:
      return fmt::format("between_{}_{}", target.low, target.high);
    case study::TargetKind::kAtLeast:
      break;
  }
  return fmt::format("at_least_{}", target.low);
}

std::string targetHeading(const study::ResultTarget& target) {
  switch (target.kind) {
    case study::TargetKind::kAtMost:
      return fmt::format("<={}", target.high);
    case study::TargetKind::kBetween:
      return fmt::format("{}..{}", target.low, target.high);
    case study::TargetKind::kAtLeast:
      break;
  }
  return fmt::format(">={}", target.low);
}

// Values at or below 0, or at or above 1, are pinned to exact texts. Between them four significant
// digits are kept, so 0.2336 gives 23.36%, and 1e-9 comes out as 1.000e-07%.
std::string percentText(double probability) {
  if (probability <= 0) return "0%";
  if (probability >= 1) return "100%";
  return formatSignificant(probability * 100, 4) + "%";
}

// n is the reciprocal, so 0.02 gives 1 in 50; a probability of 0 is the only input that would
// divide by zero, and it is answered as never before the division.
std::string oneInText(double probability) {
  if (probability <= 0) return tr("never");
  const double n = 1 / probability;
  // Below 10 a decimal tells 1 in 1.2 from 1 in 1.4; above, three digits.
  if (n < 9.95) return trFormat("1 in {}", fmt::format("{:.1f}", n));
  // scale keeps three significant digits: for n = 12345, floor(log10 n) is 4, so scale is 100, and
  // round(123.45) times 100 gives 12,300. Below 1000 the value is simply rounded, so 999.6 becomes
  // 1,000.
  const double scale = std::pow(10.0, std::floor(std::log10(n)) - 2);
  const double rounded = n < 1000 ? std::round(n) : std::round(n / scale) * scale;
  // At 1e15 or more the grouped uint64 form is dropped for formatSignificant with three digits.
  if (rounded >= 1e15) return trFormat("1 in {}", formatSignificant(n, 3));
  return trFormat("1 in {}", formatGrouped(static_cast<std::uint64_t>(rounded)));
}

// Whether an interval is present decides the form. A sampled chance is taken to carry a standard
// error too, which is read without a check.
std::string chanceText(const study::Chance& chance) {
  if (!chance.interval) {
    return trFormat("{} ({})", percentText(chance.probability),
                    oneInText(chance.probability));
  }
  EstimateText estimate =
      formatEstimate(chance.probability * 100, *chance.standardError * 100);
  return trFormat("{}% ± {}% (95% interval {} to {}; {})", estimate.value,
                  estimate.error, percentText(chance.interval->low),
                  percentText(chance.interval->high),
                  oneInText(chance.probability));
}

// Unlike chanceText, this goes by the standard error and not by the interval. An error of exactly
// 0 falls back to the bare percentage.
std::string chanceCellText(const study::Chance& chance) {
  if (!chance.standardError || *chance.standardError == 0) {
    return percentText(chance.probability);
  }
  EstimateText estimate =
      formatEstimate(chance.probability * 100, *chance.standardError * 100);
  return estimate.value + "% ± " + estimate.error + "%";
}

void addChanceLines(std::string* text,
                    const std::vector<study::Chance>& chances) {
  for (const study::Chance& chance : chances) {
    addReportLine(text, tr("chance"),
                  targetText(chance.target) + ": " + chanceText(chance));
  }
}

// ordered_json keeps the keys in the order they are set here. The last four keys depend on the
// interval being present, just as in chanceText.
nlohmann::ordered_json chanceJson(const study::Chance& chance) {
  using Json = nlohmann::ordered_json;
  Json json;
  json["target"] = kindKey(chance.target.kind);
  json["from"] = endJson(chance.target.low);
  json["to"] = endJson(chance.target.high);
  json["probability"] = chance.probability;
  const bool sampled = chance.interval.has_value();
  json["stderr"] = sampled ? Json(*chance.standardError) : Json(nullptr);
  json["ci95"] = sampled ? Json::array({chance.interval->low, chance.interval->high})
                         : Json(nullptr);
  json["hits"] = sampled ? Json(chance.hits) : Json(nullptr);
  json["valid"] = sampled ? Json(chance.valid) : Json(nullptr);
  return json;
}

nlohmann::ordered_json chancesJson(const std::vector<study::Chance>& chances) {
  // Starting from an empty array makes an empty list dump as [] rather than null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (const study::Chance& chance : chances) list.push_back(chanceJson(chance));
  return list;
}

std::string chancesCsv(const std::vector<study::Chance>& chances) {
  // The header is written even when there are no chances. hits and valid appear only in JSON.
  std::string text = "target,from,to,probability,stderr,ci95_low,ci95_high\n";
  for (const study::Chance& chance : chances) {
    const bool sampled = chance.interval.has_value();
    text += fmt::format(
        "{},{},{},{},{},{},{}\n", kindKey(chance.target.kind),
        endCsv(chance.target.low), endCsv(chance.target.high),
        formatShortest(chance.probability),
        sampled ? formatShortest(*chance.standardError) : "",
        sampled ? formatShortest(chance.interval->low) : "",
        sampled ? formatShortest(chance.interval->high) : "");
  }
  return text;
}

}  // namespace dicelab
