#include "study/sweep.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

#include "exact/exact_law.h"
#include "study/exact_setting.h"
#include "study/simulation.h"
#include "study/simulation_cost.h"

namespace study {

namespace {

constexpr std::size_t kMedianLevel = 4;  // 50 in kPercentileLevels

enum class RowWay { kExact, kExactWithoutLimit, kSimulate };

// How a row is to be computed, and what that should cost.
struct RowPlan {
  RowWay way = RowWay::kSimulate;
  double seconds = 0.0;    // on one thread for an exact row, else in all
  double failBound = 0.0;  // kExactWithoutLimit: the proven bound on P(fail)
};

enum class RowOutcome { kDone, kSimulate, kStopped };

// Which way the row goes, see the header. The law's own P(fail) needs the
// population chain; where that costs too much, the bounds (cheap enough at
// these sizes) decide whether the law without the limit may stand for the
// law of a valid trial.
RowPlan judgeRow(const SweepRequest& request, const exact::Options& options,
                 SweepRow* row) {
  const exact::Setting setting = exactSetting(row->settings, request.law);
  exact::Options withoutLimit = options;
  withoutLimit.capacityLimit = false;
  exact::CheapFigures unlimited = exact::cheapFigures(setting, withoutLimit);
  row->rho = unlimited.rho;
  RowPlan plan;
  plan.seconds = simulationSeconds(row->settings, request.law, request.trials,
                                   request.threads, unlimited);
  if (unlimited.critical) return plan;
  double seconds = exact::estimateCost(setting, options).seconds;
  if (seconds <= kExactBudgetSeconds) return {RowWay::kExact, seconds, 0.0};
  seconds = exact::estimateCost(setting, withoutLimit).seconds;
  if (seconds <= kExactBudgetSeconds) {
    // P(fail) by the method `exact` uses for this setting; the figures of
    // the law without the limit stand for a valid trial's within it.
    exact::CheapFigures limited = exact::cheapFigures(setting, options);
    if (limited.failMethod != exact::FailMethod::kNotComputed &&
        limited.pFailHigh <= kNegligibleFail) {
      return {RowWay::kExactWithoutLimit, seconds, limited.pFailHigh};
    }
  }
  return plan;
}

// The row by the exact law its plan chose.
RowOutcome exactRow(const SweepRequest& request, const exact::Options& options,
                    const RowPlan& plan, SweepRow* row) {
  const exact::Setting setting = exactSetting(row->settings, request.law);
  exact::Options chosen = options;
  chosen.capacityLimit = plan.way == RowWay::kExact;
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, chosen);
  if (!law) return RowOutcome::kStopped;
  double failBound = law->pFailHigh;
  if (plan.way == RowWay::kExactWithoutLimit) {
    law->failMethod = exact::FailMethod::kBounds;
    failBound = plan.failBound;
  }
  bool failExact = law->failMethod == exact::FailMethod::kExact;
  if (law->failMethod == exact::FailMethod::kNotComputed ||
      (!failExact && failBound > kNegligibleFail)) {
    return RowOutcome::kSimulate;
  }
  // Sums that overflow leave the row to the simulation, which has none.
  if (!law->momentsComputed) return RowOutcome::kSimulate;
  row->method = failExact ? SweepMethod::kExact : SweepMethod::kExactBound;
  row->pFail = failExact ? law->pFail : failBound;
  row->mostFail = row->pFail > 0.5;
  if (!law->anyValidTrial) return RowOutcome::kDone;  // no valid trial: no figures
  for (const ResultTarget& target : request.targets) {
    row->chances.push_back(exactChance(*law, target));
  }
  row->mean = law->mean;
  row->sd = law->sd;
  if (law->percentiles[kMedianLevel])
    row->median = *law->percentiles[kMedianLevel];
  return RowOutcome::kDone;
}

// Hands a simulation's progress on as the sweep's.
class RowProgress : public RunObserver {
 public:
  RowProgress(GridObserver* observer, double doneBefore, double share)
      : observer_(observer), doneBefore_(doneBefore), share_(share) {}
  void trialsPlayed(std::uint64_t played, std::uint64_t total) override {
    if (total == 0) return;
    observer_->computed(doneBefore_ + share_ * static_cast<double>(played) /
                                          static_cast<double>(total));
  }

