#include "study/agreement_check.h"

#include <gtest/gtest.h>

#include <cmath>

namespace study {
namespace {

// Two fair dice summed: P(r) = (6 - |r - 7|) / 36 for r = 2..12, mean 7,
// sd sqrt(35/6).
ReferenceLaw twoDice() {
  ReferenceLaw law;
  law.firstResult = 2;
  for (int r = 2; r <= 12; ++r)
    law.probability.push_back((6 - std::abs(r - 7)) / 36.0);
  law.mean = 7.0;
  law.sd = std::sqrt(35.0 / 6.0);
  return law;
}

// `scale` times the 36 outcomes of two dice, each counted once.
ResultHistogram twoDiceExactly(std::uint64_t scale) {
  ResultHistogram sample;
  for (int r = 2; r <= 12; ++r) sample.add(r, scale * (6 - std::abs(r - 7)));
  return sample;
}

TEST(AgreementCheckTest, AProportionalSampleAgreesPerfectly) {
  Agreement a = checkAgreement(twoDiceExactly(100), twoDice());
  EXPECT_EQ(a.trials, 3600u);
  EXPECT_DOUBLE_EQ(a.sampleMean, 7.0);
  EXPECT_DOUBLE_EQ(a.meanZ, 0.0);
  // Every value has 100 or more expected; nothing lies beyond 12, so the
  // open last class is empty and joins the class of 12.
  ASSERT_EQ(a.classes.size(), 11u);
  EXPECT_EQ(a.classes.back().low, 12);
  EXPECT_FALSE(a.classes.back().high);
  EXPECT_NEAR(a.chiSquare, 0.0, 1e-20);
  EXPECT_EQ(a.degreesOfFreedom, 10);
  EXPECT_DOUBLE_EQ(*a.pValue, 1.0);
  EXPECT_TRUE(a.agrees);
}

TEST(AgreementCheckTest, RareValuesPoolWithTheirNeighboursUpToTwentyExpected) {
  // Expected counts 10, 20, 30, 40, 50, 60, 50, 40, 30, 20, 10.
  Agreement a = checkAgreement(twoDiceExactly(10), twoDice());
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  for (const ResultClass& c : a.classes) {
    spans.emplace_back(c.low, c.high ? *c.high : -1);
    EXPECT_GE(c.expected, kMinExpectedCount - 1e-9);
    EXPECT_EQ(static_cast<double>(c.observed), std::round(c.expected));
  }
  EXPECT_EQ(spans,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 3},
                                                                {4, 4},
                                                                {5, 5},
                                                                {6, 6},
                                                                {7, 7},
                                                                {8, 8},
                                                                {9, 9},
                                                                {10, 10},
                                                                {11, -1}}));
  EXPECT_EQ(a.degreesOfFreedom, 8);
}

TEST(AgreementCheckTest, TheMassBeyondTheTableHasTheLastClass) {
  // Results 0..2 with 0.25 each and 0.25 beyond; 400 trials, 100 expected
  // per class, the sample has 130 beyond (two values past the table).
  ReferenceLaw law{0, {0.25, 0.25, 0.25}, 0.25, 2.0, 1.0};
  ResultHistogram sample;
  sample.add(0, 90);
  sample.add(1, 90);
  sample.add(2, 90);
  sample.add(3, 100);
  sample.add(40, 30);
  Agreement a = checkAgreement(sample, law);
  ASSERT_EQ(a.classes.size(), 4u);
  EXPECT_EQ(a.classes[3].low, 3);
  EXPECT_FALSE(a.classes[3].high);
  EXPECT_EQ(a.classes[3].observed, 130u);
  EXPECT_DOUBLE_EQ(a.classes[3].expected, 100.0);
  // 3 * 100/100 + 900/100
  EXPECT_DOUBLE_EQ(a.chiSquare, 12.0);
  EXPECT_EQ(a.ruledOut, 0u);
}

// Heads (1) or tails (0), 100 throws: the statistic and its p-value by hand.
TEST(AgreementCheckTest, VerdictFromThePValueAndTheZScore) {
  ReferenceLaw coin{0, {0.5, 0.5}, 0.0, 0.5, 0.5};
  struct Row {
    std::uint64_t heads;
    double chiSquare;
    double pValue;  // erfc(sqrt(chi-square / 2)) for one degree of freedom
    double z;
    bool agrees;
  };
  const Row rows[] = {
      {50, 0.0, 1.0, 0.0, true},
      {60, 4.0, 0.04550026389635842, 2.0, true},
      {66, 10.24, 0.0013742758758317, 3.2, true},
      {67, 11.56, 0.00067385853135376, 3.4,
       false},  // p below 0.001, |z| below 4
      {20, 36.0, 1.9731752900754e-09, -6.0, false},
  };
  for (const Row& row : rows) {
    ResultHistogram sample;
    sample.add(1, row.heads);
    sample.add(0, 100 - row.heads);
    Agreement a = checkAgreement(sample, coin);
    EXPECT_NEAR(a.chiSquare, row.chiSquare, 1e-9) << row.heads;
    EXPECT_EQ(a.degreesOfFreedom, 1);
    EXPECT_NEAR(*a.pValue / row.pValue, 1.0, 1e-5) << row.heads;
    EXPECT_NEAR(a.meanZ, row.z, 1e-9) << row.heads;
    EXPECT_EQ(a.agrees, row.agrees) << row.heads;
  }
}

TEST(AgreementCheckTest, TheZScoreAloneCanReject) {
  // The table fits the sample exactly; only the mean stated with it is off.
  ReferenceLaw coin{0, {0.5, 0.5}, 0.0, 0.29, 0.5};
  ResultHistogram sample;
  sample.add(0, 50);
  sample.add(1, 50);
  Agreement a = checkAgreement(sample, coin);
  EXPECT_NEAR(a.meanZ, 4.2, 1e-9);
  EXPECT_DOUBLE_EQ(*a.pValue, 1.0);
  EXPECT_FALSE(a.agrees);
}

TEST(AgreementCheckTest, AResultTheLawRulesOutRejectsTheSample) {
  const std::int64_t impossible[] = {1, 13, 0};
  for (std::int64_t result : impossible) {
    ResultHistogram sample = twoDiceExactly(1000);
    sample.add(result);
    Agreement a = checkAgreement(sample, twoDice());
    EXPECT_EQ(a.ruledOut, 1u) << result;
    EXPECT_EQ(a.firstRuledOut, result);
    EXPECT_GT(*a.pValue, 0.9) << result;
    EXPECT_FALSE(a.agrees) << result;
  }
  // A value of probability 0 inside the table is ruled out too.
  ReferenceLaw gap{0, {0.5, 0.0, 0.5}, 0.0, 1.0, 1.0};
  ResultHistogram sample;
  sample.add(0, 500);
  sample.add(2, 500);
  sample.add(1, 2);
  EXPECT_EQ(checkAgreement(sample, gap).ruledOut, 2u);
}

TEST(AgreementCheckTest, TooFewTrialsForTwoClassesLeaveTheMeanAlone) {
  ResultHistogram sample;
  for (int r : {7, 8, 6, 9, 5, 7, 10, 4}) sample.add(r);
  Agreement a = checkAgreement(sample, twoDice());
  EXPECT_EQ(a.classes.size(), 1u);
  EXPECT_FALSE(a.pValue);
  EXPECT_TRUE(a.agrees);
  ResultHistogram high;
  high.add(12, 8);
  EXPECT_FALSE(checkAgreement(high, twoDice()).agrees);
}

}  // namespace
}  // namespace study
