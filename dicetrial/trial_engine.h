// Plays single trials of the matched-dice method.
//
// A trial starts with every die in group 1. Each pass rolls every live die and
// adds the faces to the result; within a group, dice showing the same face
// form a new group and the others leave; every new group receives `extraDice`
// further dice. The trial ends after the first pass that leaves no group.
//
// A slot is one die: group number x 1000 + face (0 before its roll), 0 for an
// empty slot. Sorting slots in descending order lists the groups from the
// highest number down and the faces of a group from the highest down.
//
// The engine prints its own trace (the groups of every pass, the survivors,
// the trial total) to the console unless the display mode is `ResultOnly`,
// and pauses after every pass in `StepByStep` mode.
#ifndef DICETRIAL_TRIAL_ENGINE_H_
#define DICETRIAL_TRIAL_ENGINE_H_

#include <cstdint>
#include <memory>

#include "common/console.h"
#include "dicetrial/clock.h"

enum DisplayMode : std::int32_t {
  kStepByStep = 0,   // everything shown, a key pause after every pass
  kDisplayOnly = 1,  // everything shown, no pauses (also any unknown value)
  kResultOnly = 2,   // the engine prints nothing
};

class TrialEngine {
 public:
  static constexpr std::int32_t kMaxFaces = 100;
  static constexpr std::int32_t kMinFaces = 2;
  static constexpr std::int32_t kMaxDice = 10000;

  // `console` and `clock` must outlive the engine.
  TrialEngine(Console& console, Clock& clock) : console_(console), clock_(clock) {}

  // Stores the settings, seeds the generator from the clock and corrects
  // out-of-range settings, printing a message for each correction (in every
  // display mode): faces above 100 or below 2, more than 10000 dice, fewer
  // than 0 dice, extra dice above faces - 2. Called once per run.
  void configure(std::int32_t diceCount, std::int32_t extraDice,
                 std::int32_t correctionRule, std::int32_t faces,
                 std::int32_t displayMode);

  // Plays one trial. Returns the sum of every face rolled, less corrections
  // (0 or more), or -1.0 when the extra dice no longer fit the slot table.
  // REQUIRES: configure() has run.
  double runTrial();

  // Dice rolled in the trial just run; -1.0 after a capacity error.
  double getTotalDice() const { return totalDice_; }
  // The most dice rolled in one pass of the trial just run.
  std::int32_t getMaxDice() const { return maxDice_; }

  // The settings as corrected by configure().
  std::int32_t faces() const { return faces_; }
  std::int32_t diceCount() const { return lastDieIndex_ + 1; }
  std::int32_t extraDice() const { return extraDice_; }
  std::int32_t passCount() const { return passCount_; }

 private:
  double playTrial();
  void resetSlots();
  void rollPass();
  void showGroups();
  int matchPass();
  int addExtraDice();
  int raiseCapacityError();
  void stepPause();
  std::int32_t rollDie();
  bool shows() const { return displayMode_ != kResultOnly; }

  Console& console_;
  Clock& clock_;
  std::uint32_t generatorState_ = 0;

  std::int32_t lastDieIndex_ = -1;
  std::int32_t trialLastDieIndex_ = -1;
  std::int32_t faces_ = kMinFaces;
  std::int32_t lastLiveIndex_ = -1;
  std::unique_ptr<std::int32_t[]> slots_;
  std::int32_t extraDice_ = 0;
  std::int32_t displayMode_ = kDisplayOnly;
  std::int32_t groupCounter_ = 2;
  std::int32_t passCount_ = 0;
  std::int32_t correctionRule_ = 0;
  std::int32_t maxDice_ = 0;
  double result_ = 0.0;
  double totalDice_ = 0.0;
  std::int32_t capacity_ = 0;
};

#endif  // DICETRIAL_TRIAL_ENGINE_H_
