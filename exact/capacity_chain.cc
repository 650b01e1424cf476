/*
 * Computes the law of a trial's result under the capacity limit, using a Markov chain over roll
 * sizes: the groups still to roll in this pass and the groups already formed for the next one.
 * rollLaw gives the outcomes of one group roll, that is, the children formed and the law of the
 * face sum added. Chain first carries probability mass, with its first two moments, through the
 * states until little remains. It then fills P(result = r, valid) degree by degree over the states
 * reached. Transitions point into the cached roll laws, which must stay in place until run
 * returns.
 */
#include "exact/capacity_chain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "exact/roll_algebra.h"
#include "exact/tail_extension.h"

namespace exact {

namespace {

// Roll sizes as bytes, largest first.
using Sizes = std::string;

// Sizes are bytes, read as unsigned so that sizes above 127 count correctly.
std::int32_t total(const Sizes& sizes) {
  std::int32_t sum = 0;
  for (unsigned char size : sizes) sum += size;
  return sum;
}

// Merges two descending lists into one, so the same multiset of sizes always gives the same key
// and equal states are shared.
Sizes merged(const Sizes& a, const Sizes& b) {
  Sizes out(a.size() + b.size(), '\0');
  std::merge(a.begin(), a.end(), b.begin(), b.end(), out.begin(),
             [](char x, char y) { return static_cast<unsigned char>(x) > static_cast<unsigned char>(y); });
  return out;
}

// One way a group roll can turn out: the next pass's roll sizes it leads to
// and the law of the faces it adds.
struct Outcome {
  Sizes children;
  std::int32_t low = 0;     // law[k] is the probability of adding low + k
  std::vector<double> law;
  // mass, first and second are the sums of law, k times law, and k squared times law over the
  // added sum k; they are not divided by mass.
  double mass = 0.0, first = 0.0, second = 0.0;
};

struct RollLaw {
  std::vector<Outcome> outcomes;
  double failMass = 0.0;  // its own children already overflow the table
};

// Trims zero degrees from both ends and keeps the offset in low; an all-zero series keeps a single
// entry.
Outcome finishOutcome(Sizes children, const std::vector<double>& sums) {
  Outcome outcome;
  outcome.children = std::move(children);
  std::int32_t low = 0, high = static_cast<std::int32_t>(sums.size()) - 1;
  while (low < high && sums[low] == 0.0) ++low;
  while (high > low && sums[high] == 0.0) --high;
  outcome.low = low;
  outcome.law.assign(sums.begin() + low, sums.begin() + high + 1);
  for (std::int32_t k = low; k <= high; ++k) {
    outcome.mass += sums[k];
    outcome.first += k * sums[k];
    outcome.second += static_cast<double>(k) * k * sums[k];
  }
  return outcome;
}

// The law of one group roll of n dice, face by face: (dice used, children so
// far) -> series of the face sum.
RollLaw rollLaw(const GroupProcess& process, std::int32_t n, std::int32_t capacity,
                bool firstRoll) {
  const std::int32_t F = process.faces(), E = process.extra;
  const std::vector<double>& p = process.probability;
  // chance[f]: that a die shows f given that it shows one of f..F; the
  // counts of a roll are binomial with it, face after face.
  std::vector<double> chance(F + 1, 1.0);
  double atOrAbove = 0.0;
  // With six even faces, chance[6] is 1, chance[5] is 1/2 and chance[1] is 1/6. Since chance[F] is
  // 1, the last face takes every remaining die, so each final key has used equal to n.
  for (std::int32_t f = F; f >= 1; --f) {
    atOrAbove += p[f];
    chance[f] = p[f] / atOrAbove;
  }
  RollLaw law;
  std::map<std::pair<std::int32_t, Sizes>, std::vector<double>> partial;
  partial[{0, Sizes()}] = {1.0};
  for (std::int32_t f = 1; f <= F; ++f) {
    // binomial[m][c]: c of m remaining dice show f.
    std::vector<std::vector<double>> binomial(n + 1);
    BinomialRow<double> row(chance[f], n);
    for (std::int32_t m = 0; m <= n; ++m) {
      if (m > 0) row.next();
      for (std::int32_t c = 0; c <= m; ++c) binomial[m].push_back(row[c]);
    }
    std::map<std::pair<std::int32_t, Sizes>, std::vector<double>> next;
    for (const auto& [key, sums] : partial) {
      const auto& [used, children] = key;
      const std::int32_t remaining = n - used;
      for (std::int32_t c = 0; c <= remaining; ++c) {
        const double weight = binomial[remaining][c];
        if (weight == 0.0) continue;
        Sizes grown = children;
        // Two or more dice on one face form a group, which the next pass rolls with E extra dice.
        if (c >= 2) {
          grown = merged(children, Sizes(1, static_cast<char>(c + E)));
          // Children only add to the total, so the rest of the roll cannot undo passing capacity.
          if (total(grown) > capacity) {
            // Whatever the other dice show, the trial fails.
            double mass = 0.0;
            for (double value : sums) mass += value;
            law.failMass += weight * mass;
            continue;
          }
        }
        std::vector<double>& target = next[{used + c, grown}];
        // c dice showing f add f times c; with f = 3 and c = 2, the series moves up by 6.
        const std::size_t shift = static_cast<std::size_t>(f) * c;
        if (target.size() < sums.size() + shift) target.resize(sums.size() + shift, 0.0);
        for (std::size_t k = 0; k < sums.size(); ++k) target[k + shift] += weight * sums[k];
      }
    }
    partial = std::move(next);
  }
  for (auto& [key, sums] : partial) {
    // On the first roll with the correction, the outcome with no pair is dropped and replaced
    // below by the corrected roll, whose pair continues with 2 + E dice.
    if (key.second.empty() && firstRoll && process.correction) continue;
    law.outcomes.push_back(finishOutcome(key.second, sums));
  }
  if (firstRoll && process.correction) {
    const SeriesAlgebra<double> series{n * F};
    const std::vector<double> corrected = correctedDistinctRoll(series, p, n);
    const Sizes pair(1, static_cast<char>(2 + E));
    // If even that pair exceeds the table, all the corrected mass fails.
    if (total(pair) > capacity) {
      for (double value : corrected) law.failMass += value;
    } else {
      law.outcomes.push_back(finishOutcome(pair, corrected));
    }
  }
  return law;
}

constexpr std::int32_t kEnd = -1;
constexpr std::int32_t kFail = -2;

struct Transition {
  std::int32_t target = kEnd;
  const Outcome* outcome = nullptr;  // null: the roll's own overflow, mass only
  double failMass = 0.0;
};

struct Moments {
  double mass = 0.0, first = 0.0, second = 0.0;
};

struct State {
  // pending holds the rolls left in this pass, largest first; next holds the children already
  // formed for the following pass.
  Sizes pending, next;
  bool expanded = false;
  // Set by the first push that is not pruned; after that, pushes of any size reach the state.
  bool reached = false;
  std::vector<Transition> out;
  Moments running;  // mass waiting to move on from here
};

// Single use: run seeds fail_, valid_ and the states from nothing, so a second run would add to
// the first run's masses.
class Chain {
 public:
  Chain(const GroupProcess& process, std::int32_t capacity, const ChainLimits& limits)
      : process_(process), capacity_(capacity), limits_(limits) {}

