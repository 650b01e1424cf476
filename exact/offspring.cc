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

const std::vector<double>& Offspring::expectedCounts(std::int32_t n) {
  auto found = counts_.find(n);
  if (found != counts_.end()) return found->second;
  // Faces of equal probability share one binomial row.
  std::map<double, std::int32_t> multiplicity;
  for (std::int32_t f = 1; f <= process_.faces(); ++f) ++multiplicity[process_.probability[f]];
  std::vector<double> counts(n + 1, 0.0);
  const double logAll = std::lgamma(n + 1.0);
  for (const auto& [p, faces] : multiplicity) {
    const double logP = std::log(p), logQ = std::log1p(-p);
    for (std::int32_t c = 0; c <= n; ++c) {
      const double logTerm =
          logAll - std::lgamma(c + 1.0) - std::lgamma(n - c + 1.0) + c * logP + (n - c) * logQ;
      counts[c] += faces * std::exp(logTerm);
    }
  }
  return counts_.emplace(n, std::move(counts)).first->second;
}

double Offspring::countsAbove(std::int32_t n, std::int32_t k) {
  const std::vector<double>& counts = expectedCounts(n);
  double sum = 0.0;
  for (std::int32_t c = n; c > k; --c) sum += counts[c];
  return sum;
}

bool Offspring::solveRolls(std::int32_t maxChild, const std::vector<double>& source,
                           std::vector<double>& solution, bool transposed) {
  const std::int32_t K = maxChild, E = process_.extra;
  // matrix[c][c'] = e_(c+E)(c'): children of c' dice from a roll of c + E.
  std::vector<std::vector<double>> matrix(K + 1, std::vector<double>(K + 1, 0.0));
  for (std::int32_t c = 2; c <= K; ++c) {
    const std::vector<double>& counts = expectedCounts(c + E);
    for (std::int32_t d = 2; d <= std::min(K, c + E); ++d) {
      if (transposed) {
        matrix[d][c] = counts[d];
      } else {
        matrix[c][d] = counts[d];
      }
    }
  }
  solution = source;
  for (std::int32_t sweep = 0; sweep < kMaxSweeps; ++sweep) {
    double change = 0.0;
    for (std::int32_t c = 2; c <= K; ++c) {
      double value = source[c];
      for (std::int32_t d = 2; d <= K; ++d) value += matrix[c][d] * solution[d];
      if (!(value < kDivergent)) return false;
      if (value != solution[c]) change = std::max(change, std::abs(value - solution[c]) / value);
      solution[c] = value;
    }
    if (change <= 1e-16) return true;
  }
  return false;
}

std::vector<double> Offspring::expectedRolls(std::int32_t maxChild) {
  if (!groupsForm(process_)) return std::vector<double>(maxChild + 1, 0.0);
  std::vector<double> source(maxChild + 1, 0.0);
  const std::vector<double>& first = expectedCounts(process_.dice);
  for (std::int32_t c = 2; c <= std::min(maxChild, process_.dice); ++c) source[c] = first[c];
  if (process_.correction && maxChild >= 2) source[2] += distinct_;
  std::vector<double> rolls;
  if (!solveRolls(maxChild, source, rolls, true)) return {};
  return rolls;
}

double Offspring::flux(std::int32_t maxChild) {
  if (!groupsForm(process_)) return 0.0;
  const std::vector<double> rolls = expectedRolls(maxChild);
  if (rolls.empty()) return std::numeric_limits<double>::infinity();
  double sum = countsAbove(process_.dice, maxChild);
  for (std::int32_t c = 2; c <= maxChild; ++c) sum += rolls[c] * countsAbove(c + process_.extra, maxChild);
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
      const std::vector<double>& counts = expectedCounts(c + E);
      double value = x[c];
      for (std::int32_t d = 2; d <= std::min(K, c + E); ++d) value += counts[d] * x[d];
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
  const JetAlgebra jets;
  // Jets of the child laws H_c: mass 1, then the moments found so far.
  std::vector<Jet> child(K + 1, Jet{1.0, 0.0, 0.0});
  auto term = [&](std::int32_t f, std::int32_t c) {
    Jet value = jets.monomial(std::pow(p[f], c), static_cast<std::int64_t>(f) * c);
    if (c < 2) return value;
    Jet product;
    jets.addProduct(product, 1.0, value, child[c]);
    return product;
  };
  // The order-1 and order-2 coefficients of G_n are linear in those of the
  // children, with the matrix of expected counts; the rest is the source.
  std::vector<double> source(K + 1, 0.0), mean, second;
  for (std::int32_t c = 2; c <= K; ++c) source[c] = (c + E) * m1;
  if (!solveRolls(K, source, mean, false)) {
    moments.finite = false;
    return moments;
  }
  for (std::int32_t c = 2; c <= K; ++c) child[c].first = mean[c];
  const CountSums<JetAlgebra> sums = sumOverCounts(jets, F, K + E, K, term, false);
  for (std::int32_t c = 2; c <= K; ++c) source[c] = sums.all[c + E].second;
  if (!solveRolls(K, source, second, false)) {
    moments.finite = false;
    return moments;
  }
  for (std::int32_t c = 2; c <= K; ++c) child[c].second = second[c];
  const CountSums<JetAlgebra> trial = sumOverCounts(jets, F, N, K, term, process_.correction);
  Jet law = trial.all[N];
  if (process_.correction) {
    law = trial.grouped[N];
    jets.addProduct(law, 1.0, correctedDistinctRoll(jets, p, N), child[2]);
  }
  moments.mean = law.first;
  moments.variance = 2 * law.second + law.first - law.first * law.first;
  return moments;
}

}  // namespace exact
