// The figures of several settings side by side, each from its exact law
// where that costs a few seconds or less, else from a seeded simulation with
// the standard errors of its figures. What `dicelab compare` and `dicelab
// find` show.
//
// A setting is computed exactly when it is subcritical (rho < 1), its exact
// law is estimated at most `exactBudgetSeconds`, its sums stay within double
// precision and its P(fail) is exact or proven below kNegligibleFail (the
// law without the limit then stands for that of a valid trial).
#ifndef STUDY_COMPARISON_H_
#define STUDY_COMPARISON_H_

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "dice/engine_settings.h"
#include "exact/exact_law.h"
#include "study/chance.h"
#include "study/face_law.h"
#include "study/simulation.h"

namespace study {

inline constexpr double kCompareBudgetSeconds = 3.0;

struct ComparisonRequest {
  std::vector<dice::EngineSettings> settings;  // REQUIRES: within the limits
  FaceLaw law = FaceLaw::kFair;
  std::vector<ResultTarget> targets;
  std::uint64_t trials = 1000000;  // of every simulated setting
  std::uint64_t seed = 0;          // of every simulated setting
  int threads = 1;                 // for the fair law
  double exactBudgetSeconds = kCompareBudgetSeconds;
};

// An estimate and, when simulated, its standard error.
struct Figure {
  double value = 0.0;
  std::optional<double> standardError;
};

struct SettingFigures {
  dice::EngineSettings settings;
  bool exact = false;
  std::uint64_t trials = 0;  // simulated: the trials played
  // Of a valid trial; empty when no trial is valid.
  std::optional<Figure> mean;
  std::optional<Figure> sd;
  std::optional<std::int64_t> median;
  Figure pFail;
  double rho = 0.0;  // exact in every row
  std::vector<Chance> chances;  // in the order of the request's targets
  std::optional<exact::ExactLaw> law;  // exact only
  std::optional<SimulationRecord> simulation;  // simulated only
};

struct Comparison {
  std::vector<SettingFigures> rows;  // in the order of the request
  bool interrupted = false;          // the rows cover the first settings only
};

// How a setting's row is to be computed, and about how long that takes:
// its exact law on one thread, or the simulation on the request's threads.
// The law may still turn out too coarse once computed (P(fail) not proven
// negligible), and the row then is simulated after all.
struct SettingPlan {
  bool exact = false;
  double seconds = 0.0;
  double rho = 0.0;
};
SettingPlan planSetting(const ComparisonRequest& request,
                        const dice::EngineSettings& settings);

// Computes the rows in order, stopping soon after `stop` turns true.
Comparison compareSettings(const ComparisonRequest& request,
                           const std::atomic<bool>& stop);

}  // namespace study

#endif  // STUDY_COMPARISON_H_
