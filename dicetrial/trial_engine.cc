/*
 * configure stores and corrects the settings and seeds the generator. runTrial then builds a fresh
 * slot table and alternates two steps: rollPass rolls, sorts and shows the dice; matchPass
 * regroups them and adds extra dice. This repeats until a pass leaves no group or the table
 * overflows. lastLiveIndex_, groupCounter_ and result_ carry state between the passes of one
 * trial.
 */
#include "dicetrial/trial_engine.h"

#include <algorithm>
#include <functional>

namespace {

// Group numbers sit in the thousands and faces (at most 100) in the units, so one int32 holds
// both; slot 2005 is group 2, face 5.
constexpr std::int32_t kGroupUnit = 1000;

std::int32_t facePart(std::int32_t slot) { return slot % kGroupUnit; }
std::int32_t groupPart(std::int32_t slot) { return slot - slot % kGroupUnit; }

// The sort order of the slot table: b - a, highest slot first.
bool compareSlotsDescending(std::int32_t a, std::int32_t b) { return b - a < 0; }

// Most live regions hold a handful of dice; insertion sort beats the general
// sort there, and both give the same table since equal slots are identical.
void sortSlotsDescending(std::int32_t* first, std::int32_t count) {
  if (count < 2) return;
  if (count > 24) {
    std::sort(first, first + count, compareSlotsDescending);
    return;
  }
  for (std::int32_t i = 1; i < count; ++i) {
    std::int32_t value = first[i];
    std::int32_t j = i;
    for (; j > 0 && first[j - 1] < value; --j) first[j] = first[j - 1];
    first[j] = value;
  }
}

}  // namespace

void TrialEngine::configure(std::int32_t diceCount, std::int32_t extraDice,
                            std::int32_t correctionRule, std::int32_t faces,
                            std::int32_t displayMode) {
  OutputStream& out = console_.out();
  displayMode_ = displayMode;
  extraDice_ = extraDice;
  correctionRule_ = correctionRule;
  faces_ = faces;
  // The seed comes from the caller's clock so that a run can be repeated.
  generatorState_ = static_cast<std::uint32_t>(clock_.secondsSinceEpoch());

  if (faces_ > kMaxFaces) {
    out << "１００面体より大きくはできません。１００面体に修正します。";
    out.endLine();
    faces_ = kMaxFaces;
  }
  if (faces_ < kMinFaces) {
    out << "ダイス種類が不正です。２面体に修正します。";
    out.endLine();
    faces_ = kMinFaces;
  }
  if (diceCount > kMaxDice) {
    out << "ダイスの個数が異常です。\nダイス個数を１万個に修正します。";
    out.endLine();
    diceCount = kMaxDice;
  }
  // A negative count would size a negative slot table.
  if (diceCount < 0) {
    out << "ダイスの個数が異常です。\nダイス個数を０個に修正します。";
    out.endLine();
    diceCount = 0;
  }
  // Both indexes are the count minus 1, so zero dice gives -1, a trial with no live slot.
  lastDieIndex_ = trialLastDieIndex_ = diceCount - 1;
  // This uses the already corrected faces: with 2 faces the limit is 0, with 6 it is 4.
  if (extraDice_ > faces_ - 2) {
    out << "ダイスの振り足し個数が異常です。\n振り足し個数を" << (faces_ - 2)
        << "個に修正します。";
    out.endLine();
    extraDice_ = faces_ - 2;
  }
}

double TrialEngine::runTrial() {
  trialLastDieIndex_ = lastDieIndex_;
  return playTrial();
}

double TrialEngine::playTrial() {
  // With extra dice, the table holds five times the starting dice; 10 dice give a capacity of 50,
  // plus the sentinel.
  std::int32_t multiplier = extraDice_ > 0 ? 5 : 1;
  capacity_ = (trialLastDieIndex_ + 1) * multiplier;
  if (shows()) {
    console_.out() << "ダイスを" << capacity_ << "個用意します。";
    console_.out().endLine();
  }
  // One table per trial; the extra slot is the sentinel that ends every walk.
  slots_ = std::make_unique_for_overwrite<std::int32_t[]>(capacity_ + 1);
  resetSlots();

  // outcome starts positive so the first pass always runs. A pass that returns 0 groups ends the
  // trial, and -1 means overflow.
  int outcome = 1;
  while (outcome > 0) {
    rollPass();
    if (extraDice_ < 0) {
      stepPause();
      break;
    }
    outcome = matchPass();
    stepPause();
  }
  if (outcome < 0) {
    slots_.reset();
    return -1.0;
  }
  if (shows()) {
    console_.out() << "出目合計は" << result_ << "でした。";
    console_.out().endLine();
  }
  slots_.reset();
  return result_;
}

void TrialEngine::resetSlots() {
  lastLiveIndex_ = trialLastDieIndex_;
  result_ = 0.0;
  passCount_ = 0;
  groupCounter_ = 2;
  totalDice_ = 0.0;
  maxDice_ = 0;
  // Every starting die is group 1 with face 0 (slot 1000); every slot above it, the sentinel
  // included, is empty.
  for (std::int32_t i = 0; i <= capacity_; ++i) {
    slots_[i] = i <= lastLiveIndex_ ? kGroupUnit : 0;
  }
}

