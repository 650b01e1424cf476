#include "exact/offspring.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "exact/roll_algebra.h"

namespace exact {

namespace {

constexpr double kDivergent = 1e100;
constexpr std::int32_t kMaxSweeps = 200000;
// A child outgrows its parent's roll only by the extra dice, and a roll of n
// dice over F faces leaves children of about n / F dice, so the Perron
// vector fades long before this size for every setting of the engine.
constexpr std::int32_t kLargestSettledChild = 4096;

bool groupsForm(const GroupProcess& process) {
  return process.extra >= 0 && process.dice >= 2;
}

}  // namespace

Offspring::Offspring(const GroupProcess& process) : process_(process) {
  const std::vector<double>& p = process_.probability;
  double m1 = 0.0;
  for (std::int32_t f = 1; f <= process_.faces(); ++f) m1 += f * p[f];
  for (std::int32_t f = 1; f <= process_.faces(); ++f) {
    auto found = std::find_if(classes_.begin(), classes_.end(),
                              [&](const FaceClass& k) { return k.probability == p[f]; });
    if (found == classes_.end()) found = classes_.insert(classes_.end(), FaceClass{p[f], 0, 0.0});
    ++found->faces;
    // Given c dice on g, the others fall on the other faces in proportion.
    found->slopeSum += f - (m1 - f * p[f]) / (1.0 - p[f]);
  }
  // N! e_N(p): the chance that N dice show N different faces.
  const std::int32_t n = process_.dice;
  if (n > process_.faces()) {
    distinct_ = 0.0;
    return;
  }
  std::vector<double> symmetric(n + 1, 0.0);
  symmetric[0] = 1.0;
  for (std::int32_t f = 1; f <= process_.faces(); ++f) {
    for (std::int32_t k = n; k >= 1; --k) symmetric[k] += process_.probability[f] * symmetric[k - 1];
  }
  distinct_ = symmetric[n];
  for (std::int32_t k = 2; k <= n; ++k) distinct_ *= k;
}

const BinomialWindow& Offspring::expectedCounts(std::int32_t n) {
  auto found = counts_.find(n);
  if (found != counts_.end()) return found->second;
  BinomialWindow counts;
  for (const FaceClass& k : classes_) {
    const BinomialWindow window = binomialWindow(n, k.probability);
    if (counts.probability.empty()) {
      counts.first = window.first;
      counts.probability.assign(window.probability.size(), 0.0);
    }
    const std::int32_t first = std::min(counts.first, window.first);
    const std::int32_t last = std::max(counts.last(), window.last());
    std::vector<double> merged(last - first + 1, 0.0);
    for (std::int32_t c = counts.first; c <= counts.last(); ++c) merged[c - first] += counts.at(c);
    for (std::int32_t c = window.first; c <= window.last(); ++c) merged[c - first] += k.faces * window.at(c);
    counts.first = first;
    counts.probability = std::move(merged);
  }
  return counts_.emplace(n, std::move(counts)).first->second;
}

double Offspring::countsAbove(std::int32_t n, std::int32_t k) {
  const BinomialWindow& counts = expectedCounts(n);
  double sum = 0.0;
  for (std::int32_t c = counts.last(); c > std::max(k, counts.first - 1); --c) sum += counts.at(c);
  return sum;
}

bool Offspring::solveRolls(std::int32_t maxChild, const std::vector<double>& source,
                           std::vector<double>& solution, const std::vector<char>* only) {
  const std::int32_t K = maxChild, E = process_.extra;
  // Row c of the matrix is e_(c+E)(c') over the children c', read from the
  // window of expected counts. A child larger than c is possible only from
  // small rolls (all but a few dice on one face): above the largest such
  // child, `top`, every row looks only at smaller or equal sizes and one
  // pass of substitution solves it; only sizes 2..top need iterating.
  std::vector<const BinomialWindow*> rows(K + 1, nullptr);
  std::int32_t top = 1;
  for (std::int32_t c = 2; c <= K; ++c) {
    if (only != nullptr && !(*only)[c]) continue;
    rows[c] = &expectedCounts(c + E);
    const std::int32_t last = std::min(K, rows[c]->last());
    if (last > c) top = std::max(top, last);
  }
  solution = source;
  // One Gauss-Seidel step at c, the diagonal solved for; false when the
  // value runs away.
  auto update = [&](std::int32_t c, double* change) {
    if (rows[c] == nullptr) return true;
    const BinomialWindow& counts = *rows[c];
    double value = source[c], diagonal = 0.0;
    const std::int32_t last = std::min(K, counts.last());
    for (std::int32_t d = std::max(2, counts.first); d <= last; ++d) {
      const double weight = counts.probability[d - counts.first];
      if (d == c) {
        diagonal = weight;
      } else {
        value += weight * solution[d];
      }
    }
    if (!(diagonal < 1.0)) return false;
    value /= 1.0 - diagonal;
    if (!(value < kDivergent)) return false;
    if (value != solution[c]) *change = std::max(*change, std::abs(value - solution[c]) / value);
    solution[c] = value;
    return true;
  };
  bool settled = top < 2;
  for (std::int32_t sweep = 0; sweep < kMaxSweeps && !settled; ++sweep) {
    double change = 0.0;
    for (std::int32_t c = 2; c <= top; ++c) {
      if (!update(c, &change)) return false;
    }
    settled = change <= 1e-16;
  }
  if (!settled) return false;
  double ignored = 0.0;
  for (std::int32_t c = std::max(2, top + 1); c <= K; ++c) {
    if (!update(c, &ignored)) return false;
  }
  return true;
}

double Offspring::flux(std::int32_t maxChild) {
  if (!groupsForm(process_)) return 0.0;
  // No roll can leave a child above maxChild (without extra dice, when
  // maxChild covers the first roll): nothing to solve.
  // A roll of n dice leaves no child above n.
  bool anyAbove = process_.dice > maxChild && countsAbove(process_.dice, maxChild) > 0.0;
  for (std::int32_t c = std::max(2, maxChild - process_.extra + 1); c <= maxChild && !anyAbove; ++c) {
    anyAbove = countsAbove(c + process_.extra, maxChild) > 0.0;
  }
  if (!anyAbove) return 0.0;
  // The expected number of rolls of each size times the children above
  // maxChild it leaves, summed: with the first roll's children as the
  // source s and A the matrix, s^T (I - A)^-1 u = s^T y for y = u + A y,
  // u_c the children above maxChild of a roll of c + E.
  const std::int32_t K = maxChild, E = process_.extra, N = process_.dice;
  std::vector<double> above(K + 1, 0.0), y;
  for (std::int32_t c = 2; c <= K; ++c) above[c] = countsAbove(c + E, K);
  if (!solveRolls(K, above, y)) return std::numeric_limits<double>::infinity();
  const BinomialWindow& first = expectedCounts(N);
  double sum = countsAbove(N, K);
  for (std::int32_t c = std::max(2, first.first); c <= std::min(K, first.last()); ++c) {
    sum += first.at(c) * y[c];
  }
  if (process_.correction && K >= 2) sum += distinct_ * y[2];
  return sum;
}

std::int32_t Offspring::chooseMaxChild(double threshold, std::int32_t limit) {
  limit = std::max(limit, 2);
  // Without extra dice a group never outgrows the first roll.
  if (process_.extra == 0) return std::clamp(process_.dice, 2, limit);
  if (!groupsForm(process_)) return 2;
  std::int32_t high = 2;
  for (double above = flux(high); above >= threshold; above = flux(high)) {
    // Keeping more sizes only adds offspring: a truncation that does not die
    // out stays so, and no bound helps.
    if (high == limit || std::isinf(above)) return high;
    high = std::min(2 * high, limit);
  }
  std::int32_t low = high / 2;  // flux(low) >= threshold, or low < 2
  if (low < 2) return high;
  while (high - low > 1) {
    const std::int32_t middle = (low + high) / 2;
    (flux(middle) < threshold ? high : low) = middle;
  }
  return high;
}

double Offspring::perronRoot(std::int32_t maxChild) {
  if (!groupsForm(process_)) return 0.0;
  const std::int32_t K = maxChild, E = process_.extra;
  // Iterating with A + I avoids the oscillation of a periodic matrix.
  std::vector<double> x(K + 1, 1.0), y(K + 1, 0.0);
  double root = 0.0;
  std::int32_t steady = 0;
  for (std::int32_t iteration = 0; iteration < 20000 && steady < 20; ++iteration) {
    double norm = 0.0, previous = 0.0;
    for (std::int32_t c = 2; c <= K; ++c) {
      const BinomialWindow& counts = expectedCounts(c + E);
      double value = x[c];
      for (std::int32_t d = std::max(2, counts.first); d <= std::min(K, counts.last()); ++d) {
        value += counts.at(d) * x[d];
      }
      y[c] = value;
      norm += value;
      previous += x[c];
    }
    const double estimate = norm / previous - 1.0;
    steady = std::abs(estimate - root) <= 1e-15 * std::max(estimate, 1e-300) ? steady + 1 : 0;
    root = estimate;
    for (std::int32_t c = 2; c <= K; ++c) x[c] = y[c] / norm;
  }
  return root;
}

double Offspring::settledPerronRoot() {
  if (!groupsForm(process_)) return 0.0;
  // Keeping more sizes only adds offspring: the root rises with the size of
  // the matrix towards that of the whole process.
  std::int32_t size = 8;
  double root = perronRoot(size);
  while (size < kLargestSettledChild) {
    size *= 2;
    const double grown = perronRoot(size);
    const bool settled = std::abs(grown - root) <= 1e-13 * std::max(1.0, grown);
    root = grown;
    if (settled) break;
  }
  return root;
}

namespace {

// The part of the variance of a roll of n dice that does not come from the
// children's own spread: the roll's result given its face counts is
//   S + sum_g b(c_g),  S = sum_g g c_g,  b(c) = the mean child of c dice,
// so its variance is Var S + Var B + 2 Cov(S, B) over the multinomial
// counts. Var S = n Var(face); the rest needs the law of one count and,
// for two faces g != h, that of c_h given c_g (binomial over the n - c_g
// other dice): sums of a few standard deviations each, at any n.
class RollSpread {
 public:
  RollSpread(const std::vector<double>& childMean, double faceVariance)
      : childMean_(childMean), faceVariance_(faceVariance) {}

