/*
 * Turns a CheckRecord into the report of dicelab check, as aligned text, one JSON object, or a CSV
 * table of the chi-square classes. The text and JSON forms share verdictText, which takes a
 * Wording: the reader's wording, with translations and grouped numbers, for text, and plain
 * English with ungrouped numbers for JSON. Each corrected field has two names, the one stat.dat
 * and the JSON use and a translated one for people. formatCheckReport picks the form by
 * OutputFormat, and any value other than JSON or CSV gets text.
 */
#include "dicelab/check_report.h"

#include <fmt/format.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "dice/engine_generator.h"
#include "dicelab/dice_notation.h"
#include "dicelab/number_format.h"
#include "dicelab/report_line.h"
#include "dicelab/setting_text.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// The field's name as stat.dat and the JSON report have it.
const char* correctedField(dice::SettingRule rule) {
  // Both faces rules map to "faces" and both dice rules to "dice"; kExtraDiceAboveMax, and any
  // value outside these cases, falls through to "extra".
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

// The same field for a person.
const char* correctedFieldText(dice::SettingRule rule) {
  switch (rule) {
    case dice::SettingRule::kFacesAboveMax:
    case dice::SettingRule::kFacesBelowMin:
      return tr("faces");
    case dice::SettingRule::kDiceAboveMax:
    case dice::SettingRule::kDiceBelowZero:
      return tr("dice");
    case dice::SettingRule::kExtraDiceAboveMax:
      break;
  }
  return tr("extra");
}

// The settings line as stat.dat has it, in its own words.
std::string enteredText(const dice::StatSettings& entered) {
  // The field labels are written literally, so the text matches stat.dat's own line, such as
  // "2D250/追加:0/修正:2".
  return std::to_string(entered.diceCount) + "D" +
         std::to_string(entered.faces) + "/追加:" +
         std::to_string(entered.extraDice) + "/修正:" +
         std::to_string(entered.correctionRule);
}

std::string correctionsText(const CheckRecord& record) {
  std::string text;
  for (const dice::SettingCorrection& correction : record.corrections) {
    if (!text.empty()) text += "; ";
    text += trFormat("{} {} played as {}", correctedFieldText(correction.rule),
                     correction.oldValue, correction.newValue);
  }
  // Only 0 and 1 are meaningful rule values. Any other is reported after the field corrections, so
  // an entered 2 gives "correction rule 2 played as off (only 1 turns it on)".
  int rule = record.entered.correctionRule;
  if (rule != 0 && rule != 1) {
    if (!text.empty()) text += "; ";
    text += trFormat("correction rule {} played as off (only 1 turns it on)",
                     rule);
  }
  return text;
}

// "p = 0.0123", or "p below 1e-300" for a p-value below the smallest
// double, which comes back as 0.
std::string pValueText(Wording wording, double p) {
  return p == 0.0 ? trFormatIn(wording, "p below 1e-300")
                  : trFormatIn(wording, "p = {}", formatSignificant(p, 3));
}

std::string failureText(const FailureFigures& failure) {
  // An exact zero prints as "0"; another exact rate gets four significant digits, and bounds get
  // three each.
  if (failure.exact && failure.high == 0.0) return "0";
  if (failure.exact) return formatSignificant(failure.high, 4);
  return trFormat("between {} and {}", formatSignificant(failure.low, 3),
                  formatSignificant(failure.high, 3));
}

const char* classTableName(dice::ClassTable table) {
  switch (table) {
    case dice::ClassTable::kWidthFound:
      return "width-found";
    case dice::ClassTable::kUnsound:
      return "unsound";
    case dice::ClassTable::kNoWidth:
      return "no-width";
    case dice::ClassTable::kSeveralWidths:
      return "several-widths";
    case dice::ClassTable::kAbsent:
      break;
  }
  return "absent";
}

std::string chiSquareText(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  // False only when the reference came from the cheap figures, which give no table to compare
  // with.
  if (!record.tableCompared) {
    return tr("not made: the exact table of this setting is out of reach");
  }
  // No p-value means checkAgreement could not form two classes with enough expected counts.
  if (!a.pValue) {
    return trFormat("not made: too few trials for two classes of {} expected",
                    formatShortest(study::kMinExpectedCount));
  }
  return trFormat(
      "{} on {} degrees of freedom ({} classes of {} or more expected): {}",
      fmt::format("{:.2f}", a.chiSquare), formatGrouped(a.degreesOfFreedom),
      formatGrouped(a.classes.size()),
      formatShortest(study::kMinExpectedCount),
      pValueText(Wording::kReader, *a.pValue));
}

}  // namespace

namespace {

// Grouped for a person; as programs read it in the JSON's verdict.
template <class Whole>
std::string wholeIn(Wording wording, Whole value) {
  // The reader's wording groups digits; the English wording prints plain digits, as programs read
  // them.
  return wording == Wording::kReader ? formatGrouped(value) : fmt::format("{}", value);
}

}  // namespace

