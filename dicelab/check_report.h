// The three forms of a check's results: whether a recorded run agrees with
// the exact law of its setting. Pure functions of the check's record.
#ifndef DICELAB_CHECK_REPORT_H_
#define DICELAB_CHECK_REPORT_H_

#include <string>
#include <vector>

#include "dice/class_width.h"
#include "dice/engine_settings.h"
#include "dice/result_files.h"
#include "dicelab/output_format.h"
#include "dicelab/translation.h"
#include "study/agreement_check.h"

namespace dicelab {

// What is known of the capacity error from the exact law.
struct FailureFigures {
  bool exact = true;  // false: only proven bounds
  double low = 0.0;   // equal to high when exact
  double high = 0.0;
};

struct CheckRecord {
  std::string folder;
  dice::StatSettings entered;   // stat.dat's settings line
  dice::EngineSettings played;  // after the engine's corrections
  std::vector<dice::SettingCorrection> corrections;
  // False: the law's table was out of reach and only the mean was compared.
  bool tableCompared = true;
  double exactMean = 0.0;  // of a valid trial
  double exactSd = 0.0;
  FailureFigures failure;
  study::Agreement agreement;
  // The classes of s_data.dat, as plot takes them, and what to say of them
  // (see classTableText).
  dice::ClassWidthFinding classTable;
  std::string classTableText;
};

// "the run agrees with the exact law (p >= 0.001, |z| < 4)" or "the run
// does not agree with the exact law: " and every reason.
std::string verdictText(const CheckRecord& record, Wording wording);

// Text, in the reader's language: one "label  value" line per figure, the
// verdict last.
std::string formatCheckText(const CheckRecord& record);

// One JSON object on one line: folder, setting (as played: dice, faces,
// extra, rule), entered (the same four as stat.dat has them), corrections
// ([{field, entered, played}]), law ("engine"), trials (valid ones), mean,
// exact_mean, exact_sd, mean_z, chi_square, degrees_of_freedom, p_value,
// classes ([low, high or null, observed, expected]), ruled_out, p_fail (null
// unless exact), p_fail_method ("exact" or "bounds"), p_fail_bounds,
// p_fail_observed (always null: the files keep valid trials only),
// s_data ("absent", "width-found", "unsound", "no-width", "several-widths"),
// s_data_widths (the widths that make it), agrees, verdict (in English). A
// test not made is null.
std::string formatCheckJson(const CheckRecord& record);

// "low,high,observed,expected" and one row per class of the chi-square
// test; the open last class has an empty high.
std::string formatCheckCsv(const CheckRecord& record);

std::string formatCheckReport(const CheckRecord& record, OutputFormat format);

}  // namespace dicelab

#endif  // DICELAB_CHECK_REPORT_H_
