// The exact probability law of one trial's result, as the trial engine plays
// it: P(result = r) from the smallest result up to a bound R chosen so that
// at most `tailEps` lies beyond, the probability of the capacity error, the
// mean, standard deviation and percentiles of a valid trial, and the
// criticality of the setting.
//
// Method: the group recursion filled degree by degree (group_series.h), the
// first roll with the correction rule (trial_series.h), the capacity limit as
// a population chain (capacity_chain.h) or as proven bounds
// (capacity_bounds.h), the mean and rho from the mean offspring matrix
// (offspring.h), R from the tail radius (tail_radius.h).
//
// Everything is pure computation; a caller on another thread may stop it
// through `cancel` and follow it through `progress`.
#ifndef EXACT_EXACT_LAW_H_
#define EXACT_EXACT_LAW_H_

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "exact/face_law.h"

namespace exact {

// A setting as the engine plays it. REQUIRES (the engine's corrections
// already applied): 2 <= faces <= 100, 0 <= dice <= 10000,
// extra <= faces - 2 (negative: one roll, no matching).
struct Setting {
  std::int32_t faces = 6;
  std::int32_t dice = 1;
  std::int32_t extra = 0;
  bool rule = false;  // the first-pass correction rule
  FaceLaw law = FaceLaw::kFair;
};

// The engine's table: 5 * dice when extra > 0, else dice.
std::int32_t tableCapacity(const Setting& setting);

struct Options {
  double tailEps = 1e-12;      // REQUIRES: 1e-15 <= tailEps < 1
  bool capacityLimit = true;   // false: the law without the capacity error
  // Keep every child group size that can matter below R (K = (R - extra)/2)
  // instead of the smallest K whose flux is below 1e-20. For tests.
  bool exactSizeBound = false;
  // Raised by another thread to stop; computeExactLaw then returns empty.
  const std::atomic<bool>* cancel = nullptr;
  // Fraction of the work done, 0..1, called often from the computing thread.
  std::function<void(double)> progress;
};

// One method per setting and options, the same in every function here: the
// proven bounds, and the population chain where the bounds lie above tailEps
// and the chain is cheap. A value the chain cannot resolve (its unresolved
// mass more than a millionth of it) stays a bound: P(fail) is never an exact
// 0 that is not 0.
enum class FailMethod {
  kNotComputed,  // the capacity limit was switched off, or the bounds cost too much
  kExact,        // population chain (or a setting that cannot fail)
  kBounds,       // pFailLow <= P(fail) <= pFailHigh, proven
};

enum class Basis {
  kValidTrials,   // P(result = r and the trial is valid)
  kWithoutLimit,  // P(result = r) ignoring the capacity limit; differs from
                  // the valid-trial law by at most pFailHigh
};

inline constexpr std::array<int, 9> kPercentileLevels = {1, 5, 10, 25, 50, 75, 90, 95, 99};

struct ExactLaw {
  std::int64_t firstResult = 0;      // the smallest result with P > 0
  std::vector<double> probability;   // P(r) for r = firstResult .. lastResult()
  std::int64_t lastResult() const {
    return firstResult + static_cast<std::int64_t>(probability.size()) - 1;
  }
  Basis basis = Basis::kWithoutLimit;

  FailMethod failMethod = FailMethod::kNotComputed;
  double pFail = 0.0;      // kExact: the value; kBounds: the upper bound
  double pFailLow = 0.0;   // proven bounds (equal to pFail, less unresolved, when exact)
  double pFailHigh = 0.0;

  // False when every trial ends in the capacity error: there is then no
  // table, mean, sd or percentile of a valid trial.
  bool anyValidTrial = true;
  // False when the mean and sd come out of their sums other than finite:
  // they are then unknown, not infinite. (The sums run over binomial
  // probabilities, never binomial coefficients, so no pool the engine
  // accepts should come to this.)
  bool momentsComputed = true;

  double droppedTail = 0.0;  // probability of a result beyond lastResult() (on the basis)
  double unresolved = 0.0;   // mass neither placed nor bounded (pruned chain states,
                             // dropped large groups)
  double mean = 0.0;         // of a valid trial (on the basis)
  double sd = 0.0;
  // Parallel to kPercentileLevels: the smallest r with P(result <= r | valid)
  // >= level/100; empty when it lies beyond lastResult().
  std::array<std::optional<std::int64_t>, kPercentileLevels.size()> percentiles{};

  double rho = 0.0;          // Perron root of the mean offspring matrix; 0 when no group forms
  bool critical = false;     // rho >= 1: long trials and capacity errors take over
  std::int32_t maxChild = 0; // K, the largest child group kept
  double sizeCutBound = 0.0; // flux through groups above K: bounds what dropping them changes
};

struct CostEstimate {
  std::int64_t degree = 0;       // R
  std::int32_t maxChild = 0;     // K
  double seconds = 0.0;          // on a machine like the build machine
  bool usesChain = false;
  // About a minute or more: better to report the cheap figures.
  bool tooLarge() const { return seconds > 60.0; }
};

// The figures that stay cheap for any setting.
struct CheapFigures {
  double mean = 0.0;  // without the limit; +infinity when the process does not die out
  double sd = 0.0;
  bool momentsComputed = true;  // as in ExactLaw
  // P(fail) as computeExactLaw gives it, by the same method.
  FailMethod failMethod = FailMethod::kNotComputed;
  double pFail = 0.0;  // kExact: the value; kBounds: the upper bound
  double pFailLow = 0.0, pFailHigh = 1.0;
  double rho = 0.0;
  bool critical = false;
};

CostEstimate estimateCost(const Setting& setting, const Options& options);
CheapFigures cheapFigures(const Setting& setting, const Options& options);

// Empty when options.cancel was raised.
std::optional<ExactLaw> computeExactLaw(const Setting& setting, const Options& options);

}  // namespace exact

#endif  // EXACT_EXACT_LAW_H_
