// Plays single trials of the matched-dice method.
//
// A trial starts with every die in group 1. Each pass rolls every live die and
// adds the faces to the result; within a group, dice showing the same face
// form a new group and the others leave; every new group receives `extraDice`
// further dice. The trial ends after the first pass that leaves no group. With
// negative `extraDice` the trial is a single roll with no matching.
//
// The engine knows no console and no clock: it draws its faces from the
// generator it is given and reports what happens along the way to an optional
// observer (see TrialObserver). With no observer it does no trace work.
#ifndef DICE_TRIAL_ENGINE_H_
#define DICE_TRIAL_ENGINE_H_

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <span>
#include <vector>

#include "dice/engine_settings.h"
#include "dice/slot_sort.h"

namespace dice {

struct TrialOutcome {
  // The extra dice no longer fit the table; `result` is meaningless then.
  bool capacityError = false;
  // The sum of every face rolled, less the corrections.
  std::int64_t result = 0;
  std::int64_t diceRolled = 0;  // in all passes
  std::int32_t mostDiceInPass = 0;
  std::int32_t passes = 0;

  bool valid() const { return !capacityError; }
};

// The events of a trial, in the order the engine reports them. An observer is
// any type with these member functions; derive from TrialObserver and hide
// the ones you need. Calls are direct (no virtual functions), so an observer
// costs only what it does.
//
//   trialStarted             once, before the first roll
//   passRolled               every pass, after the roll and the sort
//   faceCorrected            first pass only, when the correction rule fires
//   groupsSurvived           every matched pass (not the single roll)
//   capacityExceeded         when the extra dice do not fit; last pass
//   passEnded                every pass, last event of the pass
//   trialEnded               once, valid or not
struct TrialObserver {
  void trialStarted(std::int32_t /*tableCapacity*/) {}
  // `slots`: the dice of the pass, sorted (see kGroupUnit); `diceRolled` of
  // them were rolled in this pass (all of them).
  void passRolled(std::span<const std::int32_t> /*slots*/,
                  std::int32_t /*diceRolled*/) {}
  // The die at 1-based `position` of the sorted pass turns from `oldFace`
  // to `newFace`, the face of the die after it.
  void faceCorrected(std::int32_t /*position*/, std::int32_t /*oldFace*/,
                     std::int32_t /*newFace*/) {}
  void groupsSurvived(std::int32_t /*groups*/) {}
  void capacityExceeded(std::int32_t /*tableCapacity*/) {}
  void passEnded() {}
  void trialEnded(const TrialOutcome& /*outcome*/) {}
};

// `Generator` is any type with `std::int32_t drawFace(std::int32_t faces)`
// returning 1 to faces; the engine draws one face per live die, in slot order.
template <class Generator>
class TrialEngine {
 public:
  // REQUIRES: settings within the limits (as after correctSettings).
  // `generator` must outlive the engine. The slot table is allocated here,
  // once; trials never allocate.
  TrialEngine(const EngineSettings& settings, Generator& generator)
      : settings_(settings),
        capacity_(tableCapacity(settings)),
        generator_(generator),
        // The slot after the last is the sentinel that ends every walk.
        slots_(static_cast<std::size_t>(capacity_) + 1, 0),
        sorter_(capacity_) {
    assert(settings.faces >= kMinFaces && settings.faces <= kMaxFaces);
    assert(settings.diceCount >= 0 && settings.diceCount <= kMaxDice);
    assert(settings.extraDice <= settings.faces - 2);
  }

  const EngineSettings& settings() const { return settings_; }
  std::int32_t capacity() const { return capacity_; }

  // Plays one trial.
  TrialOutcome runTrial() {
    TrialObserver none;
    return play<false>(none);
  }
  // Plays one trial, reporting its events to `observer`.
  template <class Observer>
  TrialOutcome runTrial(Observer& observer) {
    return play<true>(observer);
  }

 private:
  template <bool kTraced, class Observer>
  TrialOutcome play(Observer& observer);
  // Rolls every live die and sorts the live region; returns the dice rolled.
  std::int32_t rollPass(std::int64_t* result);
  // Matches the sorted pass and places the extra dice. Returns the surviving
  // groups, or -1 when the extra dice do not fit.
  template <bool kTraced, class Observer>
  std::int32_t matchPass(std::int32_t pass, std::int64_t* result,
                         Observer& observer);
  bool addExtraDice(std::int32_t groups);

