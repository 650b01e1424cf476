// The law of a valid trial of one row of a comparison as a table a person
// reads: every result with P(r) and P(result >= r), and its short form,
// which stops where the rest has become too rare to matter.
#ifndef STUDY_LAW_TABLE_H_
#define STUDY_LAW_TABLE_H_

#include <cstdint>
#include <vector>

#include "study/comparison.h"

namespace study {

struct LawRow {
  std::int64_t result = 0;
  double probability = 0.0;  // P(result = r | valid)
  double atLeast = 0.0;      // P(result >= r | valid)
};

// The law of a valid trial, ascending from the smallest result that occurs:
// the exact table divided by its whole mass (the tail beyond its last
// result counting in every P(result >= r)), or the shares of the simulated
// valid results. Empty when no trial is valid.
std::vector<LawRow> validTrialLaw(const SettingFigures& row);

// The rows of `law` up to the last whose P(result >= r) is still at least
// exact::kReadableTail, the cut of the exact report.
std::vector<LawRow> shortTable(const std::vector<LawRow>& law);

}  // namespace study

#endif  // STUDY_LAW_TABLE_H_
