#include "exact/capacity_bounds.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact/roll_algebra.h"

namespace exact {

namespace {

// Series in the number of dice of a later pass: slots 0..C, and C + 1 for
// "more than C", which absorbs every product it enters.
struct CountAlgebra {
  using Number = double;
  using Value = std::vector<double>;
  std::int32_t capacity = 0;

  Value zero() const { return Value(capacity + 2, 0.0); }
  Value unit(double k) const {
    Value v = zero();
    v[0] = k;
    return v;
  }
  void add(Value& out, const Value& a) const {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] += a[i];
  }
  void addProduct(Value& out, double k, const Value& a, const Value& b) const {
    const std::int32_t overflow = capacity + 1;
    // Most slots of a law of few dice are empty: only b's nonzero span.
    std::int32_t low = 0, high = overflow;
    while (low <= overflow && b[low] == 0.0) ++low;
    while (high >= low && b[high] == 0.0) --high;
    for (std::int32_t i = 0; i <= overflow && low <= high; ++i) {
      if (a[i] == 0.0) continue;
      const double ka = k * a[i];
      for (std::int32_t j = low; j <= high; ++j) out[std::min(i + j, overflow)] += ka * b[j];
    }
  }
};

std::int32_t keptChild(const GroupProcess& process, std::int32_t capacity, std::int32_t maxChild) {
  return std::max(2, std::min(maxChild, capacity - process.extra));
}

}  // namespace

double capacityBoundsPassWork(const GroupProcess& process, std::int32_t capacity,
                              std::int32_t maxChild) {
  const double kept = keptChild(process, capacity, maxChild) + process.extra;
  const double sizes = std::max<double>(process.dice, kept);
  const double slots = capacity + 2.0;
  return process.faces() * sizes * sizes / 2 * slots * slots * (process.correction ? 2 : 1);
}

std::optional<FailBounds> capacityFailBounds(const GroupProcess& process, std::int32_t capacity,
                                             std::int32_t maxChild, double droppedFlux,
                                             const std::atomic<bool>* cancel,
                                             const std::function<void(double)>& progress) {
  const std::int32_t E = process.extra, N = process.dice, C = capacity;
  const std::int32_t K = keptChild(process, capacity, maxChild);
  const bool dropsChildren = K < C - E;
  const std::int32_t sizes = std::max(N, K + E);
  const CountAlgebra counts{C};
  const std::vector<double>& p = process.probability;
  // later[c]: the law of the dice that a child of c dice leads to, t passes on.
  std::vector<std::vector<double>> later(K + 1);
  for (std::int32_t c = 2; c <= K; ++c) {
    later[c] = counts.zero();
    later[c][std::min(c + E, C + 1)] = 1.0;
  }
  std::vector<double> overflowOnly = counts.zero();
  overflowOnly[C + 1] = 1.0;
  auto term = [&](std::int32_t, std::int32_t c) {
    if (c < 2) return counts.unit(1.0);
    std::vector<double> value = counts.zero();
    if (c + E > C) {
      value[C + 1] = 1.0;
    } else if (c <= K) {
      value = later[c];
    }
    return value;
  };
  double distinct = 0.0;
  if (process.correction) distinct = Offspring(process).distinctProbability();

  FailBounds bounds{0.0, 0.0};
  double overflowSum = 0.0;
  for (std::int32_t pass = 1; pass <= 100000; ++pass) {
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return std::nullopt;
    const CountSums<CountAlgebra> sums = sumOverCounts(counts, p, sizes, sizes, term, process.correction);
    // The law of D_(pass+1) for the whole trial.
    std::vector<double> trial = sums.all[N];
    if (process.correction) {
      trial = sums.grouped[N];
      for (std::int32_t d = 0; d <= C + 1; ++d) trial[d] += distinct * later[2][d];
    }
    const double overflow = trial[C + 1];
    double running = 0.0;
    for (std::int32_t d = 1; d <= C; ++d) running += trial[d];
    bounds.low = std::max(bounds.low, overflow);
    overflowSum += overflow;
    // A failure after this pass needs a trial still running and within the
    // table now.
    if (running <= 1e-3 * overflowSum || running < 1e-25 || overflowSum >= 1.0) {
      bounds.high = std::min(1.0, overflowSum + running + (dropsChildren ? droppedFlux : 0.0));
      return bounds;
    }
    if (progress) progress(std::min(1.0, -std::log(running) / 700.0));
    for (std::int32_t c = 2; c <= K; ++c) later[c] = sums.all[c + E];
  }
  bounds.high = 1.0;
  return bounds;
}

}  // namespace exact