std::int32_t TrialEngine::rollDie() {
  // This is a linear congruential step modulo 2^32. Bits 16 to 30 give a draw of 0 to 32767; with
  // 6 faces, a draw of 100 gives 100 % 6 + 1 = 5.
  generatorState_ = generatorState_ * 214013u + 2531011u;
  std::int32_t draw = static_cast<std::int32_t>((generatorState_ >> 16) & 0x7FFF);
  return draw % faces_ + 1;
}

void TrialEngine::rollPass() {
  ++passCount_;
  std::int32_t rolled = 0;
  for (std::int32_t i = 0; i <= lastLiveIndex_; ++i) {
    if (slots_[i] == 0) continue;
    std::int32_t face = rollDie();
    slots_[i] += face;
    result_ += face;
    ++rolled;
  }
  // Sorting after the faces are added puts equal faces of one group side by side, with the highest
  // group first; matchPass relies on that order.
  sortSlotsDescending(slots_.get(), lastLiveIndex_ + 1);
  showGroups();
  totalDice_ += rolled;
  if (shows()) {
    OutputStream& out = console_.out();
    out.endLine();
    out.endLine();
    out << "今回振ったダイス:" << rolled;
    out.endLine();
  }
  if (maxDice_ < rolled) maxDice_ = rolled;
}

void TrialEngine::showGroups() {
  // The walk has no effect but its text.
  if (!shows()) return;
  OutputStream& out = console_.out();
  // On the first pass groupCounter_ is 2, and after matchPass it is one above the highest group.
  // Either way, the first live slot always opens a header.
  std::int32_t expectedGroup = groupCounter_ * kGroupUnit;
  std::int32_t groupHeaderNumber = 0;
  for (std::int32_t j = 0; j <= lastLiveIndex_; ++j) {
    std::int32_t slot = slots_[j];
    if (slot == 0) break;
    if (groupPart(slot) != expectedGroup) {
      expectedGroup -= kGroupUnit;
      ++groupHeaderNumber;
      out.endLine();
      out << "**Group No." << groupHeaderNumber << "**";
      out.endLine();
    } else {
      out << ',';
    }
    out << facePart(slot);
  }
}

int TrialEngine::matchPass() {
  std::int32_t walkEnd = lastLiveIndex_;
  lastLiveIndex_ = -1;
  groupCounter_ = 1;
  bool runOpen = false;
  for (std::int32_t i = 0; i <= walkEnd; ++i) {
    std::int32_t& slot = slots_[i];
    if (slot == 0) break;
    ++lastLiveIndex_;
    // The last live die compares with an empty slot, at most the sentinel.
    std::int32_t next = slots_[i + 1];
    if (slot == next) {
      slot = groupCounter_ * kGroupUnit;
      runOpen = true;
    } else if (!runOpen) {
      // The correction applies only on the first pass, before any group has formed, and only to
      // the second-to-last die. That die takes the next die's face and the pair becomes group 1;
      // for faces 5 and 3, the result falls by 2.
      if (correctionRule_ == 1 && passCount_ == 1 && groupCounter_ == 1 &&
          i == walkEnd - 1) {
        if (shows()) {
          OutputStream& out = console_.out();
          out << "組み合わせがないので " << (i + 1) << "番目の「"
              << facePart(slot) << "」を「" << facePart(next)
              << "」に変更します。";
          out.endLine();
        }
        runOpen = true;
        result_ -= slot - next;
        slot = groupCounter_ * kGroupUnit;
      } else {
        slot = 0;
      }
    } else {
      slot = groupCounter_ * kGroupUnit;
      runOpen = false;
      ++groupCounter_;
    }
  }
  if (shows()) {
    console_.out() << "生き残ったグループ数:" << (groupCounter_ - 1);
    console_.out().endLine();
  }
  // Extra dice go in after matching, so every surviving group has them before the next roll.
  if (extraDice_ >= 1 && addExtraDice() == -1) return -1;
  if (shows()) console_.out().endLine();
  return groupCounter_ - 1;
}

int TrialEngine::addExtraDice() {
  std::int32_t placeCursor = -1;
  // placeCursor only moves forward, filling the lowest empty slots in group order; 2 groups with 3
  // extra dice each fill six slots.
  for (std::int32_t group = 1; group < groupCounter_; ++group) {
    for (std::int32_t n = 0; n < extraDice_; ++n) {
      do {
        ++placeCursor;
        // The last usable index is capacity_ - 1, since slot capacity_ is the sentinel and must
        // stay empty.
        if (placeCursor > capacity_ - 1) return raiseCapacityError();
      } while (slots_[placeCursor] != 0);
      slots_[placeCursor] = group * kGroupUnit;
      if (placeCursor > lastLiveIndex_) lastLiveIndex_ = placeCursor;
    }
  }
  return 0;
}

int TrialEngine::raiseCapacityError() {
  if (shows()) {
    OutputStream& out = console_.out();
    out.endLine();
    out << "ERROR!! 必要サイコロ数が" << capacity_
        << "個を越えました。\n強制的に終了します！！\n";
    out.endLine();
  }
  totalDice_ = -1.0;
  return -1;
}

void TrialEngine::stepPause() {
  if (displayMode_ != kStepByStep) return;
  console_.out() << "[ Press Any Key... ] \n";
  console_.out().endLine();
  console_.waitForKey();
}
