// The sum over the face counts of one roll of n dice, written once for every
// kind of value the exact law needs: truncated series in z (the law of the
// result), values at a real z (the tail radius), second-order jets at z = 1
// (mean and variance) and series in the number of dice of the next pass (the
// capacity bounds).
//
// An algebra supplies `Number` (scalars), `Value`, `zero()`, `add(out, a)`
// and `addProduct(out, k, a, b)`: out += k a b. The routines here apply the
// multinomial probabilities; the caller's `term(f, c)` gives the rest of a
// face's factor, z^(f c) H_c.
#ifndef EXACT_ROLL_ALGEBRA_H_
#define EXACT_ROLL_ALGEBRA_H_

#include <algorithm>
#include <cstdint>
#include <vector>

namespace exact {

// The probabilities C(j, c) q^c (1 - q)^(j - c) of c = 0..maxCount successes
// in j trials, row after row: each value is a convex combination of two of
// the row before, so no row overflows or loses a value that matters,
// however many trials (the binomial coefficients alone overflow doubles
// beyond about a thousand). Exact for an exact Number.
template <class Number>
class BinomialRow {
 public:
  BinomialRow(const Number& q, std::int32_t maxCount) : q_(q), rest_(Number(1) - q) {
    row_.assign(maxCount + 1, Number(0));
    row_[0] = Number(1);
  }
  // From j - 1 trials to j.
  void next() {
    ++trials_;
    const std::int32_t top = std::min<std::int32_t>(trials_, static_cast<std::int32_t>(row_.size()) - 1);
    for (std::int32_t c = top; c >= 1; --c) row_[c] = rest_ * row_[c] + q_ * row_[c - 1];
    row_[0] = rest_ * row_[0];
  }
  std::int32_t trials() const { return trials_; }
  // c <= min(trials(), maxCount).
  const Number& operator[](std::int32_t c) const { return row_[c]; }

 private:
  Number q_, rest_;
  std::vector<Number> row_;
  std::int32_t trials_ = 0;
};

// The chance that a die shows face f given that it shows one of 1..f: the
// multinomial law of a roll is the product over f = F..1 of binomial laws
// with these chances, which stays within doubles for any number of dice.
// REQUIRES: probability[f] for f = 1..faces, index 0 unused.
template <class Number>
std::vector<Number> conditionalChances(const std::vector<Number>& probability) {
  std::vector<Number> chance(probability.size(), Number(0));
  Number below = 0;
  for (std::size_t f = 1; f < probability.size(); ++f) {
    below += probability[f];
    chance[f] = probability[f] / below;
  }
  return chance;
}

// Series in z truncated at degree R.
template <class NumberT>
struct SeriesAlgebra {
  using Number = NumberT;
  using Value = std::vector<Number>;
  std::int32_t degree = 0;

