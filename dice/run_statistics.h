// The three series of a run of trials, fed by valid trials only: the
// results, the dice rolled per trial and the largest pass per trial.
#ifndef DICE_RUN_STATISTICS_H_
#define DICE_RUN_STATISTICS_H_

#include <cassert>

#include "dice/running_stats.h"
#include "dice/trial_engine.h"

namespace dice {

struct RunStatistics {
  RunningStats resultStats;
  RunningStats totalDiceStats;
  RunningStats maxDiceStats;

  void reset() { *this = RunStatistics(); }
  // REQUIRES: outcome.valid().
  void addTrial(const TrialOutcome& outcome) {
    assert(outcome.valid());
    resultStats.add(static_cast<double>(outcome.result));
    totalDiceStats.add(static_cast<double>(outcome.diceRolled));
    maxDiceStats.add(outcome.mostDiceInPass);
  }
  void merge(const RunStatistics& other) {
    resultStats.merge(other.resultStats);
    totalDiceStats.merge(other.totalDiceStats);
    maxDiceStats.merge(other.maxDiceStats);
  }
};

}  // namespace dice

#endif  // DICE_RUN_STATISTICS_H_
