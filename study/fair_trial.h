// One trial of a setting under the fair law, played by the engine's rules
// (dice/trial_engine.h) but not in the engine's order of draws.
//
// A trial's result depends on its dice only through the count of each face
// in each group roll: a roll of n dice adds its n faces to the result, and a
// face shown by c >= 2 of them makes a child group that rolls c + E dice in
// the next pass. So no slot table is kept or sorted. A roll of a few dice is
// one uniform draw among its F^n outcomes, looked up in a list, made once, of
// what each outcome gives; a larger roll counts the faces it draws; a roll of
// many dice draws the counts themselves, a multinomial as a chain of
// binomials (face f gets Binomial(dice left, 1 / faces left), from
// Boost.Random, whose draws are the same with every standard library), at a
// cost that follows the faces rather than the dice.
//
// The engine's rules kept: a pass whose new groups, with their extra dice,
// need more than the table's slots ends the trial in the capacity error; with
// the correction rule, a first roll of N distinct faces turns its second
// lowest face into the lowest, and those two dice go on as a group; with
// negative extra dice the trial is one roll.
//
// The trials follow the engine's law exactly, but a seed gives other trials
// than the engine would play with the same faces (kFairLawRevision).
#ifndef STUDY_FAIR_TRIAL_H_
#define STUDY_FAIR_TRIAL_H_

#include <array>
#include <cstdint>
#include <vector>

#include "dice/engine_settings.h"
#include "dice/trial_engine.h"
#include "study/fair_generator.h"

namespace study {

// Which algorithm plays the fair law's trials from a seed: a new revision
// gives other figures for the same seed and trials.
inline constexpr int kFairLawRevision = 2;

class FairTrial {
 public:
  // How a group roll is played. By default: a roll with at most
  // kMostTabledOutcomes outcomes (F^n of them) is one draw looked up in a
  // table of its outcomes, made once; a larger roll counts its faces, up to
  // kDrawnCountsPerFace dice per face, and draws its counts beyond.
  enum class RollMethod { kBySize, kCountedOnly, kDrawnOnly };
  static constexpr std::int64_t kMostTabledOutcomes = 1 << 14;
  static constexpr std::int32_t kDrawnCountsPerFace = 12;

  // REQUIRES: settings within the engine's limits. `generator` must outlive
  // the trial. Allocates here, once; trials never allocate. A method other
  // than kBySize is for tests: the law is the same.
  FairTrial(const dice::EngineSettings& settings, FairGenerator& generator,
            RollMethod method = RollMethod::kBySize);

  // Plays one trial. The outcome's passes, dice rolled and most dice in a
  // pass are those of the engine's rules.
  dice::TrialOutcome runTrial();

 private:
  // What a tabled roll gives, packed in 32 bits: the sum of its faces (8
  // bits), its child groups (2 bits) and their sizes (4 bits each, at most
  // 3 of them), and the correction rule's change when its faces are all
  // distinct (the rest). Rolls with at most 2^14 outcomes stay within those
  // widths.
  struct RollTable {
    std::uint64_t outcomes = 0;     // F^n
    std::uint64_t rejectBelow = 0;  // 2^64 mod F^n
    std::size_t first = 0;          // of its outcomes in tabled_
  };
  void tabulate();

  // Rolls `dice` dice: returns the sum of the faces and queues a child group
  // of c + E dice for every face shown c >= 2 times.
  std::int64_t roll(std::int32_t dice);
  std::int64_t lookUp(std::int32_t dice);
  std::int64_t countFaces(std::int32_t dice);
  std::int64_t drawCounts(std::int32_t dice);
  // Queues a child group of shown + E dice when shown >= 2, without a
  // branch.
  void addChildIfGroup(std::int32_t shown) {
    const std::int32_t size = shown + settings_.extraDice;
    const bool group = shown >= 2;
    next_[static_cast<std::size_t>(nextCount_)] = size;
    nextCount_ += group;
    nextDice_ += group ? size : 0;
  }
  // REQUIRES: the last roll, of two dice or more, showed distinct faces.
  // Its second lowest face less its lowest.
  std::int32_t correctionOfLastRoll() const;

  const dice::EngineSettings settings_;
  const std::int32_t capacity_;
  const bool ruleApplies_;
  std::int32_t countedFrom_ = 0;  // rolls below this are tabled
  std::int32_t drawnFrom_ = 0;    // rolls from this on draw their counts
  FairGenerator& generator_;
  std::vector<RollTable> tables_;    // by dice, below countedFrom_
  std::vector<std::uint32_t> tabled_;
  std::vector<std::int32_t> rolls_;  // the group rolls of this pass
  std::vector<std::int32_t> next_;   // and of the next, nextCount_ of them
  std::int32_t nextCount_ = 0;
  std::int64_t nextDice_ = 0;
  std::array<std::int32_t, dice::kMaxFaces + 1> shown_{};  // zero between rolls
  // The faces the last counted or drawn roll showed, each once; -1 after a
  // tabled roll, whose entry gave the correction.
  std::array<std::int32_t, dice::kMaxFaces> facesShown_{};
  std::int32_t distinctShown_ = 0;
  std::int32_t tabledCorrection_ = 0;
};

}  // namespace study

#endif  // STUDY_FAIR_TRIAL_H_
