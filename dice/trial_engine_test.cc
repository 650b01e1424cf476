#include "dice/trial_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "dice/engine_generator.h"
#include "dice/engine_settings.h"

// Every allocation of this test program is counted, so that a trial that
// allocates is seen.
namespace {
std::atomic<long> allocationCount{0};
}  // namespace

void* operator new(std::size_t size) {
  ++allocationCount;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// Not inlined: GCC 12 would then pair our malloc'd new with free and warn
// of a mismatch that is not one.
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}

namespace dice {
namespace {

// Seeds found to give the worked trials: 5,2,5,1 / 4,4,6 / 3,1,2 for 4D6;
// a first roll of 6,4,1 for 3D6; 3,3 then 6,6,5,5,4,4 for 2D6.
constexpr std::uint32_t kWholeTrialSeed = 36096661;
constexpr std::uint32_t kCorrectionSeed = 6542393;
constexpr std::uint32_t kCapacitySeed = 2169794;

// Writes every event as a short line of text.
struct EventLog : TrialObserver {
  void trialStarted(std::int32_t capacity) {
    add("start " + std::to_string(capacity));
  }
  void passRolled(std::span<const std::int32_t> slots, std::int32_t rolled) {
    std::string line = "roll";
    for (std::int32_t slot : slots) line += " " + std::to_string(slot);
    add(line + " (" + std::to_string(rolled) + ")");
  }
  void faceCorrected(std::int32_t position, std::int32_t oldFace,
                     std::int32_t newFace) {
    add("correct " + std::to_string(position) + ":" + std::to_string(oldFace) +
        ">" + std::to_string(newFace));
  }
  void groupsSurvived(std::int32_t groups) {
    add("groups " + std::to_string(groups));
  }
  void capacityExceeded(std::int32_t capacity) {
    add("capacity " + std::to_string(capacity));
  }
  void passEnded() { add("pass"); }
  void trialEnded(const TrialOutcome& outcome) {
    add(outcome.valid() ? "end " + std::to_string(outcome.result)
                        : "end error");
  }
  void add(const std::string& line) { text += line + "\n"; }
  std::string text;
};

struct Engine {
  Engine(EngineSettings settings, std::uint32_t seed)
      : generator(seed), engine(settings, generator) {}
  EngineGenerator generator;
  TrialEngine<EngineGenerator> engine;
};

void expectSameOutcome(const TrialOutcome& a, const TrialOutcome& b) {
  EXPECT_EQ(a.capacityError, b.capacityError);
  if (a.valid()) {
    EXPECT_EQ(a.result, b.result);
  }
  EXPECT_EQ(a.diceRolled, b.diceRolled);
  EXPECT_EQ(a.mostDiceInPass, b.mostDiceInPass);
  EXPECT_EQ(a.passes, b.passes);
}

TEST(TrialEngineTest, WorkedTrialOutcomeAndEvents) {
  Engine e({6, 4, 1, false}, kWholeTrialSeed);
  EventLog log;
  TrialOutcome outcome = e.engine.runTrial(log);
  EXPECT_TRUE(outcome.valid());
  EXPECT_EQ(outcome.result, 33);
  EXPECT_EQ(outcome.diceRolled, 10);
  EXPECT_EQ(outcome.mostDiceInPass, 4);
  EXPECT_EQ(outcome.passes, 3);
  EXPECT_EQ(log.text,
            "start 20\n"
            "roll 1005 1005 1002 1001 (4)\ngroups 1\npass\n"
            "roll 1006 1004 1004 (3)\ngroups 1\npass\n"
            "roll 1003 1002 1001 (3)\ngroups 0\npass\n"
            "end 33\n");
}

TEST(TrialEngineTest,
     CorrectionRuleTurnsTheSecondLowestFaceOnTheFirstPassOnly) {
  // With the rule off the three different faces all leave: 6 + 4 + 1.
  Engine off({6, 3, 1, false}, kCorrectionSeed);
  TrialOutcome plain = off.engine.runTrial();
  EXPECT_EQ(plain.result, 11);
  EXPECT_EQ(plain.passes, 1);

  // With the rule on, 4 becomes 1: the first pass counts 8 and the pair of
  // 1s plays on with one extra die.
  Engine on({6, 3, 1, true}, kCorrectionSeed);
  EventLog log;
  TrialOutcome corrected = on.engine.runTrial(log);
  EXPECT_TRUE(
      log.text.starts_with("start 15\nroll 1006 1004 1001 (3)\ncorrect 2:4>1\n"
                           "groups 1\npass\nroll "))
      << log.text;
  EXPECT_EQ(log.text.find("correct", 40), std::string::npos);
  EXPECT_GT(corrected.passes, 1);
  EXPECT_EQ(corrected.diceRolled, 3 + 3 * (corrected.passes - 1));
  EXPECT_GE(corrected.result, 8 + (corrected.diceRolled - 3));
}

TEST(TrialEngineTest, CapacityErrorEndsTheTrialAndTheNextStartsAfresh) {
  Engine e({6, 2, 4, false}, kCapacitySeed);
  EventLog log;
  TrialOutcome failed = e.engine.runTrial(log);
  EXPECT_FALSE(failed.valid());
  EXPECT_EQ(failed.diceRolled, 8);
  EXPECT_EQ(
      log.text,
      "start 10\n"
      "roll 1003 1003 (2)\ngroups 1\npass\n"
      "roll 1006 1006 1005 1005 1004 1004 (6)\ngroups 3\ncapacity 10\npass\n"
      "end error\n");

  // The next trial is the one a fresh engine plays from the same point of
  // the sequence: nothing of the failed table is left over.
  TrialOutcome next = e.engine.runTrial();
  Engine fresh({6, 2, 4, false}, kCapacitySeed);
  for (std::int64_t i = 0; i < failed.diceRolled; ++i)
    fresh.generator.nextDraw();
  expectSameOutcome(next, fresh.engine.runTrial());
  EXPECT_EQ(e.generator.nextDraw(), fresh.generator.nextDraw());
}

TEST(TrialEngineTest, ZeroDiceAndSingleRollTrials) {
  Engine none({6, 0, 1, true}, 5);
  EventLog noneLog;
  TrialOutcome empty = none.engine.runTrial(noneLog);
  EXPECT_EQ(empty.result, 0);
  EXPECT_EQ(empty.diceRolled, 0);
  EXPECT_EQ(noneLog.text, "start 0\nroll (0)\ngroups 0\npass\nend 0\n");

  // Negative extra dice: one roll, no matching, no correction.
  Engine single({6, 3, -2, true}, kCorrectionSeed);
  EventLog singleLog;
  TrialOutcome once = single.engine.runTrial(singleLog);
  EXPECT_EQ(once.result, 11);
  EXPECT_EQ(once.diceRolled, 3);
  EXPECT_EQ(once.mostDiceInPass, 3);
  EXPECT_EQ(singleLog.text, "start 3\nroll 1006 1004 1001 (3)\npass\nend 11\n");
}

TEST(TrialEngineTest, OneDieWithTheRuleOnLeavesAfterOnePass) {
  Engine e({6, 1, 3, true}, kCorrectionSeed);
  TrialOutcome outcome = e.engine.runTrial();
  EXPECT_EQ(outcome.result, 6);
  EXPECT_EQ(outcome.passes, 1);
}

// An observer changes nothing: the same trials, the same draws.
TEST(TrialEngineTest, ObservedAndUnobservedSeriesAgree) {
  const EngineSettings rows[] = {{6, 4, 1, false},       {10, 10, 2, true},
                                 {6, 2, 4, false},       {100, 300, 0, false},
                                 {100, 2000, 98, false}, {2, 5, 0, true},
                                 {6, 5, -1, true}};
  for (const EngineSettings& settings : rows) {
    Engine quiet(settings, 777);
    Engine observed(settings, 777);
    for (int trial = 0; trial < 200; ++trial) {
      EventLog log;
      expectSameOutcome(quiet.engine.runTrial(), observed.engine.runTrial(log));
    }
    EXPECT_EQ(quiet.generator.nextDraw(), observed.generator.nextDraw());
  }
}

// Every valid trial of a long series obeys the rules' invariants: the dice
// counted, the faces summed, and with more dice than faces a first pass
// that always matches.
TEST(TrialEngineTest, LongSeriesKeepsItsInvariants) {
  constexpr std::int32_t kDice = 6, kExtra = 4, kFaces = 10;
  Engine e({kFaces, kDice, kExtra, true}, 12345);
  int errored = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    TrialOutcome outcome = e.engine.runTrial();
    if (!outcome.valid()) {
      ++errored;
      continue;
    }
    EXPECT_GE(outcome.mostDiceInPass, kDice);
    EXPECT_LE(outcome.mostDiceInPass, kDice * 5);
    EXPECT_GE(outcome.result, outcome.diceRolled);
    EXPECT_LE(outcome.result, kFaces * outcome.diceRolled);
    EXPECT_GT(outcome.passes, 1);
  }
  EXPECT_GT(errored, 0);
  EXPECT_LT(errored, 2000);
}

TEST(TrialEngineTest, TrialsNeverAllocate) {
  for (const EngineSettings& settings :
       {EngineSettings{6, 4, 1, false},
        EngineSettings{100, 10000, 98, false}}) {
    Engine e(settings, 99);
    long before = allocationCount.load();
    for (int trial = 0; trial < 20; ++trial) e.engine.runTrial();
    EXPECT_EQ(allocationCount.load(), before);
  }
}

}  // namespace
}  // namespace dice
