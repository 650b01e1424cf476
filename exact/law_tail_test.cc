/*
 * Checks the short-table cut and the at-least sums, first on hand-built tables at the edges of the
 * floor, then on computed laws whose cut is recomputed by summing from below.
 */
#include "exact/law_tail.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace exact {
namespace {

ExactLaw lawOf(std::vector<double> probability, double droppedTail = 0.0) {
  ExactLaw law;
  law.firstResult = 5;
  law.probability = std::move(probability);
  law.droppedTail = droppedTail;
  return law;
}

TEST(LawTailTest, TheShortTableKeepsEveryResultUpToOneTrialInAThousand) {
  struct Row {
    const char* what;
    ExactLaw law;
    std::size_t rows;
  };
  // Traced for the cut case: the suffixes are 1.0, 0.5 and 0.0009, so the third falls below 0.001
  // and two rows remain; adding 0.0006 beyond the table lifts the third to 0.001, which is kept.
  const Row rows[] = {
      {"empty table", lawOf({}), 0},
      {"exactly the floor is kept", lawOf({0.5, 0.499, 0.001}), 3},
      {"just below it is cut", lawOf({0.5, 0.4991, 0.0009}), 2},
      {"the mass beyond R counts", lawOf({0.5, 0.4991, 0.0004}, 0.0006), 3},
      {"every row above it", lawOf({0.25, 0.25, 0.5}), 3},
      {"a law nearly all failure keeps its first row", lawOf({0.0004, 0.0001}), 1},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(readableRowCount(row.law), row.rows) << row.what;
  }
  // With a floor of 0.25, the suffixes 1.0, 0.5 and 0.2 keep two rows.
  EXPECT_EQ(readableRowCount(lawOf({0.5, 0.3, 0.2}), 0.25), 2u);
}

TEST(LawTailTest, AtLeastSumsFromTheTopWithTheMassBeyond) {
  const std::vector<double> atLeast =
      atLeastProbabilities(lawOf({0.5, 0.25, 0.125}, 0.125));
  // Every value is a power of two, so the sums are exact and equality holds.
  EXPECT_EQ(atLeast, (std::vector<double>{1.0, 0.5, 0.25}));
  // 1e-20 is lost beside 1 but not beside itself.
  EXPECT_EQ(atLeastProbabilities(lawOf({1.0, 1e-20}))[1], 1e-20);
}

// The cut of computed laws against their tails taken the other way, as what
// is left of the whole once the results below r are counted.
TEST(LawTailTest, TheCutOfComputedLawsLiesWhereTheirTailCrossesTheFloor) {
  struct Row {
    Setting setting;
    std::int64_t lastKept;
  };
  const Row rows[] = {
      {{6, 4, 1, false, FaceLaw::kFair}, 133},
      {{6, 2, 0, false, FaceLaw::kFair}, 35},
      // 13% of its trials fail: the table is of valid trials.
      {{6, 2, 3, false, FaceLaw::kFair}, 179},
      {{6, 3, 2, true, FaceLaw::kEngine}, 728},
  };
  for (const Row& row : rows) {
    const std::optional<ExactLaw> law = computeExactLaw(row.setting, Options{});
    ASSERT_TRUE(law);
    const std::string name = std::to_string(row.setting.dice) + "d" +
                             std::to_string(row.setting.faces) + "e" +
                             std::to_string(row.setting.extra);
    // The whole leaves out failed trials, as atLeastProbabilities does, so the whole minus the
    // mass below a row is that row's suffix, counted from below.
    double whole = law->droppedTail;
    for (double p : law->probability) whole += p;
    const std::size_t kept = readableRowCount(*law);
    ASSERT_GT(kept, 0u);
    ASSERT_LT(kept, law->probability.size()) << name;
    double below = 0.0;
    for (std::size_t k = 0; k + 1 < kept; ++k) below += law->probability[k];
    // The last kept row's tail, taken from below, reaches the floor; once that row is counted too,
    // what remains falls short of it.
    EXPECT_GE(whole - below, kReadableTail) << name;
    below += law->probability[kept - 1];
    EXPECT_LT(whole - below, kReadableTail) << name;
    EXPECT_EQ(law->firstResult + static_cast<std::int64_t>(kept) - 1, row.lastKept)
        << name;
  }
}

}  // namespace
}  // namespace exact
