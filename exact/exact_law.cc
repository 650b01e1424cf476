#include "exact/exact_law.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact/capacity_bounds.h"
#include "exact/capacity_chain.h"
#include "exact/group_series.h"
#include "exact/offspring.h"
#include "exact/tail_extension.h"
#include "exact/tail_radius.h"
#include "exact/trial_series.h"

namespace exact {

namespace {

// Groups above K change any probability by at most the flux through them.
constexpr double kFluxThreshold = 1e-20;
constexpr std::int32_t kMaxChildLimit = 3000;
// The chain's roll sizes are stored in bytes, and its states grow like
// exp(sqrt(C)).
constexpr std::int32_t kChainCapacityLimit = 60;
// Where the process does not die out there is no tail radius to go by.
constexpr std::int64_t kCriticalDegree = 1000;
constexpr std::int64_t kMaxDegree = 2000000;
// Measured on the build machine (bench/exact_law_bench.cc), with margin.
constexpr double kSecondsPerTerm = 0.5e-9;
// Far past any budget: the estimate need not be sharper.
constexpr double kHopelessSeconds = 600.0;
constexpr int kDegreeAttempts = 4;
// Beyond this the chain is left out of the law.
constexpr double kChainSeconds = 20.0;
// P(fail) by the chain only when its masses take no longer than this, so
// that the cheap figures stay cheap and every command uses one method.
constexpr double kFailChainSeconds = 1.0;
// The bounds beyond this are left out: P(fail) is then not computed.
constexpr double kBoundsSeconds = 10.0;

bool stopped(const Options& options) {
  return options.cancel != nullptr && options.cancel->load(std::memory_order_relaxed);
}

// Everything decided before the long computation.
struct Plan {
  GroupProcess process;
  bool groupsForm = false;
  bool capacityMatters = false;
  std::int32_t capacity = 0;
  std::int32_t fluxChild = 2;  // the flux choice of K before R limits it
  std::int32_t maxChild = 2;
  double flux = 0.0;
  double rho = 0.0;
  Offspring::Moments moments;
  std::int64_t degree = 0;
};

std::int32_t childBoundFor(const Plan& plan, const Options& options, std::int64_t degree) {
  const std::int64_t exact = std::max<std::int64_t>(2, (degree - plan.process.extra) / 2);
  // Without a finite flux only the exact bound is sure to lose nothing below R.
  const bool exactNeeded = options.exactSizeBound || !std::isfinite(plan.flux);
  std::int64_t bound = exactNeeded ? exact : std::min<std::int64_t>(plan.fluxChild, exact);
  if (plan.capacityMatters) bound = std::min<std::int64_t>(bound, std::max(2, plan.capacity - plan.process.extra));
  return static_cast<std::int32_t>(bound);
}

double seriesWork(const Setting& setting, const Plan& plan, std::int64_t degree) {
  const double R = static_cast<double>(degree);
  if (!plan.groupsForm) return static_cast<double>(setting.dice) * setting.faces * R;
  const std::int32_t K = plan.maxChild;
  double work = groupSeriesWork(GroupShape{setting.faces, setting.extra, K,
                                           std::max(setting.dice, K + setting.extra),
                                           static_cast<std::int32_t>(degree)});
  if (plan.process.correction) work += setting.faces * setting.dice * setting.dice * R * R / 4;
  return work;
}

// withDegree false: the cheap figures need no R, and the tail radius is the
// costly part of the plan.
Plan makePlan(const Setting& setting, const Options& options, bool withDegree = true) {
  Plan plan;
  plan.process.probability = faceProbabilities(faceWeights(setting.faces, setting.law));
  plan.process.extra = setting.extra;
  plan.process.dice = setting.dice;
  plan.process.correction =
      setting.rule && setting.extra >= 0 && setting.dice >= 2 && setting.dice <= setting.faces;
  plan.groupsForm = setting.extra >= 0 && setting.dice >= 2;
  plan.capacity = tableCapacity(setting);
  plan.capacityMatters = options.capacityLimit && setting.extra >= 1 && setting.dice >= 2;
  Offspring offspring(plan.process);
  if (!plan.groupsForm) {
    plan.moments = offspring.moments(2);
    plan.degree = static_cast<std::int64_t>(setting.dice) * setting.faces;
    return plan;
  }
  plan.rho = offspring.settledPerronRoot();
  const std::int64_t criticalDegree =
      std::max<std::int64_t>(kCriticalDegree, 20LL * setting.dice * setting.faces);
  if (plan.rho >= 1.0) {
    // Without the limit a trial need not end: there is no flux, mean or tail
    // radius to go by, only the sizes that can matter below R.
    plan.flux = std::numeric_limits<double>::infinity();
    plan.moments.finite = false;
    plan.degree = criticalDegree;
    plan.maxChild = childBoundFor(plan, options, plan.degree);
    return plan;
  }
  // Without extra dice a group never outgrows the first roll.
  const std::int32_t limit = plan.capacityMatters ? std::max(2, plan.capacity - setting.extra)
                             : setting.extra == 0 ? std::max(2, setting.dice)
                                                  : kMaxChildLimit;
  plan.fluxChild = offspring.chooseMaxChild(kFluxThreshold, limit);
  plan.flux = offspring.flux(plan.fluxChild);
  plan.moments = offspring.moments(plan.fluxChild);
  if (!plan.moments.finite || !std::isfinite(plan.moments.mean)) {
    plan.degree = criticalDegree;
    plan.maxChild = childBoundFor(plan, options, plan.degree);
    return plan;
  }
  // R lies beyond the mean by many standard deviations: a series that cannot
  // be afforded even that far needs no tail radius, whose search costs more
  // than the figures above for large pools.
  plan.degree = std::min(kMaxDegree, static_cast<std::int64_t>(std::ceil(
                                         plan.moments.mean + 10.0 * std::sqrt(std::max(0.0, plan.moments.variance)))) + 8);
  plan.maxChild = childBoundFor(plan, options, plan.degree);
  if (!withDegree || seriesWork(setting, plan, plan.degree) * kSecondsPerTerm > kHopelessSeconds) {
    return plan;
  }
  const double radius = tailRadius(plan.process, plan.fluxChild);
  if (radius > 1.0) {
    plan.degree = std::min(kMaxDegree, tailDegreeGuess(plan.moments.mean, radius, options.tailEps));
  } else {
    plan.degree = criticalDegree;
  }
  plan.maxChild = childBoundFor(plan, options, plan.degree);
  return plan;
}

TrialShape shapeOf(const Setting& setting, const Plan& plan, std::int64_t degree) {
  return TrialShape{setting.faces, setting.dice, setting.extra, setting.rule, plan.maxChild,
                    static_cast<std::int32_t>(degree)};
}

// The sizes the bounds keep, whatever R: every caller gets the same bounds.
std::int32_t boundsChild(const Plan& plan) {
  const std::int32_t top = std::max(2, plan.capacity - plan.process.extra);
  return std::isfinite(plan.flux) ? std::min(plan.fluxChild, top) : top;
}

double boundsWork(const Plan& plan) {
  if (!plan.capacityMatters) return 0.0;
  const double passes = plan.rho < 1.0 ? std::min(3000.0, 70.0 / -std::log(std::max(plan.rho, 1e-3)) + 5) : 300.0;
  return passes * capacityBoundsPassWork(plan.process, plan.capacity, boundsChild(plan));
}

bool chainPlanned(const Plan& plan) {
  return plan.capacityMatters && plan.capacity <= kChainCapacityLimit;
}

// The limit cuts long trials short: the chain starts from a small R and
// raises it as the tail of the valid trials requires.
std::int64_t chainStartDegree(const Setting& setting, const Plan& plan) {
  return std::min<std::int64_t>(plan.degree, 20LL * setting.dice * setting.faces);
}

// A rough guess of the chain's time, fitted on d6 settings: its states grow
// like exp(sqrt(C)), its series with R.
double chainSeconds(const Plan& plan, std::int64_t degree) {
  if (!chainPlanned(plan)) return 0.0;
  return 5e-6 * std::exp(2.2 * std::sqrt(static_cast<double>(plan.capacity))) * (1.0 + degree / 400.0);
}

long double sumOf(const std::vector<double>& values) {
  long double sum = 0.0L;
  for (double value : values) sum += value;
  return sum;
}

// A process that dies out (rho < 1) has a finite mean and sd: sums that
// diverge or are not finite then come from an overflow of doubles, not from
// the process.
bool momentsComputed(const Plan& plan) {
  return plan.rho >= 1.0 || (plan.moments.finite && std::isfinite(plan.moments.mean) &&
                             std::isfinite(plan.moments.variance));
}

void setPercentiles(ExactLaw& law, double total) {
  long double cumulative = 0.0L;
  std::size_t level = 0;
  for (std::size_t k = 0; k < law.probability.size() && level < kPercentileLevels.size(); ++k) {
    cumulative += law.probability[k];
    while (level < kPercentileLevels.size() &&
           cumulative >= static_cast<long double>(total) * kPercentileLevels[level] / 100.0L) {
      law.percentiles[level++] = law.firstResult + static_cast<std::int64_t>(k);
    }
  }
}

void setTable(ExactLaw& law, const std::vector<double>& series) {
  std::size_t first = 0;
  while (first + 1 < series.size() && series[first] == 0.0) ++first;
  law.firstResult = static_cast<std::int64_t>(first);
  law.probability.assign(series.begin() + static_cast<std::ptrdiff_t>(first), series.end());
}

// Maps the progress of one stage into [from, to] of the whole.
std::function<void(double)> stage(const Options& options, double from, double to) {
  if (!options.progress) return {};
  return [&options, from, to](double fraction) { options.progress(from + (to - from) * fraction); };
}

// P(fail) as every caller gives it: the proven bounds, and where they are
// above what the law is asked to resolve and the chain is cheap, the chain's
// masses. The chain's value is exact when what it left unresolved is a
// millionth of it or less; otherwise what it resolved narrows the bounds.
struct FailFigure {
  FailMethod method = FailMethod::kNotComputed;
  double value = 0.0, low = 0.0, high = 1.0, unresolved = 0.0;
};

bool boundsAffordable(const Plan& plan) { return boundsWork(plan) * kSecondsPerTerm <= kBoundsSeconds; }

bool chainForFail(const Plan& plan, const Options& options, const std::optional<FailBounds>& bounds) {
  return chainPlanned(plan) && (!bounds || bounds->high > options.tailEps) &&
         chainSeconds(plan, 0) <= kFailChainSeconds;
}

FailFigure failFrom(const std::optional<FailBounds>& bounds, const std::optional<ChainLaw>& chain) {
  FailFigure fail;
  if (bounds) {
    fail.method = FailMethod::kBounds;
    fail.low = bounds->low;
    fail.high = bounds->high;
  }
  if (chain) {
    // The chain sums its masses in floating point: where every trial fails,
    // the sum can land a rounding above 1, which no probability is.
    const double chainFail = std::min(1.0, chain->pFail);
    fail.low = std::max(fail.low, chainFail);
    fail.high = std::min(fail.high, chainFail + chain->unresolved);
    fail.unresolved = chain->unresolved;
    if (chain->unresolved <= 1e-6 * chainFail || chain->unresolved == 0.0) {
      fail.method = FailMethod::kExact;
      fail.value = chainFail;
      fail.low = chainFail;
      fail.high = std::min(1.0, chainFail + chain->unresolved);
      return fail;
    }
    fail.method = FailMethod::kBounds;
  }
  fail.value = fail.high;
  return fail;
}

}  // namespace

std::int32_t tableCapacity(const Setting& setting) {
  return setting.extra > 0 ? 5 * setting.dice : setting.dice;
}

CostEstimate estimateCost(const Setting& setting, const Options& options) {
  const Plan plan = makePlan(setting, options);
  CostEstimate cost;
  cost.degree = plan.degree;
  cost.maxChild = plan.maxChild;
  const double bounds = boundsAffordable(plan) ? boundsWork(plan) * kSecondsPerTerm : 0.0;
  const double series = seriesWork(setting, plan, plan.degree) * kSecondsPerTerm;
  cost.seconds = bounds + series;
  if (!chainPlanned(plan) || chainSeconds(plan, 0) > kFailChainSeconds) return cost;
  // Which way the computation goes depends on the bounds; they are cheap
  // wherever the chain is.
  const auto computed = capacityFailBounds(plan.process, plan.capacity, boundsChild(plan), plan.flux,
                                           options.cancel);
  if (!chainForFail(plan, options, computed)) return cost;
  cost.usesChain = true;
  const std::int64_t start = chainStartDegree(setting, plan);
  if (chainSeconds(plan, start) <= kChainSeconds) {
    // Near rho = 1 the chain settles at up to ten times its starting R.
    cost.degree = 10 * start;
    cost.maxChild = 0;
    cost.seconds = bounds + chainSeconds(plan, cost.degree);
  } else {
    cost.seconds += chainSeconds(plan, 0);
  }
  return cost;
}

CheapFigures cheapFigures(const Setting& setting, const Options& options) {
  const Plan plan = makePlan(setting, options, false);
  CheapFigures figures;
  figures.mean = plan.moments.finite ? plan.moments.mean : std::numeric_limits<double>::infinity();
  figures.sd = plan.moments.finite ? std::sqrt(std::max(0.0, plan.moments.variance))
                                   : std::numeric_limits<double>::infinity();
  figures.rho = plan.rho;
  figures.critical = plan.rho >= 1.0;
  figures.momentsComputed = momentsComputed(plan);
  if (!figures.momentsComputed) figures.mean = figures.sd = 0.0;
  if (!options.capacityLimit) return figures;
  if (!plan.capacityMatters) {
    figures.failMethod = FailMethod::kExact;
    figures.pFailLow = figures.pFailHigh = 0.0;
    return figures;
  }
  std::optional<FailBounds> bounds;
  if (boundsAffordable(plan)) {
    bounds = capacityFailBounds(plan.process, plan.capacity, boundsChild(plan), plan.flux, options.cancel);
    if (!bounds) return figures;
  }
  std::optional<ChainLaw> chain;
  if (chainForFail(plan, options, bounds)) {
    chain = capacityChain(plan.process, plan.capacity, 0, 1.0, 0, ChainLimits{}, options.cancel);
  }
  const FailFigure fail = failFrom(bounds, chain);
  figures.failMethod = fail.method;
  figures.pFail = fail.value;
  figures.pFailLow = fail.low;
  figures.pFailHigh = fail.high;
  return figures;
}

std::optional<ExactLaw> computeExactLaw(const Setting& setting, const Options& options) {
  Plan plan = makePlan(setting, options);
  ExactLaw law;
  law.rho = plan.rho;
  law.critical = plan.rho >= 1.0;
  law.sizeCutBound = plan.flux;
  if (options.capacityLimit) law.failMethod = FailMethod::kExact;
  auto setFail = [&law](const FailFigure& fail) {
    law.failMethod = fail.method;
    law.pFail = fail.value;
    law.pFailLow = fail.low;
    law.pFailHigh = fail.high;
    law.unresolved = fail.unresolved;
  };
  if (plan.capacityMatters) {
    std::optional<FailBounds> bounds;
    if (boundsAffordable(plan)) {
      bounds = capacityFailBounds(plan.process, plan.capacity, boundsChild(plan), plan.flux,
                                  options.cancel, stage(options, 0.0, 0.1));
      if (!bounds) return std::nullopt;
    }
    std::optional<ChainLaw> run;
    if (chainForFail(plan, options, bounds)) {
      const std::int64_t chainStart = chainStartDegree(setting, plan);
      if (chainSeconds(plan, chainStart) <= kChainSeconds) {
        run = capacityChain(plan.process, plan.capacity, static_cast<std::int32_t>(chainStart),
                            options.tailEps, kMaxDegree, ChainLimits{}, options.cancel,
                            stage(options, 0.1, 1.0));
        if (!run && stopped(options)) return std::nullopt;
        const FailFigure fail = failFrom(bounds, run);
        if (run && fail.method == FailMethod::kExact) {
          // The chain's own law of a valid trial.
          setFail(fail);
          law.basis = Basis::kValidTrials;
          law.maxChild = 0;
          law.sizeCutBound = 0.0;
          if (!(run->pValid > 0.0L)) {
            law.anyValidTrial = false;
            if (options.progress) options.progress(1.0);
            return law;
          }
          setTable(law, run->valid);
          law.droppedTail = static_cast<double>(std::max(0.0L, run->pValid - sumOf(run->valid)));
          law.mean = run->validFirst / run->pValid;
          law.sd = std::sqrt(std::max(0.0, run->validSecond / run->pValid - law.mean * law.mean));
          setPercentiles(law, run->pValid);
          if (options.progress) options.progress(1.0);
          return law;
        }
      } else {
        run = capacityChain(plan.process, plan.capacity, 0, 1.0, 0, ChainLimits{}, options.cancel,
                            stage(options, 0.1, 0.2));
        if (!run && stopped(options)) return std::nullopt;
      }
    }
    setFail(failFrom(bounds, run));
  }

  // The law without the limit: exact where the limit cannot bind, within
  // pFailHigh of the valid-trial law otherwise.
  law.basis = options.capacityLimit && !plan.capacityMatters ? Basis::kValidTrials
                                                             : Basis::kWithoutLimit;
  law.mean = plan.moments.finite ? plan.moments.mean : std::numeric_limits<double>::infinity();
  law.sd = plan.moments.finite ? std::sqrt(std::max(0.0, plan.moments.variance))
                               : std::numeric_limits<double>::infinity();
  law.momentsComputed = momentsComputed(plan);
  if (!law.momentsComputed) law.mean = law.sd = 0.0;
  std::int64_t degree = plan.degree;
  for (int attempt = 0; attempt < kDegreeAttempts; ++attempt) {
    plan.maxChild = childBoundFor(plan, options, degree);
    const auto series = trialSeries<double>(shapeOf(setting, plan, degree), plan.process.probability,
                                            options.cancel, stage(options, 0.2, 1.0));
    if (!series) return std::nullopt;
    setTable(law, *series);
    law.droppedTail = static_cast<double>(std::max(0.0L, 1.0L - sumOf(*series)));
    law.maxChild = plan.groupsForm ? plan.maxChild : 0;
    if (law.droppedTail <= options.tailEps || law.critical || !plan.groupsForm) break;
    degree = std::min(kMaxDegree, extendedDegree(*series, law.droppedTail, options.tailEps));
  }
  setPercentiles(law, 1.0);
  if (options.progress) options.progress(1.0);
  return law;
}

}  // namespace exact