  const EngineSettings settings_;
  const std::int32_t capacity_;
  Generator& generator_;
  std::vector<std::int32_t> slots_;
  SlotSorter sorter_;
  std::int32_t lastLiveIndex_ = -1;
  // Every slot from here on is empty: a trial clears only what the last used.
  std::int32_t usedEnd_ = 0;
};

template <class Generator>
template <bool kTraced, class Observer>
TrialOutcome TrialEngine<Generator>::play(Observer& observer) {
  std::int32_t* slots = slots_.data();
  std::fill(slots, slots + settings_.diceCount, kGroupUnit);
  if (usedEnd_ > settings_.diceCount) {
    std::fill(slots + settings_.diceCount, slots + usedEnd_, 0);
  }
  usedEnd_ = settings_.diceCount;
  lastLiveIndex_ = settings_.diceCount - 1;
  if constexpr (kTraced) observer.trialStarted(capacity_);

  TrialOutcome outcome;
  for (;;) {
    ++outcome.passes;
    std::int32_t rolled = rollPass(&outcome.result);
    outcome.diceRolled += rolled;
    outcome.mostDiceInPass = std::max(outcome.mostDiceInPass, rolled);
    if constexpr (kTraced) {
      observer.passRolled(std::span<const std::int32_t>(slots, rolled), rolled);
    }
    if (settings_.extraDice < 0) {
      if constexpr (kTraced) observer.passEnded();
      break;
    }
    std::int32_t groups =
        matchPass<kTraced>(outcome.passes, &outcome.result, observer);
    usedEnd_ = std::max(usedEnd_, lastLiveIndex_ + 1);
    if constexpr (kTraced) observer.passEnded();
    if (groups < 0) outcome.capacityError = true;
    if (groups <= 0) break;
  }
  if constexpr (kTraced) observer.trialEnded(outcome);
  return outcome;
}

template <class Generator>
std::int32_t TrialEngine<Generator>::rollPass(std::int64_t* result) {
  std::int32_t* slots = slots_.data();
  const std::int32_t faces = settings_.faces;
  const std::int32_t end = lastLiveIndex_ + 1;
  std::int32_t rolled = 0;
  std::int64_t sum = 0;
  for (std::int32_t i = 0; i < end; ++i) {
    if (slots[i] == 0) continue;
    std::int32_t face = generator_.drawFace(faces);
    slots[i] += face;
    sum += face;
    ++rolled;
  }
  sorter_.sortDescending(slots, end);
  *result += sum;
  return rolled;
}

template <class Generator>
template <bool kTraced, class Observer>
std::int32_t TrialEngine<Generator>::matchPass(std::int32_t pass,
                                               std::int64_t* result,
                                               Observer& observer) {
  std::int32_t* slots = slots_.data();
  const std::int32_t walkEnd = lastLiveIndex_;
  const bool correctionApplies = settings_.correctionRule && pass == 1;
  std::int32_t lastLive = -1;
  std::int32_t groupCounter = 1;
  bool runOpen = false;
  for (std::int32_t i = 0; i <= walkEnd; ++i) {
    std::int32_t slot = slots[i];
    if (slot == 0) break;
    ++lastLive;
    // The last live die compares with an empty slot, at most the sentinel.
    std::int32_t next = slots[i + 1];
    if (slot == next) {
      slots[i] = groupCounter * kGroupUnit;
      runOpen = true;
    } else if (!runOpen) {
      if (correctionApplies && groupCounter == 1 && i == walkEnd - 1) {
        if constexpr (kTraced) {
          observer.faceCorrected(i + 1, slotFace(slot), slotFace(next));
        }
        runOpen = true;
        *result -= slot - next;
        slots[i] = groupCounter * kGroupUnit;
      } else {
        slots[i] = 0;
      }
    } else {
      slots[i] = groupCounter * kGroupUnit;
      runOpen = false;
      ++groupCounter;
    }
  }
  lastLiveIndex_ = lastLive;
  const std::int32_t groups = groupCounter - 1;
  if constexpr (kTraced) observer.groupsSurvived(groups);
  if (settings_.extraDice >= 1 && !addExtraDice(groups)) {
    if constexpr (kTraced) observer.capacityExceeded(capacity_);
    return -1;
  }
  return groups;
}

template <class Generator>
bool TrialEngine<Generator>::addExtraDice(std::int32_t groups) {
  std::int32_t* slots = slots_.data();
  std::int32_t placeCursor = -1;
  for (std::int32_t group = 1; group <= groups; ++group) {
    for (std::int32_t n = 0; n < settings_.extraDice; ++n) {
      do {
        ++placeCursor;
        if (placeCursor > capacity_ - 1) return false;
      } while (slots[placeCursor] != 0);
      slots[placeCursor] = group * kGroupUnit;
      if (placeCursor > lastLiveIndex_) lastLiveIndex_ = placeCursor;
    }
  }
  return true;
}

}  // namespace dice

#endif  // DICE_TRIAL_ENGINE_H_
