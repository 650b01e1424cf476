// A table across settings: for every number of dice and of extra dice in a
// grid, the mean, sd, median, P(fail) and rho of a trial. A row is computed
// exactly where the exact law is cheap and trustworthy, and simulated
// otherwise.
//
// A row is exact when the setting is subcritical (rho < 1), its exact law is
// estimated to take at most kExactBudgetSeconds, and its P(fail) is exact or
// proven below kNegligibleFail. With only the bound, the figures are those of
// the law without the capacity limit, which differ from those of a valid
// trial by at most that bound. Every other row is simulated.
#ifndef STUDY_SWEEP_H_
#define STUDY_SWEEP_H_

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "dice/engine_settings.h"
#include "study/face_law.h"
#include "study/value_range.h"

namespace study {

inline constexpr double kExactBudgetSeconds = 0.5;
inline constexpr double kNegligibleFail = 1e-9;

struct SweepRequest {
  std::int32_t faces = 6;
  ValueRange dice;   // REQUIRES: within 0..dice::kMaxDice
  ValueRange extra;  // REQUIRES: at most faces - 2
  bool rule = false;
  FaceLaw law = FaceLaw::kFair;
  std::uint64_t trials = 0;  // per simulated row
  std::uint64_t seed = 0;    // of every simulated row
  int threads = 1;           // for the fair law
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
  SweepMethod method = SweepMethod::kExact;
  // Of a valid trial; empty when no simulated trial was valid.
  std::optional<double> mean;
  std::optional<double> sd;
  std::optional<std::int64_t> median;
  double pFail = 0.0;
  double rho = 0.0;
};

struct SweepTable {
  SweepRequest request;
  std::vector<SweepRow> rows;  // dice ascending, then extra dice ascending
  bool interrupted = false;    // the rows cover the first settings only
};

// Computes the rows in order, stopping soon after `stop` turns true.
SweepTable computeSweep(const SweepRequest& request,
                        const std::atomic<bool>& stop);

}  // namespace study

#endif  // STUDY_SWEEP_H_
