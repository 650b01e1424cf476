// The settings of a grid ranked by how close they come to a designer's
// goals: a mean or a median near a value, a chance of at least X of at
// least P, a chance of the capacity error below Q. Each setting's figures
// come from compareSettings: exact where cheap, simulated otherwise.
//
// The mean and median goals rank: a setting's distance to one is
// |mean - M| or |median - M|, and they leave no setting out. The threshold
// goals filter: a setting is kept only when P(result >= X) >= P and
// P(fail) < Q. A kept setting's distance to a chance goal is |P(>=X) - P|,
// so that the settings that just reach it come first; to a P(fail) goal it
// is 0. The settings are ranked by their distance to the first goal, a tie
// by the next goal's, and so on, a last tie by their order in the grid. A
// setting without a valid trial has no figures to judge and is left out.
//
// A simulated figure is uncertain about a goal when its 95% interval holds
// the goal's value: the mean's mean +- 1.96 standard errors, the median's
// distribution-free interval of order statistics, the chance's Wilson
// interval, P(fail)'s normal interval (or, where no trial failed, 0 to the
// one-sided 95% upper bound). Its place in the ranking, or whether it meets
// a threshold, may then differ from the exact law's.
#ifndef STUDY_GOAL_SEARCH_H_
#define STUDY_GOAL_SEARCH_H_

#include <atomic>
#include <cstdint>
#include <vector>

#include "dice/engine_settings.h"
#include "study/comparison.h"
#include "study/setting_grid.h"
#include "study/value_range.h"

namespace study {

enum class GoalKind {
  kMean,           // mean of a valid trial near `value`
  kMedian,         // median near `value`
  kChanceAtLeast,  // P(result >= atLeast) of at least `value`
  kFailBelow,      // P(fail) below `value`
};

struct Goal {
  GoalKind kind = GoalKind::kMean;
  double value = 0.0;
  std::int64_t atLeast = 0;  // kChanceAtLeast only

  // Whether the goal filters (kChanceAtLeast, kFailBelow) rather than only
  // ranks.
  bool isThreshold() const {
    return kind == GoalKind::kChanceAtLeast || kind == GoalKind::kFailBelow;
  }
};

// The targets whose chances the goals need: P(result >= X) of every chance
// goal, in the order of the goals.
std::vector<ResultTarget> goalTargets(const std::vector<Goal>& goals);

struct GoalVerdict {
  double distance = 0.0;
  bool holds = true;       // false: a threshold goal not met
  bool uncertain = false;  // see the top of this file
};

struct RankedSetting {
  SettingFigures figures;
  std::vector<GoalVerdict> verdicts;  // parallel to the goals
  // Uncertain about any of the goals.
  bool uncertain() const;
};

struct GoalSearch {
  std::vector<RankedSetting> ranked;  // every threshold met, best first
  // Computed settings that missed a threshold or had no valid trial.
  std::size_t leftOut = 0;
  // Of those, the settings that missed a threshold only by a simulated
  // figure whose 95% interval holds the goal's value.
  std::size_t leftOutUncertain = 0;
  std::size_t computed = 0;  // settings of the grid computed
  bool interrupted = false;  // only the first settings of the grid computed
};

// Ranks rows of figures that hold the chances of goalTargets(goals) in
// their order. REQUIRES: !goals.empty().
GoalSearch rankByGoals(std::vector<SettingFigures> rows,
                       const std::vector<Goal>& goals);

struct GoalSearchRequest {
  std::int32_t faces = 6;
  ValueRange dice;   // REQUIRES: within 0..dice::kMaxDice
  ValueRange extra;  // REQUIRES: within -1..faces - 2
  RuleChoice rule = RuleChoice::kOff;
  std::vector<Goal> goals;  // REQUIRES: not empty
  // Law, trials, seed, threads and budget of every setting; its settings
  // and targets are the search's own.
  ComparisonRequest figures;
};

// Computes the figures of every setting of the grid in its order, stopping
// soon after `stop` turns true, and ranks those computed. `observer` may be
// null.
GoalSearch searchGoals(const GoalSearchRequest& request,
                       const std::atomic<bool>& stop,
                       GridObserver* observer = nullptr);

}  // namespace study

#endif  // STUDY_GOAL_SEARCH_H_
