// The law a recorded run of valid trials is checked against, from the exact
// law of its setting.
#ifndef STUDY_REFERENCE_LAW_H_
#define STUDY_REFERENCE_LAW_H_

#include <cstdint>

#include "exact/exact_law.h"
#include "study/agreement_check.h"

namespace study {

// The law of a valid trial from the exact table: P(r, valid) and the mass
// beyond the table, scaled to a total of 1.
ReferenceLaw conditionedOnValid(const exact::ExactLaw& law);

// Whether a law may stand for the law of valid trials in a run of `trials`
// of them: when its P(fail) is exact, or, for a law without the capacity
// limit, while less than one capacity error is expected in the whole run
// (the run cannot tell the two apart).
bool standsForValidTrials(exact::FailMethod method, double pFailHigh,
                          std::uint64_t trials);

}  // namespace study

#endif  // STUDY_REFERENCE_LAW_H_
