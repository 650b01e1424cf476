#include "study/fair_trial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "exact/exact_law.h"
#include "study/agreement_check.h"
#include "study/exact_setting.h"
#include "study/reference_law.h"

namespace study {
namespace {

std::string describe(const dice::EngineSettings& s, FairTrial::RollMethod method) {
  return std::to_string(s.diceCount) + "d" + std::to_string(s.faces) +
         " E=" + std::to_string(s.extraDice) + (s.correctionRule ? " rule" : "") +
         (method == FairTrial::RollMethod::kBySize        ? " by default"
          : method == FairTrial::RollMethod::kCountedOnly ? " faces counted"
                                                         : " counts drawn");
}

struct Sample {
  ResultHistogram valid;
  std::uint64_t failed = 0;
  std::uint64_t diceRolled = 0;
};

Sample play(const dice::EngineSettings& settings, FairTrial::RollMethod method,
            std::uint64_t trials) {
  FairGenerator generator(20261214, 0);
  FairTrial trial(settings, generator, method);
  Sample sample;
  for (std::uint64_t i = 0; i < trials; ++i) {
    dice::TrialOutcome outcome = trial.runTrial();
    sample.diceRolled += static_cast<std::uint64_t>(outcome.diceRolled);
    if (outcome.valid()) {
      sample.valid.add(outcome.result);
    } else {
      ++sample.failed;
    }
  }
  return sample;
}

exact::ExactLaw exactLaw(const dice::EngineSettings& settings) {
  auto law = exact::computeExactLaw(exactSetting(settings, FaceLaw::kFair),
                                    exact::Options{});
  EXPECT_TRUE(law.has_value());
  return law ? *law : exact::ExactLaw{};
}

// Each setting is played by default and with every roll's faces counted or
// every roll's counts drawn, and checked against the exact law: the mean's
// z-score and the chi-square of the valid results, and the z-score of the
// capacity errors where their probability is exact. The seed is fixed, so a
// row cannot flake.
TEST(FairTrialTest, ResultsAndCapacityErrorsFollowTheExactLaw) {
  const dice::EngineSettings settings[] = {
      {6, 4, 1, false},   // the everyday setting
      {6, 4, 1, true},    // the correction rule with extra dice
      {6, 3, 0, true},    // and without
      {2, 3, 0, false},   // two faces: groups at almost every roll
      {5, 2, 3, false},   // a table that overflows often
      {4, 3, 2, true},    // and the rule
      {3, 4, 0, false},   // more dice than faces
      {6, 20, -1, false}, // one roll
      {2, 40, 0, false},  // a larger pool
  };
  constexpr std::uint64_t kTrials = 40000;
  for (const dice::EngineSettings& s : settings) {
    const exact::ExactLaw law = exactLaw(s);
    for (FairTrial::RollMethod method :
         {FairTrial::RollMethod::kBySize, FairTrial::RollMethod::kCountedOnly,
          FairTrial::RollMethod::kDrawnOnly}) {
      const std::string where = describe(s, method);
      Sample sample = play(s, method, kTrials);
      Agreement a = checkAgreement(sample.valid, conditionedOnValid(law));
      EXPECT_TRUE(a.agrees) << where << ": z " << a.meanZ << ", p "
                            << a.pValue.value_or(-1) << ", ruled out "
                            << a.ruledOut;
      if (law.failMethod == exact::FailMethod::kExact) {
        const double expected = kTrials * law.pFail;
        const double spread = std::sqrt(expected * (1 - law.pFail));
        const double failed = static_cast<double>(sample.failed);
        if (spread == 0) {
          EXPECT_EQ(sample.failed, 0u) << where;
        } else {
          EXPECT_LT(std::abs(failed - expected) / spread, kMaxMeanZ) << where;
        }
      }
    }
  }
}

TEST(FairTrialTest, TheCheckTellsTheRuleFromItsAbsence) {
  // The control that must fail: trials with the rule against the law
  // without it.
  Sample sample = play({6, 3, 0, true}, FairTrial::RollMethod::kBySize, 40000);
  Agreement a =
      checkAgreement(sample.valid, conditionedOnValid(exactLaw({6, 3, 0, false})));
  EXPECT_FALSE(a.agrees);
}

TEST(FairTrialTest, ARollOfTenThousandDiceHasTheMeanOfItsDice) {
  // 10000d100 with no matching: one roll, whose counts are drawn by
  // default; its sum has the mean of ten thousand dice.
  constexpr std::uint64_t kTrials = 2000;
  Sample sample = play({100, 10000, -1, false}, FairTrial::RollMethod::kBySize, kTrials);
  const double mean = 10000 * 50.5;
  const double sd = std::sqrt(10000 * (100.0 * 100 - 1) / 12);
  double sum = 0;
  sample.valid.forEach([&](std::int64_t result, std::uint64_t count) {
    sum += static_cast<double>(result) * static_cast<double>(count);
  });
  const double z = (sum / kTrials - mean) / (sd / std::sqrt(kTrials));
  EXPECT_LT(std::abs(z), kMaxMeanZ);
  EXPECT_EQ(sample.diceRolled, 10000 * kTrials);
}

}  // namespace
}  // namespace study
