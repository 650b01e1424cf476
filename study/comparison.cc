/*
 * Builds one row of figures per setting, in the request's order. planSetting decides from cheap
 * figures and cost estimates whether the exact law fits the budget. exactFigures computes that law
 * and may still hand the row to simulatedFigures when P(fail) is not proven small or the moments
 * are missing. compareSettings drives this choice for each setting and ends early on the shared
 * stop flag. Both paths fill the same SettingFigures fields, the exact path without standard
 * errors.
 */
#include "study/comparison.h"

#include <cmath>

#include "study/exact_setting.h"
#include "study/simulation_cost.h"
#include "study/sweep.h"

namespace study {

namespace {

// The median in both paths is read from this percentile index.
constexpr std::size_t kMedianLevel = 4;  // 50 in kPercentileLevels

enum class Outcome { kDone, kSimulate, kStopped };

Outcome exactFigures(const ComparisonRequest& request,
                     const std::atomic<bool>& stop, SettingFigures* row) {
  const SettingPlan plan = planSetting(request, row->settings);
  row->rho = plan.rho;
  // On kSimulate only rho has been written to the row.
  if (!plan.exact) return Outcome::kSimulate;
  const exact::Setting setting = exactSetting(row->settings, request.law);
  exact::Options options;
  options.cancel = &stop;
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
  // A missing law is read as cancellation through options.cancel.
  if (!law) return Outcome::kStopped;
  const bool failExact = law->failMethod == exact::FailMethod::kExact;
  // A P(fail) not found exactly counts only if its upper bound is at most kNegligibleFail. Without
  // moments, mean and sd would be missing, so these rows are simulated.
  if ((!failExact && law->pFailHigh > kNegligibleFail) || !law->momentsComputed) {
    return Outcome::kSimulate;
  }
  row->exact = true;
  row->pFail.value = law->pFail;
  // With no valid trial, mean, sd, median and chances stay empty while pFail is still filled in.
  if (law->anyValidTrial) {
    row->mean = Figure{law->mean, std::nullopt};
    row->sd = Figure{law->sd, std::nullopt};
    row->median = law->percentiles[kMedianLevel];
    for (const ResultTarget& target : request.targets) {
      row->chances.push_back(exactChance(*law, target));
    }
  }
  row->law = std::move(law);
  return Outcome::kDone;
}

// False when stopped.
bool simulatedFigures(const ComparisonRequest& request,
                      const std::atomic<bool>& stop, SettingFigures* row) {
  SimulationRequest simulation;
  simulation.settings = row->settings;
  simulation.law = request.law;
  simulation.seed = request.seed;
  simulation.trials = request.trials;
  // The engine face law is always played on one thread, whatever the request asks.
  simulation.threads = request.law == FaceLaw::kEngine ? 1 : request.threads;
  SimulationRecord record = runSimulation(simulation, stop, nullptr, nullptr);
  if (record.interrupted) return false;
  const SampleSummary& summary = record.summary;
  row->exact = false;
  row->trials = summary.trials;
  // A missing fail rate is shown as 0.
  row->pFail = Figure{summary.failRate.value_or(0.0), summary.failRateStderr};
  if (summary.valid > 0) {
    row->mean = Figure{*summary.mean, summary.meanStderr};
    if (summary.standardDeviation) {
      // The standard error of a sample's sd, sd / sqrt(2 (n - 1)), holds for
      // a normal sample; it is the usual guide and no more.
      row->sd = Figure{*summary.standardDeviation,
                       *summary.standardDeviation /
                           std::sqrt(2.0 * static_cast<double>(summary.valid - 1))};
    }
    row->median = summary.percentiles[kMedianLevel];
    for (const ResultTarget& target : request.targets) {
      row->chances.push_back(sampledChance(record.validResults, target));
    }
  }
  row->simulation = std::move(record);
  return true;
}

}  // namespace

SettingPlan planSetting(const ComparisonRequest& request,
                        const dice::EngineSettings& settings) {
  const exact::Setting setting = exactSetting(settings, request.law);
  exact::Options withoutLimit;
  // With the capacity limit off, rho and criticality describe the unlimited game. The exact cost
  // below uses default options.
  withoutLimit.capacityLimit = false;
  const exact::CheapFigures unlimited = exact::cheapFigures(setting, withoutLimit);
  SettingPlan plan;
  plan.rho = unlimited.rho;
  plan.seconds = simulationSeconds(settings, request.law, request.trials,
                                   request.threads, unlimited);
  // A critical setting is never computed exactly, and the plan keeps the simulation's seconds.
  if (unlimited.critical) return plan;
  const double exactSeconds = exact::estimateCost(setting, exact::Options{}).seconds;
  if (exactSeconds > request.exactBudgetSeconds) return plan;
  plan.exact = true;
  plan.seconds = exactSeconds;
  return plan;
}

Comparison compareSettings(const ComparisonRequest& request,
                           const std::atomic<bool>& stop) {
  Comparison comparison;
  for (const dice::EngineSettings& settings : request.settings) {
    SettingFigures row;
    row.settings = settings;
    Outcome outcome = exactFigures(request, stop, &row);
    if (outcome == Outcome::kSimulate) {
      const double rho = row.rho;
      // Resetting the row drops anything the exact attempt wrote, keeping only the settings and
      // rho.
      row = SettingFigures{};
      row.settings = settings;
      row.rho = rho;
      outcome = simulatedFigures(request, stop, &row) ? Outcome::kDone
                                                      : Outcome::kStopped;
    }
    // A row finished after stop was raised is dropped too, so the kept rows are those completed
    // before the stop was seen.
    if (outcome != Outcome::kDone || stop.load()) {
      comparison.interrupted = true;
      break;
    }
    comparison.rows.push_back(std::move(row));
  }
  return comparison;
}

}  // namespace study