 private:
  GridObserver* observer_;
  double doneBefore_;
  double share_;
};

// False when stopped.
bool simulatedRow(const SweepRequest& request, const std::atomic<bool>& stop,
                  RunObserver* observer, SweepRow* row) {
  SimulationRequest simulation;
  simulation.settings = row->settings;
  simulation.law = request.law;
  simulation.seed = request.seed;
  simulation.trials = request.trials;
  simulation.threads = request.law == FaceLaw::kEngine ? 1 : request.threads;
  SimulationRecord record = runSimulation(simulation, stop, observer, nullptr);
  if (record.interrupted) return false;
  const SampleSummary& summary = record.summary;
  row->method = SweepMethod::kSimulation;
  row->mean = summary.mean;
  row->meanStderr = summary.meanStderr;
  row->sd = summary.standardDeviation;
  if (summary.valid > 0) {
    row->median = summary.percentiles[kMedianLevel];
    for (const ResultTarget& target : request.targets) {
      row->chances.push_back(sampledChance(record.validResults, target));
    }
  }
  row->pFail = summary.failRate.value_or(0.0);
  if (summary.failed > 0) {
    row->pFailStderr = summary.failRateStderr;
  } else {
    row->pFailUpper = upperBoundOfNone(summary.trials);
  }
  row->mostFail = summary.failed > summary.valid;
  return true;
}

// Calls work(i) for every i below `count`, spread over `threads` threads
// (this one among them), until `stop` turns true; `report` runs on this
// thread after each of its calls and once at the end. A call that throws (memory ran out) ends
// the others' work after their current call, and is thrown again here.
void forEachRow(std::size_t count, int threads, const std::atomic<bool>& stop,
                const std::function<void(std::size_t)>& work,
                const std::function<void()>& report) {
  std::atomic<std::size_t> next = 0;
  std::mutex failureMutex;
  std::exception_ptr failure;
  std::atomic<bool> failed = false;
  auto run = [&](bool reporting) {
    try {
      for (std::size_t i = next++; i < count && !stop.load() && !failed.load();
           i = next++) {
        work(i);
        if (reporting) report();
      }
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  {
    std::vector<std::jthread> workers;
    int extra = std::min<int>(threads, static_cast<int>(count)) - 1;
    workers.reserve(static_cast<std::size_t>(std::max(extra, 0)));
    for (int t = 0; t < extra; ++t) {
      // A thread that cannot start leaves its rows to the others.
      try {
        workers.emplace_back(run, false);
      } catch (const std::system_error&) {
        break;
      }
    }
    run(true);
  }
  if (failure) std::rethrow_exception(failure);
  // The other threads may have had the last rows.
  if (!stop.load()) report();
}

}  // namespace

const char* sweepMethodName(SweepMethod method) {
  switch (method) {
    case SweepMethod::kExact:
      return "exact";
    case SweepMethod::kExactBound:
      return "exact-bound";
    case SweepMethod::kSimulation:
      break;
  }
  return "simulation";
}

double upperBoundOfNone(std::uint64_t trials) {
  return -std::expm1(std::log(0.05) / static_cast<double>(trials));
}

std::vector<SweepRow> plannedRows(const SweepRequest& request) {
  std::vector<SweepRow> rows;
  for (const dice::EngineSettings& settings : gridSettings(
           request.faces, request.dice, request.extra, request.rule)) {
    SweepRow row;
    row.settings = settings;
    // Where the rule cannot act, one row stands for both ways.
    row.ruleIdle = request.rule != RuleChoice::kOff &&
                   !dice::correctionRuleApplies(settings.diceCount,
                                                settings.faces,
                                                settings.extraDice);
    rows.push_back(row);
  }
  return rows;
}

SweepTable computeSweep(const SweepRequest& request,
                        const std::atomic<bool>& stop,
                        GridObserver* observer) {
  SweepTable table;
  table.request = request;
  std::vector<SweepRow> rows = plannedRows(request);
  exact::Options options;
  options.cancel = &stop;
  const int threads = std::max(request.threads, 1);

  // Every row judged first, so that the whole can be told before it starts.
  std::vector<RowPlan> plans(rows.size());
  std::atomic<std::size_t> judged = 0;
  forEachRow(
      rows.size(), threads, stop,
      [&](std::size_t i) {
        plans[i] = judgeRow(request, options, &rows[i]);
        ++judged;
      },
      [&] {
        if (observer) {
          observer->judged(static_cast<double>(judged.load()) /
                           static_cast<double>(rows.size()));
        }
      });
  // An exact law is computed on one core, the rows side by side; a
  // simulation on every core, one row after the other.
  std::vector<double> shares(rows.size(), 0.0);
  double total = 0.0;
  double longestExact = 0.0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    bool simulated = plans[i].way == RowWay::kSimulate;
    shares[i] = simulated ? plans[i].seconds : plans[i].seconds / threads;
    if (!simulated) longestExact = std::max(longestExact, plans[i].seconds);
    total += shares[i];
  }
  if (observer && !stop.load()) {
    double exactSeconds = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (plans[i].way != RowWay::kSimulate) exactSeconds += shares[i];
    }
    // No row is split: the longest law alone may outlast the others.
    observer->planned(total + std::max(longestExact - exactSeconds, 0.0));
  }
  auto fractionOf = [total](double seconds) {
    return total > 0 ? std::min(seconds / total, 1.0) : 1.0;
  };

  std::vector<RowOutcome> outcomes(rows.size(), RowOutcome::kStopped);
  std::vector<std::size_t> exactRows;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (judged.load() < rows.size()) break;  // stopped while judging
    if (plans[i].way == RowWay::kSimulate) {
      outcomes[i] = RowOutcome::kSimulate;
    } else {
      exactRows.push_back(i);
    }
  }
  std::atomic<double> done = 0.0;
  forEachRow(
      exactRows.size(), threads, stop,
      [&](std::size_t k) {
        std::size_t i = exactRows[k];
        outcomes[i] = exactRow(request, options, plans[i], &rows[i]);
        done += shares[i];
      },
      [&] {
        if (observer) observer->computed(fractionOf(done.load()));
      });
  double doneBefore = done.load();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (outcomes[i] == RowOutcome::kSimulate) {
      std::optional<RowProgress> progress;
      if (observer) {
        progress.emplace(observer, fractionOf(doneBefore),
                         fractionOf(shares[i]));
      }
      if (simulatedRow(request, stop, progress ? &*progress : nullptr,
                       &rows[i])) {
        outcomes[i] = RowOutcome::kDone;
      }
      doneBefore += shares[i];
    }
    if (outcomes[i] != RowOutcome::kDone) {
      table.interrupted = true;
      break;
    }
    table.rows.push_back(rows[i]);
  }
  if (observer && !table.interrupted) observer->computed(1.0);
  return table;
}

}  // namespace study