std::string verdictText(const CheckRecord& record, Wording wording) {
  const study::Agreement& a = record.agreement;
  if (a.agrees) {
    // The parenthesis names the p-value test only when there was one; otherwise only the z test
    // was made.
    return a.pValue ? trFormatIn(wording,
                                 "the run agrees with the exact law (p >= "
                                 "0.001, |z| < 4)")
                    : trFormatIn(wording,
                                 "the run agrees with the exact law (|z| < 4)");
  }
  std::string reasons;
  auto add = [&reasons](const std::string& reason) {
    if (!reasons.empty()) reasons += "; ";
    reasons += reason;
  };
  // Each test that fails adds one reason, joined by "; ". A p-value of 0 prints "p below 1e-300"
  // alone, without "< 0.001".
  if (a.pValue && *a.pValue < study::kMinPValue) {
    add(*a.pValue == 0.0 ? pValueText(wording, 0.0)
                         : trFormatIn(wording, "{} < 0.001",
                                      pValueText(wording, *a.pValue)));
  }
  // Written as a negated less-than so that a NaN z also counts as a failure.
  if (!(std::abs(a.meanZ) < study::kMaxMeanZ)) {
    add(trFormatIn(wording, "|z| = {} >= 4",
                   fmt::format("{:.2f}", std::abs(a.meanZ))));
  }
  // The singular or plural form is chosen by the count. firstRuledOut must be set whenever
  // ruledOut is above zero.
  if (a.ruledOut > 0) {
    add(trPluralFormatIn(wording,
                         "{} result the law rules out (the first: {})",
                         "{} results the law rules out (the first: {})",
                         static_cast<unsigned long>(a.ruledOut),
                         wholeIn(wording, a.ruledOut), wholeIn(wording, *a.firstRuledOut)));
  }
  std::string verdict = trFormatIn(
      wording, "the run does not agree with the exact law: {}", reasons);
  // A user would suspect the check: the generator is at fault, as expected.
  if (dice::facesRepeatInShortCycles(record.played.faces)) {
    verdict += trFormatIn(
        wording,
        " (to be expected of d{} with the engine's generator: its draws "
        "repeat their lowest bit every 2^17 draws, and faces that are a "
        "power of two come from the lowest bits alone, so they are not "
        "independent)",
        record.played.faces);
  }
  return verdict;
}

std::string formatCheckText(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  std::string text;
  addReportLine(&text, tr("folder"), record.folder);
  addReportLine(&text, tr("setting"),
                trFormat("{} (stat.dat: {})", describeSetting(record.played),
                         enteredText(record.entered)));
  std::string corrections = correctionsText(record);
  // The corrections line appears only when a field was corrected or the rule had a value other
  // than 0 and 1.
  if (!corrections.empty()) {
    addReportLine(&text, tr("corrections"), corrections);
  }
  addReportLine(&text, tr("law"), tr("engine (dicetrial's generator), exact"));
  addReportLine(&text, tr("valid trials"), formatGrouped(a.trials));
  addReportLine(&text, tr("mean"),
                trFormat("{} in the files, {} exact: z = {}",
                         formatSignificant(a.sampleMean, 7),
                         formatSignificant(record.exactMean, 7),
                         fmt::format("{:.2f}", a.meanZ)));
  addReportLine(&text, tr("chi-square"), chiSquareText(record));
  // This line always appears; only the exact or bounded rate is known, since the files hold valid
  // trials only.
  addReportLine(&text, tr("capacity error"),
                trFormat("exact rate {}; the files keep valid trials only, so "
                         "the observed rate is unknown and the tests are on "
                         "valid trials",
                         failureText(record.failure)));
  if (record.classTable.table != dice::ClassTable::kAbsent) {
    addReportLine(&text, tr("frequency table"), record.classTableText);
  }
  addReportLine(&text, tr("verdict"), verdictText(record, Wording::kReader));
  return text;
}

std::string formatCheckJson(const CheckRecord& record) {
  const study::Agreement& a = record.agreement;
  using Json = nlohmann::ordered_json;
  Json report;
  report["folder"] = record.folder;
  report["setting"] = settingJson(record.played);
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
  // With no p-value, the chi-square, degrees of freedom and p-value are all null together.
  report["chi_square"] = a.pValue ? Json(a.chiSquare) : Json(nullptr);
  report["degrees_of_freedom"] =
      a.pValue ? Json(a.degreesOfFreedom) : Json(nullptr);
  report["p_value"] = a.pValue ? Json(*a.pValue) : Json(nullptr);
  Json classes = Json::array();
  for (const study::ResultClass& c : a.classes) {
    // Each class is an array of low, high (null for the open last class), observed count and
    // expected count.
    classes.push_back({c.low, c.high ? Json(*c.high) : Json(nullptr),
                       c.observed, c.expected});
  }
  report["classes"] = std::move(classes);
  report["ruled_out"] = a.ruledOut;
  // p_fail is set only for an exact method, while the bounds are always given; p_fail_observed is
  // always null.
  report["p_fail"] =
      record.failure.exact ? Json(record.failure.high) : Json(nullptr);
  report["p_fail_method"] = record.failure.exact ? "exact" : "bounds";
  report["p_fail_bounds"] = {record.failure.low, record.failure.high};
  report["p_fail_observed"] = nullptr;
  report["s_data"] = classTableName(record.classTable.table);
  report["s_data_widths"] = record.classTable.widths;
  report["agrees"] = a.agrees;
  report["verdict"] = verdictText(record, Wording::kEnglish);
  return report.dump() + "\n";
}

std::string formatCheckCsv(const CheckRecord& record) {
  std::string text = "low,high,observed,expected\n";
  for (const study::ResultClass& c : record.agreement.classes) {
    // The open last class gets an empty high field, as in "12,,...".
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
