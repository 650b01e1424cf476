/*
 * Ranks a grid of settings against goals. searchGoals first plans every setting's time so that an
 * observer learns the whole wait. It then computes the settings one at a time, with the targets
 * that goalTargets makes, and passes the rows to rankByGoals. A row is dropped at its first goal
 * with no verdict or one that fails; the rest are sorted by distance. A stop ends either loop, and
 * the rows finished so far are still ranked.
 */
#include "study/goal_search.h"

#include <algorithm>
#include <cmath>

#include "study/sweep.h"

namespace study {

namespace {

// The results at the ranks that bound the median's distribution-free 95%
// interval: n/2 -+ 1.96 sqrt(n)/2 of the n valid results, the ranks rounded
// outwards (Conover's approximation of the binomial ranks).
Interval medianInterval(const ResultHistogram& results) {
  // For example, with kZ95 at 1.96 and n = 100: half = 9.8, lowRank = floor(40.2) = 40, highRank =
  // min(100, ceil(59.8) + 1) = 61.
  const double n = static_cast<double>(results.total());
  const double half = kZ95 * std::sqrt(n) / 2;
  const auto lowRank = static_cast<std::uint64_t>(
      std::max(1.0, std::floor(n / 2 - half)));
  const auto highRank = static_cast<std::uint64_t>(
      std::min(n, std::ceil(n / 2 + half) + 1));
  // The extremes stay where the walk never reaches a rank.
  Interval interval{static_cast<double>(results.minimum()),
                    static_cast<double>(results.maximum())};
  std::uint64_t seen = 0;
  bool lowFound = false;
  bool highFound = false;
  results.forEach([&](std::int64_t result, std::uint64_t count) {
    seen += count;
    if (!lowFound && seen >= lowRank) {
      interval.low = static_cast<double>(result);
      lowFound = true;
    }
    if (!highFound && seen >= highRank) {
      interval.high = static_cast<double>(result);
      highFound = true;
    }
  });
  return interval;
}

bool holdsValue(const Interval& interval, double value) {
  return interval.low <= value && value <= interval.high;
}

// The normal 95% interval of a simulated P(fail); where no trial failed,
// from 0 to the one-sided upper bound.
Interval failInterval(const SettingFigures& row) {
  // When no trial failed there is no standard error to widen. A missing standard error gives a
  // zero-width interval.
  if (row.pFail.value == 0.0) return {0.0, upperBoundOfNone(row.trials)};
  const double half = kZ95 * row.pFail.standardError.value_or(0.0);
  return {row.pFail.value - half, row.pFail.value + half};
}

// Empty when the row has no figure for the goal (no valid trial).
std::optional<GoalVerdict> judgeGoal(const Goal& goal, const SettingFigures& row,
                                     const Chance* chance) {
  GoalVerdict verdict;
  switch (goal.kind) {
    // Mean and median goals only set a distance to rank by. uncertain marks a simulated figure too
    // close to the goal to tell apart.
    case GoalKind::kMean: {
      if (!row.mean) return std::nullopt;
      verdict.distance = std::abs(row.mean->value - goal.value);
      const double error = row.mean->standardError.value_or(0.0);
      verdict.uncertain = !row.exact && verdict.distance <= kZ95 * error;
      return verdict;
    }
    case GoalKind::kMedian: {
      if (!row.median) return std::nullopt;
      verdict.distance = std::abs(static_cast<double>(*row.median) - goal.value);
      verdict.uncertain =
          !row.exact && row.simulation && !row.simulation->validResults.empty() &&
          holdsValue(medianInterval(row.simulation->validResults), goal.value);
      return verdict;
    }
    case GoalKind::kChanceAtLeast: {
      if (chance == nullptr) return std::nullopt;
      verdict.distance = std::abs(chance->probability - goal.value);
      verdict.holds = chance->probability >= goal.value;
      verdict.uncertain = !row.exact && chance->interval &&
                          holdsValue(*chance->interval, goal.value);
      return verdict;
    }
    case GoalKind::kFailBelow:
      verdict.holds = row.pFail.value < goal.value;
      verdict.uncertain = !row.exact && holdsValue(failInterval(row), goal.value);
      return verdict;
  }
  return std::nullopt;
}

}  // namespace

// Targets follow the goal order, one per chance goal, so row.chances[i] answers the i-th chance
// goal, the way rankByGoals counts them.
std::vector<ResultTarget> goalTargets(const std::vector<Goal>& goals) {
  std::vector<ResultTarget> targets;
  for (const Goal& goal : goals) {
    if (goal.kind == GoalKind::kChanceAtLeast) {
      targets.push_back(ResultTarget::atLeast(goal.atLeast));
    }
  }
  return targets;
}

bool RankedSetting::uncertain() const {
  return std::any_of(verdicts.begin(), verdicts.end(),
                     [](const GoalVerdict& verdict) { return verdict.uncertain; });
}

GoalSearch rankByGoals(std::vector<SettingFigures> rows,
                       const std::vector<Goal>& goals) {
  GoalSearch search;
  search.computed = rows.size();
  for (SettingFigures& row : rows) {
    RankedSetting ranked;
    std::size_t chance = 0;
    bool kept = true;
    for (const Goal& goal : goals) {
      const Chance* chanceOfGoal = nullptr;
      if (goal.kind == GoalKind::kChanceAtLeast) {
        // A row with fewer chances than chance goals gets null, so it gets no verdict and is left
        // out.
        if (chance < row.chances.size()) chanceOfGoal = &row.chances[chance];
        ++chance;
      }
      std::optional<GoalVerdict> verdict = judgeGoal(goal, row, chanceOfGoal);
      // Later goals are not judged. leftOutUncertain counts the drops whose verdict was uncertain.
      if (!verdict || !verdict->holds) {
        if (verdict && verdict->uncertain) ++search.leftOutUncertain;
        kept = false;
        break;
      }
      ranked.verdicts.push_back(*verdict);
    }
    if (!kept) {
      ++search.leftOut;
      continue;
    }
    ranked.figures = std::move(row);
    search.ranked.push_back(std::move(ranked));
  }
  // The order is found on indices and the rows moved once: a row holds
  // whole laws, and GCC 12 misreads the swaps of a sort of them as reading
  // uninitialised memory.
  std::vector<std::size_t> order(search.ranked.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  const std::vector<RankedSetting>& kept = search.ranked;
  // Distances are compared in goal order: the first goal decides and later ones only break exact
  // ties. The stable sort keeps grid order among equals.
  std::stable_sort(order.begin(), order.end(), [&kept](std::size_t a, std::size_t b) {
    for (std::size_t g = 0; g < kept[a].verdicts.size(); ++g) {
      if (kept[a].verdicts[g].distance != kept[b].verdicts[g].distance) {
        return kept[a].verdicts[g].distance < kept[b].verdicts[g].distance;
      }
    }
    return false;
  });
  std::vector<RankedSetting> sorted;
  sorted.reserve(order.size());
  for (std::size_t i : order) sorted.push_back(std::move(search.ranked[i]));
  search.ranked = std::move(sorted);
  return search;
}

GoalSearch searchGoals(const GoalSearchRequest& request,
                       const std::atomic<bool>& stop,
                       GridObserver* observer) {
  ComparisonRequest figures = request.figures;
  figures.targets = goalTargets(request.goals);
  const std::vector<dice::EngineSettings> grid =
      gridSettings(request.faces, request.dice, request.extra, request.rule);

  // Every setting judged first, so that the whole wait can be told before
  // it starts.
  std::vector<double> seconds;
  for (const dice::EngineSettings& settings : grid) {
    // A stop here leaves seconds short of the grid, which marks the search interrupted and skips
    // computing.
    if (stop.load()) break;
    seconds.push_back(planSetting(figures, settings).seconds);
    if (observer) {
      observer->judged(static_cast<double>(seconds.size()) /
                       static_cast<double>(grid.size()));
    }
  }
  double total = 0.0;
  for (double s : seconds) total += s;
  if (observer && seconds.size() == grid.size()) observer->planned(total);

  std::vector<SettingFigures> rows;
  bool interrupted = seconds.size() < grid.size();
  double done = 0.0;
  for (std::size_t i = 0; i < grid.size() && !interrupted; ++i) {
    figures.settings = {grid[i]};
    Comparison one = compareSettings(figures, stop);
    if (one.interrupted || one.rows.empty()) {
      interrupted = true;
      break;
    }
    rows.push_back(std::move(one.rows.front()));
    done += seconds[i];
    // Each setting weighs its planned seconds. Progress is capped at 1, and is 1 when the plan
    // totals zero.
    if (observer) observer->computed(total > 0 ? std::min(done / total, 1.0) : 1.0);
  }
  GoalSearch search = rankByGoals(std::move(rows), request.goals);
  search.interrupted = interrupted;
  return search;
}

}  // namespace study