  template <class Classes>
  double of(std::int32_t n, const Classes& classes) {
    struct Single {
      BinomialWindow window;
      double mean = 0.0;
    };
    std::vector<Single> single;
    for (const auto& k : classes) {
      Single one{binomialWindow(n, k.probability), 0.0};
      for (std::int32_t c = one.window.first; c <= one.window.last(); ++c) {
        one.mean += one.window.at(c) * b(c);
      }
      single.push_back(std::move(one));
    }
    double varianceB = 0.0, covarianceSB = 0.0;
    for (std::size_t k = 0; k < classes.size(); ++k) {
      const BinomialWindow& window = single[k].window;
      const double mean = single[k].mean, expectedCount = n * classes[k].probability;
      double spread = 0.0, withCount = 0.0;
      for (std::int32_t c = window.first; c <= window.last(); ++c) {
        const double centred = b(c) - mean;
        spread += window.at(c) * centred * centred;
        withCount += window.at(c) * (c - expectedCount) * centred;
      }
      varianceB += classes[k].faces * spread;
      covarianceSB += classes[k].slopeSum * withCount;
      for (std::size_t l = 0; l < classes.size(); ++l) {
        const double pairs = static_cast<double>(classes[k].faces) * (classes[l].faces - (k == l ? 1 : 0));
        if (pairs == 0.0) continue;
        const double q = classes[l].probability / (1.0 - classes[k].probability);
        double together = 0.0;
        for (std::int32_t c = window.first; c <= window.last(); ++c) {
          const double centred = b(c) - mean;
          if (centred == 0.0) continue;
          together += window.at(c) * centred * (meanChildOf(q, n - c) - single[l].mean);
        }
        varianceB += pairs * together;
      }
    }
    return n * faceVariance_ + varianceB + 2.0 * covarianceSB;
  }

