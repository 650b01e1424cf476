#include "study/chance.h"

#include <gtest/gtest.h>

#include <cmath>

namespace study {
namespace {

TEST(ChanceTest, WilsonIntervalAtTheEndsAndInTheMiddle) {
  struct Row {
    std::uint64_t hits, n;
    double low, high;
  };
  // z^2 / (n + z^2) and its mirror at the ends, n / (n + z^2) for 1 of 1,
  // and 1/2 -+ (z / 2) sqrt(n + z^2) / (n + z^2) for half of n.
  const Row rows[] = {
      {0, 10, 0.0, 0.2775328},
      {10, 10, 0.7224672, 1.0},
      {5, 10, 0.2365931, 0.7634069},
      {1, 1, 0.2065493, 1.0},
      {0, 1000000, 0.0, 3.841444e-6},
  };
  for (const Row& row : rows) {
    Interval interval = wilsonInterval(row.hits, row.n, kZ95);
    EXPECT_NEAR(interval.low, row.low, row.low * 1e-6) << row.hits << "/" << row.n;
    EXPECT_NEAR(interval.high, row.high, row.high * 1e-6) << row.hits << "/" << row.n;
  }
}

exact::ExactLaw lawOf(exact::Setting setting) {
  exact::Options options;
  std::optional<exact::ExactLaw> law = exact::computeExactLaw(setting, options);
  EXPECT_TRUE(law.has_value());
  return *law;
}

// 2d6 without extra dice: a first roll of two different faces ends the
// trial at their sum, a pair rolls two dice again. So P(3) = 2/36 (1 and 2),
// P(4) = 2/36 (1 and 3: a pair of 1s cannot end at 4), and nothing ends at 2.
TEST(ChanceTest, ExactChancesOfTwoDiceAgainstTheirFractions) {
  const exact::ExactLaw law = lawOf({.faces = 6, .dice = 2, .extra = 0});
  struct Row {
    ResultTarget target;
    double expected;
  };
  const Row rows[] = {
      {ResultTarget::atMost(2), 0.0},
      {ResultTarget::atMost(3), 1.0 / 18},
      {ResultTarget::atLeast(4), 17.0 / 18},
      {ResultTarget::between(3, 4), 1.0 / 9},
      {ResultTarget::between(4, 4), 1.0 / 18},
      {ResultTarget::atLeast(0), 1.0},
      {ResultTarget::atMost(1000000), 1.0},
  };
  for (const Row& row : rows) {
    Chance chance = exactChance(law, row.target);
    EXPECT_NEAR(chance.probability, row.expected, 1e-13)
        << row.target.low << ".." << row.target.high;
    EXPECT_FALSE(chance.interval.has_value());
  }
  // Past the table only the mass left beyond it remains, at most the tail.
  Chance far = exactChance(law, ResultTarget::atLeast(law.lastResult() + 1));
  EXPECT_EQ(far.probability, law.droppedTail / (1 - law.pFail));
  EXPECT_LE(far.probability, 1e-12);
}

// A trial that fails is no trial of the chance: 2d6 with 3 extra dice fails
// an eighth of the time, and its chances still add up to 1.
TEST(ChanceTest, ExactChancesAreOfValidTrials) {
  const exact::ExactLaw law = lawOf({.faces = 6, .dice = 2, .extra = 3});
  ASSERT_GT(law.pFail, 0.1);
  const double below = exactChance(law, ResultTarget::atMost(9)).probability;
  const double above = exactChance(law, ResultTarget::atLeast(10)).probability;
  EXPECT_NEAR(below + above, 1.0, 1e-12);
}

TEST(ChanceTest, SampledChanceCountsTheHitsWithTheirInterval) {
  ResultHistogram results;
  results.add(3, 2);
  results.add(5, 5);
  results.add(9, 3);
  Chance chance = sampledChance(results, ResultTarget::between(4, 9));
  EXPECT_EQ(chance.hits, 8u);
  EXPECT_EQ(chance.valid, 10u);
  EXPECT_DOUBLE_EQ(chance.probability, 0.8);
  EXPECT_DOUBLE_EQ(*chance.standardError, std::sqrt(0.8 * 0.2 / 10));
  Interval expected = wilsonInterval(8, 10, kZ95);
  EXPECT_EQ(chance.interval->low, expected.low);
  EXPECT_EQ(chance.interval->high, expected.high);
  EXPECT_EQ(sampledChance(results, ResultTarget::atLeast(10)).interval->low, 0.0);
  EXPECT_EQ(sampledChance(results, ResultTarget::atMost(9)).interval->high, 1.0);
}

}  // namespace
}  // namespace study
