/*
 * Builds, in the reader's language, the note that mean, sd and percentiles cover valid trials
 * only, either from a run's counts or from an exact law's bounds on P(fail).
 */
#include "dicelab/valid_trials_note.h"

#include "dicelab/chance_text.h"
#include "dicelab/number_format.h"
#include "dicelab/translation.h"

namespace dicelab {

// The share is failed over trials: 1,234 of 10,000 gives 0.1234, shown as 12.34%.
std::string sampledFailNote(std::uint64_t failed, std::uint64_t trials) {
  return trFormat("Mean, sd and percentiles are of valid trials only: {} of {} "
                  "trials ({}) failed.",
                  formatGrouped(failed), formatGrouped(trials),
                  percentText(static_cast<double>(failed) / static_cast<double>(trials)));
}

std::string exactFailNote(double low, double high) {
  // When high is not above low, the one-value form shows high alone.
  if (high > low) {
    return trFormat("Mean, sd and percentiles are of valid trials only: P(fail) "
                    "is between {} and {}.",
                    percentText(low), percentText(high));
  }
  return trFormat("Mean, sd and percentiles are of valid trials only: P(fail) is {}.",
                  percentText(high));
}

}  // namespace dicelab
