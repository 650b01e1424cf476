// The three forms of an exact law's results (text for a person, JSON and CSV
// for programs), and of the cheap figures given instead when the law is too
// large to compute. Pure functions; numbers never depend on the locale.
//
// Probabilities, means and deviations carry 12 significant digits: the
// floating-point error of the computation stays well below that, and no
// digit is shown that the computation cannot vouch for.
#ifndef DICELAB_EXACT_REPORT_H_
#define DICELAB_EXACT_REPORT_H_

#include <string>

#include "dice/engine_settings.h"
#include "dicelab/dice_notation.h"
#include "dicelab/output_format.h"
#include "exact/exact_law.h"
#include "study/chance.h"
#include "study/face_law.h"

namespace dicelab {

struct ExactRecord {
  dice::EngineSettings settings;
  study::FaceLaw law = study::FaceLaw::kFair;
  double tailEps = 1e-12;
  exact::ExactLaw result;
  IdleRule idleRule = IdleRule::kNone;  // why a rule asked for was dropped
  // Those asked for; empty when no trial is valid.
  std::vector<study::Chance> chances;
  bool chancesAsked = false;
  // Text only: every row of the table to 12 digits; else the short table.
  bool fullTable = false;
};

// Text: the setting, law and basis of the table, P(fail) with its method,
// mean, sd, percentiles, rho (with a plain note when critical), what was
// dropped; then a table of r, P(r) and P(result >= r): by default the short
// one (exact::readableRowCount) in percentages, columns aligned on the
// right, and a line telling what it leaves out; with fullTable every row.
std::string formatExactText(const ExactRecord& record);

// One JSON object on one line: setting, law, basis ("valid" or
// "without_limit"), mean, sd, p_fail, p_fail_method ("exact" or "bounds"),
// p_fail_bounds ([low, high]) or instead p_fail_missing ("not_computed"),
// dropped_tail, unresolved, tail_eps,
// rho, critical, max_child, percentiles (keyed "1" ... "99"), chances (see
// chanceJson), distribution ([r, probability] pairs, ascending).
std::string formatExactJson(const ExactRecord& record);

// "result,probability,at_least,at_most", one row per r of the table; with
// chances asked for, the chances instead (see chancesCsv).
std::string formatExactCsv(const ExactRecord& record);

std::string formatExactReport(const ExactRecord& record, OutputFormat format);

// The figures that stay cheap, for a setting too large for the exact law:
// text lines, or one JSON object with "computed": false. CSV has no table to
// give and gets the JSON object's fields as one header and one row.
std::string formatCheapReport(const dice::EngineSettings& settings,
                              study::FaceLaw law,
                              const exact::CheapFigures& figures,
                              OutputFormat format,
                              IdleRule idle = IdleRule::kNone);

}  // namespace dicelab

#endif  // DICELAB_EXACT_REPORT_H_
