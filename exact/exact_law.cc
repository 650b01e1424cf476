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
constexpr double kHopelessSeconds = 1e4;
constexpr int kDegreeAttempts = 4;
// Beyond this the chain is left out and P(fail) is given as bounds.
constexpr double kChainSeconds = 20.0;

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

Plan makePlan(const Setting& setting, const Options& options) {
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
  if (seriesWork(setting, plan, plan.degree) * kSecondsPerTerm > kHopelessSeconds) return plan;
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

double boundsWork(const Plan& plan) {
  if (!plan.capacityMatters) return 0.0;
  const double passes = plan.rho < 1.0 ? std::min(3000.0, 70.0 / -std::log(std::max(plan.rho, 1e-3)) + 5) : 300.0;
  return passes * capacityBoundsPassWork(plan.process, plan.capacity, plan.maxChild);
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

}  // namespace

std::int32_t tableCapacity(const Setting& setting) {
  return setting.extra > 0 ? 5 * setting.dice : setting.dice;
}

CostEstimate estimateCost(const Setting& setting, const Options& options) {
  const Plan plan = makePlan(setting, options);
  CostEstimate cost;
  cost.degree = plan.degree;
  cost.maxChild = plan.maxChild;
  const double bounds = boundsWork(plan) * kSecondsPerTerm;
  const double series = seriesWork(setting, plan, plan.degree) * kSecondsPerTerm;
  const std::int64_t start = chainStartDegree(setting, plan);
  if (!chainPlanned(plan) || chainSeconds(plan, start) > kChainSeconds) {
    cost.seconds = bounds + series;
    return cost;
  }
  // Which way the computation goes depends on the bounds; they are cheap
  // wherever the chain is.
  const auto computed = capacityFailBounds(plan.process, plan.capacity, plan.maxChild, plan.flux,
                                           options.cancel);
  cost.usesChain = true;
  if (computed && computed->high > options.tailEps) {
    // Near rho = 1 the chain settles at up to ten times its starting R.
    cost.degree = 10 * start;
    cost.maxChild = 0;
    cost.seconds = bounds + chainSeconds(plan, cost.degree);
  } else {
    cost.seconds = bounds + series + chainSeconds(plan, 0);
  }
  return cost;
}

CheapFigures cheapFigures(const Setting& setting, const Options& options) {
  const Plan plan = makePlan(setting, options);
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
  } else if (boundsWork(plan) * kSecondsPerTerm < 10.0) {
    const auto bounds = capacityFailBounds(plan.process, plan.capacity, plan.maxChild, plan.flux,
                                           options.cancel);
    if (bounds) {
      figures.failMethod = FailMethod::kBounds;
      figures.pFailLow = bounds->low;
      figures.pFailHigh = bounds->high;
    }
  }
  return figures;
}

std::optional<ExactLaw> computeExactLaw(const Setting& setting, const Options& options) {
  Plan plan = makePlan(setting, options);
  ExactLaw law;
  law.rho = plan.rho;
  law.critical = plan.rho >= 1.0;
  law.sizeCutBound = plan.flux;
  if (options.capacityLimit) law.failMethod = FailMethod::kExact;
  FailBounds bounds{0.0, 0.0};
  if (plan.capacityMatters) {
    const auto computed = capacityFailBounds(plan.process, plan.capacity, plan.maxChild, plan.flux,
                                             options.cancel, stage(options, 0.0, 0.1));
    if (!computed) return std::nullopt;
    bounds = *computed;
    law.failMethod = FailMethod::kBounds;
    law.pFail = law.pFailHigh = bounds.high;
    law.pFailLow = bounds.low;
  }
  const std::int64_t chainStart = chainStartDegree(setting, plan);
  const bool chainAffordable = chainPlanned(plan) && chainSeconds(plan, chainStart) <= kChainSeconds;

  if (chainAffordable && bounds.high > options.tailEps) {
    const auto run = capacityChain(plan.process, plan.capacity, static_cast<std::int32_t>(chainStart),
                                   options.tailEps, kMaxDegree, ChainLimits{}, options.cancel,
                                   stage(options, 0.1, 1.0));
    if (!run && stopped(options)) return std::nullopt;
    if (run) {
      law.basis = Basis::kValidTrials;
      law.failMethod = FailMethod::kExact;
      law.pFail = law.pFailLow = run->pFail;
      law.pFailHigh = std::min(1.0, run->pFail + run->unresolved);
      law.unresolved = run->unresolved;
      if (!(run->pValid > 0.0L)) {
        law.anyValidTrial = false;
        law.maxChild = 0;
        law.sizeCutBound = 0.0;
        if (options.progress) options.progress(1.0);
        return law;
      }
      setTable(law, run->valid);
      law.droppedTail = static_cast<double>(std::max(0.0L, run->pValid - sumOf(run->valid)));
      law.mean = run->validFirst / run->pValid;
      law.sd = std::sqrt(std::max(0.0, run->validSecond / run->pValid - law.mean * law.mean));
      law.maxChild = 0;
      law.sizeCutBound = 0.0;
      setPercentiles(law, run->pValid);
      if (options.progress) options.progress(1.0);
      return law;
    }
  }
  if (chainAffordable && plan.capacityMatters) {
    // The limit changes the law by less than eps, but the chain's masses
    // still give P(fail) exactly, cheaply.
    const auto run = capacityChain(plan.process, plan.capacity, 0, 1.0, 0, ChainLimits{},
                                   options.cancel, stage(options, 0.1, 0.2));
    if (!run && stopped(options)) return std::nullopt;
    if (run) {
      law.failMethod = FailMethod::kExact;
      law.pFail = law.pFailLow = run->pFail;
      law.pFailHigh = std::min(1.0, run->pFail + run->unresolved);
    }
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