 private:
  double b(std::int32_t c) const {
    return c >= 2 && c < static_cast<std::int32_t>(childMean_.size()) ? childMean_[c] : 0.0;
  }
  // E[b(Binomial(trials, q))], remembered by q and trials.
  double meanChildOf(double q, std::int32_t trials) {
    auto found = std::find_if(remembered_.begin(), remembered_.end(),
                              [q](const Remembered& r) { return r.q == q; });
    if (found == remembered_.end()) found = remembered_.insert(remembered_.end(), Remembered{q, {}});
    std::vector<double>& values = found->values;
    if (values.size() <= static_cast<std::size_t>(trials)) values.resize(trials + 1, -1.0);
    if (values[trials] < 0.0) {
      const BinomialWindow window = binomialWindow(trials, q);
      double sum = 0.0;
      for (std::int32_t c = window.first; c <= window.last(); ++c) sum += window.at(c) * b(c);
      values[trials] = sum;
    }
    return values[trials];
  }

  struct Remembered {
    double q;
    std::vector<double> values;  // by trials; negative: not yet known
  };
  const std::vector<double>& childMean_;
  double faceVariance_;
  std::vector<Remembered> remembered_;
};

}  // namespace

Offspring::Moments Offspring::moments(std::int32_t maxChild) {
  const std::int32_t F = process_.faces(), E = process_.extra, N = process_.dice;
  const std::vector<double>& p = process_.probability;
  double m1 = 0.0, m2 = 0.0;
  for (std::int32_t f = 1; f <= F; ++f) {
    m1 += f * p[f];
    m2 += static_cast<double>(f) * f * p[f];
  }
  Moments moments;
  if (!groupsForm(process_)) {
    moments.mean = N * m1;
    moments.variance = N * (m2 - m1 * m1);
    return moments;
  }
  const std::int32_t K = maxChild;
  // The means of the child laws H_c = G_(c+E), then their variances: two
  // linear systems with the matrix of expected counts.
  // Only the sizes a trial can reach with a chance that is not negligible
  // need their spread (a roll of 10000 dice reaches few of the sizes
  // below it).
  std::vector<char> reached(K + 1, 0);
  std::vector<std::int32_t> pending;
  auto reach = [&](std::int32_t n) {
    const BinomialWindow& counts = expectedCounts(n);
    for (std::int32_t c = std::max(2, counts.first); c <= std::min(K, counts.last()); ++c) {
      if (!reached[c]) {
        reached[c] = 1;
        pending.push_back(c);
      }
    }
  };
  reach(N);
  if (process_.correction && K >= 2 && !reached[2]) {
    reached[2] = 1;
    pending.push_back(2);
  }
  while (!pending.empty()) {
    const std::int32_t c = pending.back();
    pending.pop_back();
    reach(c + E);
  }
  std::vector<double> source(K + 1, 0.0), mean, variance;
  for (std::int32_t c = 2; c <= K; ++c) source[c] = (c + E) * m1;
  if (!solveRolls(K, source, mean, &reached)) {
    moments.finite = false;
    return moments;
  }
  RollSpread spread(mean, m2 - m1 * m1);
  for (std::int32_t c = 2; c <= K; ++c) source[c] = reached[c] ? spread.of(c + E, classes_) : 0.0;
  if (!solveRolls(K, source, variance, &reached)) {
    moments.finite = false;
    return moments;
  }
  if (!process_.correction) {
    const BinomialWindow& counts = expectedCounts(N);
    moments.mean = N * m1;
    moments.variance = spread.of(N, classes_);
    for (std::int32_t c = std::max(2, counts.first); c <= std::min(K, counts.last()); ++c) {
      moments.mean += counts.at(c) * mean[c];
      moments.variance += counts.at(c) * variance[c];
    }
    return moments;
  }
  // The rule changes the first roll of at most as many dice as faces: its
  // jets f(1), f'(1), f''(1)/2 summed over every count vector.
  const JetAlgebra jets;
  std::vector<Jet> child(K + 1, Jet{1.0, 0.0, 0.0});
  for (std::int32_t c = 2; c <= K; ++c) {
    child[c] = Jet{1.0, mean[c], (variance[c] + mean[c] * mean[c] - mean[c]) / 2};
  }
  auto term = [&](std::int32_t f, std::int32_t c) {
    Jet value = jets.monomial(1.0, static_cast<std::int64_t>(f) * c);
    if (c < 2) return value;
    Jet product;
    jets.addProduct(product, 1.0, value, child[c]);
    return product;
  };
  const CountSums<JetAlgebra> trial = sumOverCounts(jets, p, N, K, term, true);
  Jet law = trial.grouped[N];
  jets.addProduct(law, 1.0, correctedDistinctRoll(jets, p, N), child[2]);
  moments.mean = law.first;
  moments.variance = 2 * law.second + law.first - law.first * law.first;
  return moments;
}

}  // namespace exact
