/*
 * Checks shortTable's cut on tables built from a falling P(>= r) column, and validTrialLaw on an
 * exact law with a dropped tail, on a simulated histogram and on rows with no valid trial.
 */
#include "study/law_table.h"

#include <gtest/gtest.h>

namespace study {
namespace {

// Results 0, 1, 2 and on; each P(r) is the fall to the next P(>= r), the last row's the whole of
// its own.
std::vector<LawRow> rowsFalling(std::vector<double> atLeast) {
  std::vector<LawRow> rows;
  for (std::size_t k = 0; k < atLeast.size(); ++k) {
    const double next = k + 1 < atLeast.size() ? atLeast[k + 1] : 0.0;
    rows.push_back({static_cast<std::int64_t>(k), atLeast[k] - next, atLeast[k]});
  }
  return rows;
}

TEST(ShortTableTest, StopsAtTheLastResultAtLeastOneInAThousandReach) {
  struct Case {
    std::vector<double> atLeast;
    std::size_t kept;
  };
  // The cases keep rows down to a P(>= r) of 0.001 and drop the smaller ones after it.
  const Case cases[] = {
      {{1.0, 0.5, 0.01, 0.001, 0.000999, 0.0001}, 4},  // 0.001 itself stays
      {{1.0, 0.2, 0.0009}, 2},
      {{1.0, 0.3, 0.2}, 3},                   // nothing to cut
      {{1.0}, 1},
      {{}, 0},
  };
  for (const Case& c : cases) {
    std::vector<LawRow> table = shortTable(rowsFalling(c.atLeast));
    ASSERT_EQ(table.size(), c.kept) << c.atLeast.size();
    for (std::size_t k = 0; k < table.size(); ++k) {
      EXPECT_EQ(table[k].result, static_cast<std::int64_t>(k));
    }
  }
}

TEST(ValidTrialLawTest, ExactTableIsDividedByItsMassWithTheTailInEveryAtLeast) {
  SettingFigures row;
  exact::ExactLaw law;
  law.firstResult = 3;
  // The mass 0.95 divides each row and the tail 0.05 joins each P(>= r): P(>= 4) = (0 + 0.3 + 0.4
  // + 0.05) / 0.95.
  law.probability = {0.2, 0.0, 0.3, 0.4};
  law.droppedTail = 0.05;  // the valid trials hold 0.95
  row.law = law;
  const std::vector<LawRow> rows = validTrialLaw(row);
  ASSERT_EQ(rows.size(), 4u);
  const double p[] = {0.2 / 0.95, 0.0, 0.3 / 0.95, 0.4 / 0.95};
  const double atLeast[] = {1.0, 0.75 / 0.95, 0.75 / 0.95, 0.45 / 0.95};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(rows[k].result, 3 + static_cast<std::int64_t>(k));
    EXPECT_NEAR(rows[k].probability, p[k], 1e-15);
    EXPECT_NEAR(rows[k].atLeast, atLeast[k], 1e-15);
  }
  EXPECT_LE(rows[0].atLeast, 1.0);
}

TEST(ValidTrialLawTest, SimulatedResultsAreTheirSharesOfTheValidTrials) {
  SettingFigures row;
  SimulationRecord record;
  // Of four valid results three are 7 and one is 9: P(7) = 0.75, P(>= 9) = 0.25, and 8 gets no
  // row.
  for (std::int64_t result : {7, 7, 7, 9}) record.validResults.add(result);
  record.summary.valid = 4;
  row.simulation = record;
  const std::vector<LawRow> rows = validTrialLaw(row);
  ASSERT_EQ(rows.size(), 2u);  // results that never occurred have no row
  EXPECT_EQ(rows[0].result, 7);
  EXPECT_EQ(rows[0].probability, 0.75);
  EXPECT_EQ(rows[0].atLeast, 1.0);
  EXPECT_EQ(rows[1].result, 9);
  EXPECT_EQ(rows[1].atLeast, 0.25);
}

// Both ways of having no valid trial: an exact law that says so, and a simulation with none valid.
TEST(ValidTrialLawTest, NoValidTrialGivesNoRows) {
  SettingFigures exactRow;
  exact::ExactLaw law;
  law.anyValidTrial = false;
  exactRow.law = law;
  EXPECT_TRUE(validTrialLaw(exactRow).empty());
  SettingFigures simulatedRow;
  simulatedRow.simulation = SimulationRecord{};
  EXPECT_TRUE(validTrialLaw(simulatedRow).empty());
}

}  // namespace
}  // namespace study
