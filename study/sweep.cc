#include "study/sweep.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "exact/exact_law.h"
#include "study/exact_setting.h"
#include "study/simulation.h"

namespace study {

namespace {

constexpr std::size_t kMedianLevel = 4;  // 50 in kPercentileLevels

enum class RowOutcome { kDone, kSimulate, kStopped };

// The row by the exact law when that is within the budget, see the header.
// The law's own P(fail) needs the population chain; where that costs too
// much, the bounds (cheap enough at these sizes) decide whether the law
// without the limit may stand for the law of a valid trial.
RowOutcome exactRow(const exact::Setting& setting,
                    const exact::Options& options, SweepRow* row) {
  exact::Options withoutLimit = options;
  withoutLimit.capacityLimit = false;
  exact::CheapFigures unlimited = exact::cheapFigures(setting, withoutLimit);
  row->rho = unlimited.rho;
  if (unlimited.critical) return RowOutcome::kSimulate;
  std::optional<exact::ExactLaw> law;
  double failBound = 0.0;
  if (exact::estimateCost(setting, options).seconds <= kExactBudgetSeconds) {
    law = exact::computeExactLaw(setting, options);
    if (!law) return RowOutcome::kStopped;
    failBound = law->pFailHigh;
  } else if (exact::estimateCost(setting, withoutLimit).seconds <=
             kExactBudgetSeconds) {
    exact::CheapFigures limited = exact::cheapFigures(setting, options);
    if (limited.pFailHigh > kNegligibleFail) return RowOutcome::kSimulate;
    law = exact::computeExactLaw(setting, withoutLimit);
    if (!law) return RowOutcome::kStopped;
    law->failMethod = exact::FailMethod::kBounds;
    failBound = limited.pFailHigh;
  } else {
    return RowOutcome::kSimulate;
  }
  bool failExact = law->failMethod == exact::FailMethod::kExact;
  if (!failExact && failBound > kNegligibleFail) return RowOutcome::kSimulate;
  // Sums that overflow leave the row to the simulation, which has none.
  if (!law->momentsComputed) return RowOutcome::kSimulate;
  row->method = failExact ? SweepMethod::kExact : SweepMethod::kExactBound;
  row->pFail = failExact ? law->pFail : failBound;
  if (!law->anyValidTrial) return RowOutcome::kDone;  // no valid trial: no figures
  row->mean = law->mean;
  row->sd = law->sd;
  if (law->percentiles[kMedianLevel])
    row->median = *law->percentiles[kMedianLevel];
  return RowOutcome::kDone;
}

// False when stopped.
bool simulatedRow(const SweepRequest& request, const std::atomic<bool>& stop,
                  SweepRow* row) {
  SimulationRequest simulation;
  simulation.settings = row->settings;
  simulation.law = request.law;
  simulation.seed = request.seed;
  simulation.trials = request.trials;
  simulation.threads = request.law == FaceLaw::kEngine ? 1 : request.threads;
  SimulationRecord record = runSimulation(simulation, stop, nullptr, nullptr);
  if (record.interrupted) return false;
  const SampleSummary& summary = record.summary;
  row->method = SweepMethod::kSimulation;
  row->mean = summary.mean;
  row->sd = summary.standardDeviation;
  if (summary.valid > 0) row->median = summary.percentiles[kMedianLevel];
  row->pFail = summary.failRate.value_or(0.0);
  return true;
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

SweepTable computeSweep(const SweepRequest& request,
                        const std::atomic<bool>& stop) {
  SweepTable table;
  table.request = request;
  std::vector<SweepRow> rows;
  for (std::int32_t dice = request.dice.first; dice <= request.dice.last;
       ++dice) {
    for (std::int32_t extra = request.extra.first; extra <= request.extra.last;
         ++extra) {
      SweepRow row;
      row.settings = {request.faces, dice, extra,
                      request.rule && dice::correctionRuleApplies(
                                          dice, request.faces, extra)};
      rows.push_back(row);
    }
  }
  // The exact rows first, one per thread: each law is computed on one core.
  // The simulated rows then follow one by one, each on every core.
  std::vector<RowOutcome> outcomes(rows.size(), RowOutcome::kStopped);
  std::atomic<std::size_t> next = 0;
  exact::Options options;
  options.cancel = &stop;
  // A row that fails (memory ran out) ends the others' work after their
  // current row; the failure is raised again on this thread.
  std::mutex failureMutex;
  std::exception_ptr failure;
  std::atomic<bool> failed = false;
  auto work = [&] {
    try {
      for (std::size_t i = next++;
           i < rows.size() && !stop.load() && !failed.load(); i = next++) {
        outcomes[i] = exactRow(exactSetting(rows[i].settings, request.law),
                               options, &rows[i]);
      }
    } catch (...) {
      std::lock_guard lock(failureMutex);
      if (!failure) failure = std::current_exception();
      failed = true;
    }
  };
  {
    std::vector<std::jthread> workers;
    int threads = std::min<int>(request.threads, static_cast<int>(rows.size()));
    workers.reserve(static_cast<std::size_t>(std::max(threads, 1)));
    for (int t = 1; t < threads; ++t) {
      // A thread that cannot start leaves its rows to the others.
      try {
        workers.emplace_back(work);
      } catch (const std::system_error&) {
        break;
      }
    }
    work();
  }
  if (failure) std::rethrow_exception(failure);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (outcomes[i] == RowOutcome::kSimulate &&
        simulatedRow(request, stop, &rows[i])) {
      outcomes[i] = RowOutcome::kDone;
    }
    if (outcomes[i] != RowOutcome::kDone) {
      table.interrupted = true;
      break;
    }
    table.rows.push_back(rows[i]);
  }
  return table;
}

}  // namespace study
