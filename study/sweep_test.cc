#include "study/sweep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <vector>

namespace study {
namespace {

// No case in n trials: the p whose chance of none is 5%, near 3 / n.
TEST(SweepTest, TheUpperBoundOfNoneSeenLeavesAChanceOf5Percent) {
  for (std::uint64_t trials : {1ull, 2ull, 30ull, 100000ull, 1000000000000ull}) {
    double bound = upperBoundOfNone(trials);
    EXPECT_NEAR(std::exp(static_cast<double>(trials) * std::log1p(-bound)),
                0.05, 1e-9)
        << trials;
    if (trials >= 100000) {
      EXPECT_NEAR(bound * static_cast<double>(trials), -std::log(0.05), 1e-4)
          << trials;
    }
  }
  EXPECT_DOUBLE_EQ(upperBoundOfNone(1), 0.95);
}

struct Recorder : GridObserver {
  std::vector<double> judgedFractions;
  std::vector<double> plans;
  std::vector<double> computedFractions;
  void judged(double fraction) override { judgedFractions.push_back(fraction); }
  void planned(double seconds) override { plans.push_back(seconds); }
  void computed(double fraction) override {
    computedFractions.push_back(fraction);
  }
};

// Every setting judged, one plan, and the work told in order up to the end;
// the rows' figures are those of their method.
TEST(SweepTest, TellsThePlanAndTheProgressAndGivesEachRowItsFigures) {
  SweepRequest request;
  request.faces = 6;
  request.dice = {2, 3};
  request.extra = {2, 3};  // 3: past critical, simulated
  request.trials = 1000;
  request.seed = 7;
  request.threads = 2;
  std::atomic<bool> stop = false;
  Recorder recorder;
  SweepTable table = computeSweep(request, stop, &recorder);
  ASSERT_EQ(table.rows.size(), 4u);
  ASSERT_FALSE(recorder.judgedFractions.empty());
  EXPECT_EQ(recorder.judgedFractions.back(), 1.0);
  ASSERT_EQ(recorder.plans.size(), 1u);
  EXPECT_GT(recorder.plans[0], 0.0);
  ASSERT_FALSE(recorder.computedFractions.empty());
  for (std::size_t i = 1; i < recorder.computedFractions.size(); ++i) {
    EXPECT_GE(recorder.computedFractions[i], recorder.computedFractions[i - 1]);
  }
  EXPECT_NEAR(recorder.computedFractions.back(), 1.0, 1e-9);
  for (const SweepRow& row : table.rows) {
    bool simulated = row.method == SweepMethod::kSimulation;
    EXPECT_EQ(simulated, row.settings.extraDice == 3);
    EXPECT_EQ(row.meanStderr.has_value(), simulated && row.mean.has_value());
    EXPECT_EQ(row.mostFail, row.pFail > 0.5);
    if (simulated) {
      // Either a standard error or, with no failure seen, a bound.
      EXPECT_NE(row.pFailStderr.has_value(), row.pFailUpper.has_value());
      EXPECT_EQ(row.pFailUpper.has_value(), row.pFail == 0.0);
    } else {
      EXPECT_FALSE(row.pFailStderr || row.pFailUpper);
    }
  }
}

}  // namespace
}  // namespace study
