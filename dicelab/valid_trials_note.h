// The note every text report gives where failing trials weigh: the mean, sd
// and percentiles of a valid trial then differ from what a reader who takes
// them for every trial expects, so the report says which trials they cover.
#ifndef DICELAB_VALID_TRIALS_NOTE_H_
#define DICELAB_VALID_TRIALS_NOTE_H_

#include <cstdint>
#include <string>

namespace dicelab {

// Above one trial in a hundred ending in the capacity error, a figure of
// valid trials moves visibly from one of all trials.
inline constexpr double kNotableFail = 0.01;

inline bool failIsNotable(double pFail) { return pFail > kNotableFail; }

// Of a run: "Mean, sd and percentiles are of valid trials only: 1,234 of
// 10,000 trials (12.34%) failed." REQUIRES: trials > 0.
std::string sampledFailNote(std::uint64_t failed, std::uint64_t trials);

// Of an exact law: "...: P(fail) is 13.02%.", or with `high` above `low`,
// "...: P(fail) is between 1.2% and 1.5%.".
std::string exactFailNote(double low, double high);

}  // namespace dicelab

#endif  // DICELAB_VALID_TRIALS_NOTE_H_