  std::optional<ChainLaw> run(std::int32_t degree, double tailEps, std::int32_t maxDegree,
                              const std::atomic<bool>* cancel,
                              const std::function<void(double)>& progress);

 private:
  // Cached in a std::map, whose nodes do not move, so the Outcome pointers held in transitions
  // stay valid as more sizes are added.
  const RollLaw& lawOf(std::int32_t n) {
    auto found = laws_.find(n);
    if (found == laws_.end()) found = laws_.emplace(n, rollLaw(process_, n, capacity_, false)).first;
    return found->second;
  }
  std::int32_t stateOf(const Sizes& pending, const Sizes& next);
  Transition follow(const Outcome& outcome, const Sizes& after, const Sizes& next);
  void expand(std::int32_t index);
  void push(const Moments& from, const Transition& transition);
  bool settleMasses(const std::atomic<bool>* cancel, const std::function<void(double)>& progress);
  // The series of P(r, valid) fills degree by degree; it can be continued
  // to a higher degree without starting again.
  void startSeries();
  void advanceSeries(std::int64_t degree);
  void spread(double weight, std::int64_t s, const Transition& transition);

  GroupProcess process_;
  std::int32_t capacity_;
  ChainLimits limits_;
  std::map<std::int32_t, RollLaw> laws_;
  RollLaw first_;
  std::vector<State> states_;
  std::unordered_map<Sizes, std::int32_t> index_;
  std::vector<std::vector<std::int32_t>> byPending_;  // state indices by pending count
  Moments valid_;
  double fail_ = 0.0;
  double pruned_ = 0.0;
  std::size_t span_ = 1;
  std::vector<double> window_;
  std::vector<double> ended_;  // P(r, valid) by r
  std::int64_t base_ = 0;
  std::int64_t filled_ = 0;
};

// A zero byte separates the two lists in the key. New states are filed by their pending count for
// settleMasses.
std::int32_t Chain::stateOf(const Sizes& pending, const Sizes& next) {
  Sizes key = pending;
  key.push_back('\0');
  key += next;
  auto [found, added] = index_.emplace(std::move(key), static_cast<std::int32_t>(states_.size()));
  if (added) {
    State state;
    state.pending = pending;
    state.next = next;
    states_.push_back(std::move(state));
    if (byPending_.size() <= pending.size()) byPending_.resize(pending.size() + 1);
    byPending_[pending.size()].push_back(found->second);
  }
  return found->second;
}

// The outcome's children join the next pass's list. Overflow fails; further pending rolls keep the
// pass going; an empty pending list starts the next pass with the grown list, or ends the trial
// (kEnd) when that list is empty too.
Transition Chain::follow(const Outcome& outcome, const Sizes& after, const Sizes& next) {
  Transition transition;
  transition.outcome = &outcome;
  const Sizes grown = merged(next, outcome.children);
  if (total(grown) > capacity_) {
    transition.target = kFail;
  } else if (!after.empty()) {
    transition.target = stateOf(after, grown);
  } else if (!grown.empty()) {
    transition.target = stateOf(grown, Sizes());
  }
  return transition;
}

void Chain::expand(std::int32_t index) {
  // Copies, not references, because follow may add states and move states_.
  const Sizes pending = states_[index].pending;
  const Sizes next = states_[index].next;
  const RollLaw& law = lawOf(static_cast<unsigned char>(pending[0]));
  const Sizes after = pending.substr(1);
  std::vector<Transition> out;
  out.reserve(law.outcomes.size() + 1);
  for (const Outcome& outcome : law.outcomes) out.push_back(follow(outcome, after, next));
  // The roll's own overflow goes to fail as an extra transition without an outcome.
  if (law.failMass > 0.0) out.push_back(Transition{kFail, nullptr, law.failMass});
  states_[index].out = std::move(out);
  states_[index].expanded = true;
}

void Chain::push(const Moments& from, const Transition& transition) {
  if (transition.outcome == nullptr) {
    fail_ += from.mass * transition.failMass;
    return;
  }
  const Outcome& o = *transition.outcome;
  // Adding an independent sum X to S gives E[(S+X)^2] = E[S^2] + 2E[S]E[X] + E[X^2], with masses
  // as weights. A sure 5 {1, 5, 25} and a sure 3 {1, 3, 9} give {1, 8, 64}.
  const Moments moved{from.mass * o.mass, from.first * o.mass + from.mass * o.first,
                      from.second * o.mass + 2 * from.first * o.first + from.mass * o.second};
  if (transition.target == kFail) {
    fail_ += moved.mass;
    return;
  }
  Moments* to = &valid_;
  if (transition.target >= 0) {
    State& target = states_[transition.target];
    // Mass below pruneMass goes to pruned_ only until the state is first reached, so states that
    // only ever receive such mass are never expanded.
    if (!target.reached && moved.mass < limits_.pruneMass) {
      pruned_ += moved.mass;
      return;
    }
    target.reached = true;
    to = &target.running;
  }
  to->mass += moved.mass;
  to->first += moved.first;
  to->second += moved.second;
}

bool Chain::settleMasses(const std::atomic<bool>* cancel,
                         const std::function<void(double)>& progress) {
  for (std::int32_t sweep = 0; sweep < 1000000; ++sweep) {
    // Most pending first: within a pass every roll lowers the pending count,
    // so one sweep carries the mass through a whole pass.
    for (std::size_t level = byPending_.size(); level-- > 1;) {
      for (std::size_t k = 0; k < byPending_[level].size(); ++k) {
        const std::int32_t index = byPending_[level][k];
        if (states_[index].running.mass == 0.0) continue;
        if (!states_[index].expanded) {
          expand(index);
          // Passing maxStates stops the run, and the caller gets no law.
          if (static_cast<std::int64_t>(states_.size()) > limits_.maxStates) return false;
        }
        const Moments from = states_[index].running;
        states_[index].running = Moments{};
        for (const Transition& transition : states_[index].out) push(from, transition);
      }
    }
    if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return false;
    double running = 0.0;
    for (const State& state : states_) running += state.running.mass;
    // The leftover running mass is counted as unresolved rather than lost.
    if (running < limits_.settledMass) {
      pruned_ += running;
      return true;
    }
    // This is the first half of progress: log(running) over log(settledMass) reaches 1 as running
    // falls to settledMass.
    if (progress) progress(0.5 * std::min(1.0, std::log(running) / std::log(limits_.settledMass)));
  }
  // A million sweeps without settling also fails.
  return false;
}

void Chain::startSeries() {
  // Each state keeps the degrees [base, base + 2 span) of its weight; a
  // group roll adds less than span, so every write lands in the window and
  // runs over contiguous memory.
  span_ = 1;
  // span is one more than the largest sum that any cached roll can add.
  for (const auto& [size, law] : laws_) {
    for (const Outcome& o : law.outcomes) span_ = std::max(span_, o.low + o.law.size());
  }
  for (const Outcome& o : first_.outcomes) span_ = std::max(span_, o.low + o.law.size());
  window_.assign(states_.size() * 2 * span_, 0.0);
  base_ = 0;
  filled_ = 0;
  ended_.assign(2 * span_, 0.0);
  // The first roll starts at degree 0 with weight 1; its failing outcomes spread nothing.
  for (const Outcome& o : first_.outcomes) spread(1.0, 0, follow(o, Sizes(), Sizes()));
}

void Chain::spread(double weight, std::int64_t s, const Transition& transition) {
  if (transition.outcome == nullptr || transition.target == kFail) return;
  // Unexpanded targets hold only mass already counted in pruned_, and they have no transitions to
  // carry the series on.
  if (transition.target >= 0 && !states_[transition.target].expanded) return;
  const Outcome& o = *transition.outcome;
  const std::int64_t start = s + o.low;
  double* row;
  if (transition.target == kEnd) {
    if (ended_.size() < static_cast<std::size_t>(start) + o.law.size()) {
      ended_.resize(std::max(2 * ended_.size(), static_cast<std::size_t>(start) + o.law.size()), 0.0);
    }
    row = &ended_[start];
  } else {
    // start - base stays below 2 span, because s is under base + span and a roll adds less than
    // span.
    row = &window_[static_cast<std::size_t>(transition.target) * 2 * span_ + (start - base_)];
  }
  const double* law = o.law.data();
  const std::size_t length = o.law.size();
  for (std::size_t k = 0; k < length; ++k) row[k] += weight * law[k];
}

void Chain::advanceSeries(std::int64_t degree) {
  const std::size_t count = states_.size();
  if (ended_.size() < static_cast<std::size_t>(degree) + 1 + span_) {
    ended_.resize(static_cast<std::size_t>(degree) + 1 + span_, 0.0);
  }
  for (std::int64_t s = filled_; s <= degree; ++s) {
    // Once s reaches the upper half, that half moves down and base advances by span; the lower
    // half has been fully read by then.
    if (s - base_ == static_cast<std::int64_t>(span_)) {
      for (std::size_t index = 0; index < count; ++index) {
        double* row = &window_[index * 2 * span_];
        std::copy(row + span_, row + 2 * span_, row);
        std::fill(row + span_, row + 2 * span_, 0.0);
      }
      base_ += static_cast<std::int64_t>(span_);
    }
    for (std::size_t index = 0; index < count; ++index) {
      // Degree s is read only after every lower degree has spread into it.
      const double weight = window_[index * 2 * span_ + (s - base_)];
      if (weight == 0.0) continue;
      for (const Transition& transition : states_[index].out) spread(weight, s, transition);
    }
  }
  // filled_ lets a later call resume here after the degree is extended.
  filled_ = degree + 1;
}

std::optional<ChainLaw> Chain::run(std::int32_t degree, double tailEps, std::int32_t maxDegree,
                                   const std::atomic<bool>* cancel,
                                   const std::function<void(double)>& progress) {
  // Only the first roll applies the correction; later sizes come from lawOf with firstRoll false.
  first_ = rollLaw(process_, process_.dice, capacity_, true);
  fail_ += first_.failMass;
  for (const Outcome& o : first_.outcomes) {
    push(Moments{1.0, 0.0, 0.0}, follow(o, Sizes(), Sizes()));
  }
  if (!settleMasses(cancel, progress)) return std::nullopt;
  ChainLaw law;
  startSeries();
  // Running sum of P(r, valid), subtracted from valid_.mass to measure the tail.
  long double placed = 0.0L;
  double reported = 0.5;
  for (std::int64_t done = 0;;) {
    // In steps, so that a cancel is seen and the progress moves.
    for (std::int64_t next = std::min<std::int64_t>(degree, done + 256); done <= degree;
         next = std::min<std::int64_t>(degree, done + 256)) {
      if (cancel != nullptr && cancel->load(std::memory_order_relaxed)) return std::nullopt;
      advanceSeries(next);
      for (std::int64_t r = done; r <= next; ++r) placed += ended_[r];
      done = next + 1;
      // max keeps progress from going back when degree grows below.
      reported = std::max(reported, 0.5 + 0.5 * static_cast<double>(done) / (degree + 1));
      if (progress) progress(reported);
    }
    // The tail is the valid mass whose result lies above degree.
    const double tail = static_cast<double>(valid_.mass - placed);
    if (tail <= tailEps || degree >= maxDegree) break;
    law.valid.assign(ended_.begin(), ended_.begin() + degree + 1);
    // extendedDegree picks a larger degree from the series so far and its tail, capped at
    // maxDegree; the inner loop then resumes from done without refilling.
    degree = std::min<std::int64_t>(maxDegree, extendedDegree(law.valid, tail, tailEps));
  }
  law.valid.assign(ended_.begin(), ended_.begin() + degree + 1);
  if (progress) progress(1.0);
  // pValid and the moments come from the mass pass, so they cover results beyond degree;
  // validFirst and validSecond are not divided by pValid.
  law.pValid = valid_.mass;
  law.pFail = fail_;
  // This is the mass dropped by pruning or left over when settling stopped.
  law.unresolved = pruned_;
  law.validFirst = valid_.first;
  law.validSecond = valid_.second;
  law.states = static_cast<std::int64_t>(states_.size());
  return law;
}

}  // namespace

// Empty when cancelled or when the state or sweep limits are hit.
std::optional<ChainLaw> capacityChain(const GroupProcess& process, std::int32_t capacity,
                                      std::int32_t degree, double tailEps,
                                      std::int32_t maxDegree, const ChainLimits& limits,
                                      const std::atomic<bool>* cancel,
                                      const std::function<void(double)>& progress) {
  Chain chain(process, capacity, limits);
  return chain.run(degree, tailEps, maxDegree, cancel, progress);
}

}  // namespace exact
