// A table across settings: for every number of dice and of extra dice in a
// grid, the mean, sd, median, P(fail) and rho of a trial. A row is computed
// exactly where the exact law is cheap and trustworthy, and simulated
// otherwise.
//
// A row is exact when the setting is subcritical (rho < 1), its exact law is
// estimated to take at most kExactBudgetSeconds, and its P(fail) is exact or
// proven below kNegligibleFail. With only the bound, the figures are those of
// the law without the capacity limit, which differ from those of a valid
// trial by at most that bound. Every other row is simulated, and gives the
// standard errors of its mean and P(fail), or, where no trial failed, the
// exact one-sided 95% binomial upper bound on P(fail): 1 - 0.05^(1/trials),
// about 3 / trials (the rule of three).
#ifndef STUDY_SWEEP_H_
#define STUDY_SWEEP_H_

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "dice/engine_settings.h"
#include "study/chance.h"
#include "study/face_law.h"
#include "study/setting_grid.h"
#include "study/value_range.h"

namespace study {

inline constexpr double kExactBudgetSeconds = 10.0;
inline constexpr double kNegligibleFail = 1e-9;

struct SweepRequest {
  std::int32_t faces = 6;
  ValueRange dice;   // REQUIRES: within 0..dice::kMaxDice
  ValueRange extra;  // REQUIRES: at most faces - 2
  RuleChoice rule = RuleChoice::kOff;
  FaceLaw law = FaceLaw::kFair;
  std::uint64_t trials = 0;  // per simulated row
  std::uint64_t seed = 0;    // of every simulated row
  int threads = 1;           // for the fair law
  std::vector<ResultTarget> targets;  // chances every row gives
};

enum class SweepMethod {
  kExact,       // every figure exact
  kExactBound,  // exact without the limit; p_fail is a proven upper bound
  kSimulation,  // `trials` trials of the seeded simulation
};

// "exact", "exact-bound", "simulation".
const char* sweepMethodName(SweepMethod method);

struct SweepRow {
  dice::EngineSettings settings;  // the rule only where it can act
  // The rule was asked for but cannot act here: the row stands for the
  // setting with and without it.
  bool ruleIdle = false;
  SweepMethod method = SweepMethod::kExact;
  // Of a valid trial; empty when no simulated trial was valid.
  std::optional<double> mean;
  std::optional<double> sd;
  std::optional<std::int64_t> median;
  double pFail = 0.0;
  double rho = 0.0;
  // Simulated rows only: the standard error of the mean (with two valid
  // trials or more), and of P(fail) when a trial failed, else P(fail)'s 95%
  // upper bound (see the top of this file).
  std::optional<double> meanStderr;
  std::optional<double> pFailStderr;
  std::optional<double> pFailUpper;
  // More than half of the trials fail: the mean, sd and median are those of
  // the few valid ones.
  bool mostFail = false;
  // The chances of the request's targets, in its order: exact in an exact
  // row (of the law without the limit in a kExactBound one), sampled with
  // their Wilson intervals in a simulated one; empty without a valid trial.
  std::vector<Chance> chances;
};

// The exact one-sided 95% upper bound on a probability of which `trials`
// trials showed no case: 1 - 0.05^(1/trials). REQUIRES: trials >= 1.
double upperBoundOfNone(std::uint64_t trials);

// The rows of a request, settings only, in the table's order: dice
// ascending, then extra dice ascending, then the rule off before on.
std::vector<SweepRow> plannedRows(const SweepRequest& request);

struct SweepTable {
  SweepRequest request;
  std::vector<SweepRow> rows;  // as plannedRows orders them
  bool interrupted = false;    // the rows cover the first settings only
};

// Computes the rows in order, stopping soon after `stop` turns true.
// `observer` (may be null) hears the progress.
SweepTable computeSweep(const SweepRequest& request,
                        const std::atomic<bool>& stop,
                        GridObserver* observer = nullptr);

}  // namespace study

#endif  // STUDY_SWEEP_H_
