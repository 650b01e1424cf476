#include "dicelab/check_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"
#include "dicelab/report_line.h"
#include "dicelab/simulation_report.h"

namespace dicelab {

namespace {

const char* correctedField(dice::SettingRule rule) {
  switch (rule) {
    case dice::SettingRule::kFacesAboveMax:
    case dice::SettingRule::kFacesBelowMin:
      return "faces";
    case dice::SettingRule::kDiceAboveMax:
    case dice::SettingRule::kDiceBelowZero:
      return "dice";
    case dice::SettingRule::kExtraDiceAboveMax:
      break;
  }
  return "extra";
}

std::string enteredText(const dice::StatSettings& entered) {
  return std::to_string(entered.diceCount) + "D" +
         std::to_string(entered.faces) + "/追加:" +
         std::to_string(entered.extraDice) + "/修正:" +
         std::to_string(entered.correctionRule);
}

std::string correctionsText(const CheckRecord& record) {
  std::string text;
  for (const dice::SettingCorrection& correction : record.corrections) {
    if (!text.empty()) text += "; ";
    text += std::string(correctedField(correction.rule)) + " " +
            std::to_string(correction.oldValue) + " played as " +
            std::to_string(correction.newValue);
  }
  int rule = record.entered.correctionRule;
  if (rule != 0 && rule != 1) {
    if (!text.empty()) text += "; ";
    text += "correction rule " + std::to_string(rule) +
            " played as off (only 1 turns it on)";
  }
  return text;
}

// A p-value below the smallest double comes back as 0.
std::string pValueText(double p) {
  return p == 0.0 ? "below 1e-300" : formatSignificant(p, 3);
}

std::string failureText(const FailureFigures& failure) {
  if (failure.exact && failure.high == 0.0) return "0";
  if (failure.exact) return formatSignificant(failure.high, 4);
  return "between " + formatSignificant(failure.low, 3) + " and " +
         formatSignificant(failure.high, 3);
}

}  // namespace

std::string verdictText(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  if (a.agrees) {
    return std::string("the run agrees with the exact law (") +
           (a.pValue ? "p >= 0.001, " : "") + "|z| < 4)";
  }
  std::string reasons;
  auto add = [&reasons](const std::string& reason) {
    reasons += (reasons.empty() ? "" : "; ") + reason;
  };
  if (a.pValue && *a.pValue < study::kMinPValue) {
    add("p " + std::string(*a.pValue == 0.0 ? "" : "= ") +
        pValueText(*a.pValue) + (*a.pValue == 0.0 ? "" : " < 0.001"));
  }
  if (!(std::abs(a.meanZ) < study::kMaxMeanZ)) {
    add("|z| = " + formatFixed(std::abs(a.meanZ), 2) + " >= 4");
  }
  if (a.ruledOut > 0) {
    add(std::to_string(a.ruledOut) + (a.ruledOut == 1 ? " result" : " results") +
        " the law rules out (the first: " + std::to_string(*a.firstRuledOut) +
        ")");
  }
  return "the run does not agree with the exact law: " + reasons;
}

std::string formatCheckText(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  std::string text;
  addReportLine(&text, "folder", record.folder);
  addReportLine(&text, "setting",
                describeSetting(record.played) + " (stat.dat: " +
                    enteredText(record.entered) + ")");
  std::string corrections = correctionsText(record);
  if (!corrections.empty()) addReportLine(&text, "corrections", corrections);
  addReportLine(&text, "law", "engine (dicetrial's generator), exact");
  addReportLine(&text, "valid trials", std::to_string(a.trials));
  addReportLine(&text, "mean",
                formatSignificant(a.sampleMean, 7) + " in the files, " +
                    formatSignificant(record.exactMean, 7) +
                    " exact: z = " + formatFixed(a.meanZ, 2));
  std::string chiSquare;
  if (!record.tableCompared) {
    chiSquare = "not made: the exact table of this setting is out of reach";
  } else if (!a.pValue) {
    chiSquare = "not made: too few trials for two classes of " +
                formatShortest(study::kMinExpectedCount) + " expected";
  } else {
    chiSquare = formatFixed(a.chiSquare, 2) + " on " +
                std::to_string(a.degreesOfFreedom) + " degrees of freedom (" +
                std::to_string(a.classes.size()) + " classes of " +
                formatShortest(study::kMinExpectedCount) +
                " or more expected): p " + (*a.pValue == 0.0 ? "" : "= ") +
                pValueText(*a.pValue);
  }
  addReportLine(&text, "chi-square", chiSquare);
  addReportLine(&text, "capacity error",
                "exact rate " + failureText(record.failure) +
                    "; the files keep valid trials only, so the observed "
                    "rate is unknown and the tests are on valid trials");
  addReportLine(&text, "verdict", verdictText(record));
  return text;
}

std::string formatCheckJson(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  using Json = nlohmann::ordered_json;
  Json report;
  report["folder"] = record.folder;
  report["setting"] = {{"dice", record.played.diceCount},
                       {"faces", record.played.faces},
                       {"extra", record.played.extraDice},
                       {"rule", record.played.correctionRule}};
  report["entered"] = {{"dice", record.entered.diceCount},
                       {"faces", record.entered.faces},
                       {"extra", record.entered.extraDice},
                       {"rule", record.entered.correctionRule}};
  Json corrections = Json::array();
  for (const dice::SettingCorrection& correction : record.corrections) {
    corrections.push_back({{"field", correctedField(correction.rule)},
                           {"entered", correction.oldValue},
                           {"played", correction.newValue}});
  }
  report["corrections"] = std::move(corrections);
  report["law"] = "engine";
  report["trials"] = a.trials;
  report["mean"] = a.sampleMean;
  report["exact_mean"] = record.exactMean;
  report["exact_sd"] = record.exactSd;
  report["mean_z"] = a.meanZ;
  report["chi_square"] = a.pValue ? Json(a.chiSquare) : Json(nullptr);
  report["degrees_of_freedom"] =
      a.pValue ? Json(a.degreesOfFreedom) : Json(nullptr);
  report["p_value"] = a.pValue ? Json(*a.pValue) : Json(nullptr);
  Json classes = Json::array();
  for (const study::ResultClass& c : a.classes) {
    classes.push_back({c.low, c.high ? Json(*c.high) : Json(nullptr),
                       c.observed, c.expected});
  }
  report["classes"] = std::move(classes);
  report["ruled_out"] = a.ruledOut;
  report["p_fail"] =
      record.failure.exact ? Json(record.failure.high) : Json(nullptr);
  report["p_fail_method"] = record.failure.exact ? "exact" : "bounds";
  report["p_fail_bounds"] = {record.failure.low, record.failure.high};
  report["p_fail_observed"] = nullptr;
  report["agrees"] = a.agrees;
  report["verdict"] = verdictText(record);
  return report.dump() + "\n";
}

std::string formatCheckCsv(const CheckRecord& record) {
  std::string text = "low,high,observed,expected\n";
  for (const study::ResultClass& c : record.agreement.classes) {
    text += std::to_string(c.low) + "," +
            (c.high ? std::to_string(*c.high) : std::string()) + "," +
            std::to_string(c.observed) + "," + formatShortest(c.expected) +
            "\n";
  }
  return text;
}

std::string formatCheckReport(const CheckRecord& record, OutputFormat format) {
  switch (format) {
    case OutputFormat::kJson:
      return formatCheckJson(record);
    case OutputFormat::kCsv:
      return formatCheckCsv(record);
    case OutputFormat::kText:
      break;
  }
  return formatCheckText(record);
}

}  // namespace dicelab
