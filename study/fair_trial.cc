/*
 * Plays fair-law trials from face counts alone. The constructor decides, by dice count, whether a
 * roll is looked up in the table tabulate builds, counts its drawn faces, or draws its counts as
 * binomials, and it sizes two buffers of group sizes. runTrial swaps those buffers between passes:
 * each roll adds its sum and queues the next pass's groups through addChildIfGroup. A roll also
 * leaves what correctionOfLastRoll reads, either its distinct faces or -1 with the table's
 * correction.
 */
#include "study/fair_trial.h"

#include <algorithm>
#include <boost/random/binomial_distribution.hpp>
#include <limits>

namespace study {

namespace {

// The raw 64-bit draws of a block's stream, for Boost.Random.
class RawDraws {
 public:
  using result_type = std::uint64_t;
  explicit RawDraws(FairGenerator& generator) : generator_(generator) {}
  // Boost's distributions need a uniform bit generator. These are raw 64-bit draws of the same
  // stream, taken outside the face batches.
  static constexpr result_type min() { return 0; }
  static constexpr result_type max() {
    return std::numeric_limits<result_type>::max();
  }
  result_type operator()() { return generator_.nextDraw(); }

 private:
  FairGenerator& generator_;
};

}  // namespace

FairTrial::FairTrial(const dice::EngineSettings& settings,
                     FairGenerator& generator, RollMethod method)
    : settings_(settings),
      capacity_(dice::tableCapacity(settings)),
      // With N distinct faces the engine's walk reaches its second last die
      // before any group: one die alone has no second lowest.
      ruleApplies_(settings.correctionRule && settings.diceCount >= 2 &&
                   dice::correctionRuleApplies(settings.diceCount,
                                               settings.faces,
                                               settings.extraDice)),
      generator_(generator) {
  // kCountedOnly leaves countedFrom_ at 0, so every roll counts its faces; kDrawnOnly also leaves
  // drawnFrom_ at 0, so every roll draws its counts. By default with F = 6, countedFrom_ becomes 6
  // (6^5 = 7776 <= 2^14 < 6^6): 0 to 5 dice are looked up, 6 to 71 counted, and 72 or more drawn.
  switch (method) {
    case RollMethod::kBySize:
      drawnFrom_ = kDrawnCountsPerFace * settings.faces;
      tabulate();
      break;
    case RollMethod::kCountedOnly:
      drawnFrom_ = std::numeric_limits<std::int32_t>::max();
      break;
    case RollMethod::kDrawnOnly:
      break;
  }
  // A pass never holds more groups than half its dice, and its dice never
  // exceed the table (the starting dice when no extra die is added); one
  // more slot takes the write of a face that makes no group.
  const std::size_t most =
      static_cast<std::size_t>(std::max(capacity_, settings.diceCount)) / 2 + 2;
  rolls_.resize(most);
  next_.resize(most);
}

void FairTrial::tabulate() {
  const std::int32_t faces = settings_.faces;
  std::uint64_t outcomes = 1;
  // One table per dice count n while F^n <= 2^14, each outcome read as n base-F digits. Example
  // with F = 6: faces 2, 2, 5 pack to 9 | 1 << 8 | 2 << 10, and faces 1, 3, 4 make no group and
  // pack to 8 | 2 << 22.
  for (std::int32_t dice = 0; outcomes <= kMostTabledOutcomes; ++dice) {
    tables_.push_back({outcomes, (0 - outcomes) % outcomes, tabled_.size()});
    for (std::uint64_t value = 0; value < outcomes; ++value) {
      std::array<std::int32_t, dice::kMaxFaces + 1> shown{};
      std::uint64_t digits = value;
      std::uint32_t sum = 0;
      for (std::int32_t i = 0; i < dice; ++i) {
        const auto face = static_cast<std::int32_t>(digits % faces) + 1;
        digits /= faces;
        sum += static_cast<std::uint32_t>(face);
        ++shown[static_cast<std::size_t>(face)];
      }
      std::uint32_t children = 0;
      std::uint32_t sizes = 0;
      std::int32_t lowest = 0;
      std::int32_t secondLowest = 0;
      // Walking down from the highest face, lowest and secondLowest end as the two smallest faces
      // shown.
      for (std::int32_t face = faces; face >= 1; --face) {
        const std::int32_t c = shown[static_cast<std::size_t>(face)];
        if (c >= 2) sizes |= static_cast<std::uint32_t>(c) << (4 * children++);
        if (c >= 1) {
          secondLowest = lowest;
          lowest = face;
        }
      }
      const auto correction =
          children == 0 && dice >= 2
              ? static_cast<std::uint32_t>(secondLowest - lowest)
              : 0u;
      tabled_.push_back(sum | children << 8 | sizes << 10 | correction << 22);
    }
    outcomes *= static_cast<std::uint64_t>(faces);
  }
  countedFrom_ = static_cast<std::int32_t>(tables_.size());
}

dice::TrialOutcome FairTrial::runTrial() {
  dice::TrialOutcome outcome;
  rolls_[0] = settings_.diceCount;
  std::int32_t rolls = 1;
  std::int64_t passDice = settings_.diceCount;
  for (;;) {
    ++outcome.passes;
    nextCount_ = 0;
    nextDice_ = 0;
    for (std::int32_t i = 0; i < rolls; ++i) {
      outcome.result += roll(rolls_[static_cast<std::size_t>(i)]);
    }
    outcome.diceRolled += passDice;
    outcome.mostDiceInPass = std::max(outcome.mostDiceInPass,
                                      static_cast<std::int32_t>(passDice));
    if (settings_.extraDice < 0) break;
    // Only a first roll that made no group has all its faces distinct, and it is that pass's only
    // roll, so correctionOfLastRoll reads it. The sum drops by secondLowest - lowest, and those
    // two dice go on as a group of 2 + E.
    if (nextCount_ == 0 && outcome.passes == 1 && ruleApplies_) {
      outcome.result -= correctionOfLastRoll();
      addChildIfGroup(2);
    }
    if (nextCount_ == 0) break;
    // With E = 0 the groups hold no more dice than the pass did, so only added dice can overflow
    // the table.
    if (settings_.extraDice > 0 && nextDice_ > capacity_) {
      outcome.capacityError = true;
      break;
    }
    // The old rolls become the buffer that the next pass's addChildIfGroup overwrites.
    rolls_.swap(next_);
    rolls = nextCount_;
    passDice = nextDice_;
  }
  return outcome;
}

std::int64_t FairTrial::roll(std::int32_t dice) {
  if (dice < countedFrom_) return lookUp(dice);
  return dice >= drawnFrom_ ? drawCounts(dice) : countFaces(dice);
}

std::int64_t FairTrial::lookUp(std::int32_t dice) {
  const RollTable& table = tables_[static_cast<std::size_t>(dice)];
  // Lemire's multiply-and-reject: exactly uniform over the outcomes.
  unsigned __int128 product;
  // The low 64 bits below 2^64 mod F^n reject the draw; the high 64 bits index the outcome, below
  // F^n.
  do {
    product = static_cast<unsigned __int128>(generator_.nextDraw()) *
              table.outcomes;
  } while (static_cast<std::uint64_t>(product) < table.rejectBelow);
  const std::uint32_t outcome =
      tabled_[table.first + static_cast<std::size_t>(product >> 64)];
  const std::uint32_t children = (outcome >> 8) & 3;
  for (std::uint32_t i = 0; i < children; ++i) {
    addChildIfGroup(static_cast<std::int32_t>((outcome >> (10 + 4 * i)) & 15));
  }
  tabledCorrection_ = static_cast<std::int32_t>(outcome >> 22);
  distinctShown_ = -1;
  return outcome & 0xFF;
}

std::int64_t FairTrial::countFaces(std::int32_t dice) {
  const std::int32_t faces = settings_.faces;
  std::int64_t sum = 0;
  std::int32_t distinct = 0;
  // No branch on the faces: with many faces each test would be a coin toss.
  for (std::int32_t i = 0; i < dice; ++i) {
    const std::int32_t face = generator_.drawFace(faces);
    sum += face;
    // The face always goes to the next free slot, but the slot is kept only when the face is new,
    // so each distinct face is listed once without a branch.
    facesShown_[static_cast<std::size_t>(distinct)] = face;
    distinct += shown_[static_cast<std::size_t>(face)]++ == 0;
  }
  // Zeroing each used count keeps shown_ zero for the next roll.
  for (std::int32_t i = 0; i < distinct; ++i) {
    std::int32_t& shown =
        shown_[static_cast<std::size_t>(facesShown_[static_cast<std::size_t>(i)])];
    addChildIfGroup(shown);
    shown = 0;
  }
  distinctShown_ = distinct;
  return sum;
}

std::int64_t FairTrial::drawCounts(std::int32_t dice) {
  RawDraws draws(generator_);
  const std::int32_t faces = settings_.faces;
  std::int64_t sum = 0;
  std::int32_t distinct = 0;
  std::int32_t left = dice;
  // For example, 100d6: face 1 gets Binomial(100, 1/6); if it shows 15, face 2 gets Binomial(85,
  // 1/5). Faces drawing no dice leave no entry, so facesShown_ ends in increasing order.
  for (std::int32_t face = 1; face <= faces && left > 0; ++face) {
    // The last face takes the dice left: its share is 1.
    std::int32_t shown = left;
    if (face < faces) {
      boost::random::binomial_distribution<std::int32_t, double> share(
          left, 1.0 / (faces - face + 1));
      shown = share(draws);
    }
    if (shown == 0) continue;
    left -= shown;
    sum += static_cast<std::int64_t>(face) * shown;
    facesShown_[static_cast<std::size_t>(distinct++)] = face;
    addChildIfGroup(shown);
  }
  distinctShown_ = distinct;
  return sum;
}

std::int32_t FairTrial::correctionOfLastRoll() const {
  // For example, faces 4, 1, 6 give lowest 1, second lowest 4, and a correction of 3.
  if (distinctShown_ < 0) return tabledCorrection_;
  const auto first = facesShown_.begin();
  const auto end = first + distinctShown_;
  std::int32_t lowest = *std::min_element(first, end);
  std::int32_t secondLowest = std::numeric_limits<std::int32_t>::max();
  for (auto it = first; it != end; ++it) {
    if (*it != lowest) secondLowest = std::min(secondLowest, *it);
  }
  return secondLowest - lowest;
}

}  // namespace study