  Value zero() const { return Value(degree + 1, Number(0)); }
  Value monomial(const Number& k, std::int64_t power) const {
    Value v = zero();
    if (power <= degree) v[power] = k;
    return v;
  }
  void add(Value& out, const Value& a) const {
    for (std::int32_t i = 0; i <= degree; ++i) out[i] += a[i];
  }
  void addProduct(Value& out, const Number& k, const Value& a, const Value& b) const {
    for (std::int32_t i = 0; i <= degree; ++i) {
      if (a[i] == 0) continue;
      const Number ka = k * a[i];
      for (std::int32_t j = 0; i + j <= degree; ++j) out[i + j] += ka * b[j];
    }
  }
};

// f(1), f'(1) and f''(1)/2: enough for the mean and the variance.
struct Jet {
  double value = 0.0, first = 0.0, second = 0.0;
};

struct JetAlgebra {
  using Number = double;
  using Value = Jet;
  Value zero() const { return {}; }
  Value monomial(double k, std::int64_t power) const {
    const double p = static_cast<double>(power);
    return {k, k * p, k * p * (p - 1) / 2};
  }
  void add(Value& out, const Value& a) const {
    out.value += a.value;
    out.first += a.first;
    out.second += a.second;
  }
  void addProduct(Value& out, double k, const Value& a, const Value& b) const {
    out.value += k * a.value * b.value;
    out.first += k * (a.value * b.first + a.first * b.value);
    out.second += k * (a.value * b.second + a.first * b.first + a.second * b.value);
  }
};

// Values at a fixed real z.
struct PointAlgebra {
  using Number = double;
  using Value = double;
  double z = 1.0;
  Value zero() const { return 0.0; }
  void add(Value& out, Value a) const { out += a; }
  void addProduct(Value& out, double k, Value a, Value b) const { out += k * a * b; }
};

template <class Algebra>
struct CountSums {
  std::vector<typename Algebra::Value> all;      // every count vector, j = 0..maxSize dice
  std::vector<typename Algebra::Value> grouped;  // those where some face shows twice or more
};

// The sum over the count vectors (c_1..c_F) of j dice, for j = 0..maxSize,
// of the multinomial probability times prod_f term(f, c_f), counts above
// maxCount left out; and the same sum restricted to count vectors with some
// c >= 2 when `withGrouped`. term(f, c) is what a face shown c times brings
// besides its probability (z^(f c) H_c for the law); term(f, 0) must be the
// unit value.
//
// Faces are taken one at a time: T_f[j] is the sum over j dice that all show
// one of the faces 1..f, given that they do,
//   T_f[j] = sum_c Binomial(j, chance_f)(c) term(f, c) T_(f-1)[j - c],
// and T_F[j] is the sum over every roll of j dice.
template <class Algebra, class Term>
CountSums<Algebra> sumOverCounts(const Algebra& algebra,
                                 const std::vector<typename Algebra::Number>& probability,
                                 std::int32_t maxSize, std::int32_t maxCount,
                                 const Term& term, bool withGrouped) {
  using Number = typename Algebra::Number;
  using Value = typename Algebra::Value;
  const std::int32_t faces = static_cast<std::int32_t>(probability.size()) - 1;
  const std::vector<Number> chance = conditionalChances(probability);
  const std::int32_t counts = std::min(maxSize, maxCount);
  std::vector<Value> all(maxSize + 1, algebra.zero()), grouped;
  all[0] = term(1, 0);
  if (withGrouped) grouped.assign(maxSize + 1, algebra.zero());
  std::vector<Value> factor;
  for (std::int32_t f = 1; f <= faces; ++f) {
    factor.clear();
    for (std::int32_t c = 0; c <= counts; ++c) factor.push_back(term(f, c));
    std::vector<Value> nextAll(maxSize + 1, algebra.zero()), nextGrouped;
    if (withGrouped) nextGrouped.assign(maxSize + 1, algebra.zero());
    BinomialRow<Number> binomial(chance[f], counts);
    for (std::int32_t j = 0; j <= maxSize; ++j) {
      if (j > 0) binomial.next();
      for (std::int32_t c = 0; c <= std::min(j, counts); ++c) {
        const Number& weight = binomial[c];
        if (weight == 0) continue;
        if (!withGrouped) {
          algebra.addProduct(nextAll[j], weight, factor[c], all[j - c]);
        } else if (c < 2) {
          algebra.addProduct(nextAll[j], weight, factor[c], all[j - c]);
          algebra.addProduct(nextGrouped[j], weight, factor[c], grouped[j - c]);
        } else {
          // A group forms here: the term belongs to both sums, computed once.
          Value product = algebra.zero();
          algebra.addProduct(product, weight, factor[c], all[j - c]);
          algebra.add(nextAll[j], product);
          algebra.add(nextGrouped[j], product);
        }
      }
    }
    all = std::move(nextAll);
    if (withGrouped) grouped = std::move(nextGrouped);
  }
  return {std::move(all), std::move(grouped)};
}

// The all-distinct first roll under the correction rule: the second-lowest
// face b is turned into the lowest face a, so the roll adds
//   N! * sum_(a < b) p_a p_b z^(2a) e_(N-2)({p_f z^f : f > b})
// and leaves one group of 2. REQUIRES: 2 <= dice <= faces; the algebra has
// monomial(k, power).
template <class Algebra>
typename Algebra::Value correctedDistinctRoll(const Algebra& algebra,
                                              const std::vector<typename Algebra::Number>& p,
                                              std::int32_t dice) {
  using Number = typename Algebra::Number;
  using Value = typename Algebra::Value;
  const std::int32_t faces = static_cast<std::int32_t>(p.size()) - 1;
  const std::int32_t rest = dice - 2;
  // symmetric[k]: e_k over the faces above b, built as b runs downward.
  std::vector<Value> symmetric(rest + 1, algebra.zero());
  symmetric[0] = algebra.monomial(Number(1), 0);
  const Value unit = algebra.monomial(Number(1), 0);
  Value total = algebra.zero();
  for (std::int32_t b = faces; b >= 2; --b) {
    Value lower = algebra.zero();
    for (std::int32_t a = 1; a < b; ++a) {
      algebra.addProduct(lower, Number(1), algebra.monomial(p[a], 2 * a), unit);
    }
    algebra.addProduct(total, p[b], lower, symmetric[rest]);
    const Value face = algebra.monomial(p[b], b);
    for (std::int32_t k = rest; k >= 1; --k) algebra.addProduct(symmetric[k], Number(1), face, symmetric[k - 1]);
  }
  Number orderings = 1;
  for (std::int32_t k = 2; k <= dice; ++k) orderings *= Number(k);
  Value result = algebra.zero();
  algebra.addProduct(result, orderings, total, unit);
  return result;
}

}  // namespace exact

#endif  // EXACT_ROLL_ALGEBRA_H_
