/*
 * Checks the chance texts against fixed expected strings. First a table of probabilities goes
 * through percentText and oneInText. Then one exact and one sampled chance go through the report
 * lines, JSON, CSV and targetKey. Last, targetHeading and chanceCellText are checked for each kind
 * of target.
 */
#include "dicelab/chance_text.h"

#include <gtest/gtest.h>

#include <optional>

namespace dicelab {
namespace {

TEST(ChanceTextTest, PercentAndOneIn) {
  struct Row {
    double probability;
    const char* percent;
    const char* oneIn;
  };
  // The rows sit on oneInText's boundaries. 0.1006 stays under 9.95 and keeps a decimal, while 0.1
  // takes the whole-number path. 1/999.6 rounds up to 1,000, and 1/12345 is cut to three digits.
  const Row rows[] = {
      {0.0, "0%", "never"},
      {1.0, "100%", "1 in 1.0"},
      {0.5, "50.00%", "1 in 2.0"},
      {0.2336, "23.36%", "1 in 4.3"},
      {0.1006, "10.06%", "1 in 9.9"},
      {0.1, "10.00%", "1 in 10"},
      {0.01852, "1.852%", "1 in 54"},
      {1.0 / 999.6, "0.1000%", "1 in 1,000"},
      {1.0 / 12345.0, "0.008100%", "1 in 12,300"},
      {1e-9, "1.000e-07%", "1 in 1,000,000,000"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(percentText(row.probability), row.percent) << row.probability;
    EXPECT_EQ(oneInText(row.probability), row.oneIn) << row.probability;
  }
}

TEST(ChanceTextTest, ExactAndSampledInEveryForm) {
  // exact has no interval, so its stderr, ci95, hits and valid come out null in JSON and empty in
  // CSV; sampled sets all of them.
  study::Chance exact;
  exact.target = study::ResultTarget::atMost(3);
  exact.probability = 1.0 / 18;
  study::Chance sampled;
  sampled.target = study::ResultTarget::between(3, 4);
  sampled.probability = 0.1;
  sampled.standardError = 0.03;
  sampled.interval = study::Interval{0.05, 0.18};
  sampled.hits = 10;
  sampled.valid = 100;

  std::string text;
  addChanceLines(&text, {exact, sampled});
  // The expected lines show the label padded to a column, and formatEstimate giving 10.0 and 3.0
  // for 10% and 3%.
  EXPECT_EQ(text,
            "chance           at most 3: 5.556% (1 in 18)\n"
            "chance           from 3 to 4: 10.0% ± 3.0% (95% interval 5.000% "
            "to 18.00%; 1 in 10)\n");
  // The probability 1/18 is dumped at full double precision, and the same digits appear in the
  // CSV.
  EXPECT_EQ(chancesJson({exact, sampled}).dump(),
            R"([{"target":"at_most","from":null,"to":3,"probability":0.05555555555555555,)"
            R"("stderr":null,"ci95":null,"hits":null,"valid":null},)"
            R"({"target":"between","from":3,"to":4,"probability":0.1,"stderr":0.03,)"
            R"("ci95":[0.05,0.18],"hits":10,"valid":100}])");
  EXPECT_EQ(chancesCsv({exact, sampled}),
            "target,from,to,probability,stderr,ci95_low,ci95_high\n"
            "at_most,,3,0.05555555555555555,,,\n"
            "between,3,4,0.1,0.03,0.05,0.18\n");
  EXPECT_EQ(targetKey(study::ResultTarget::atLeast(40)), "at_least_40");
  EXPECT_EQ(targetKey(exact.target), "at_most_3");
  EXPECT_EQ(targetKey(sampled.target), "between_3_4");
}

// A table's heading and cell: the target in symbols, an exact chance as a
// bare percentage, a sampled one with its standard error unless that is 0.
TEST(ChanceTextTest, TableHeadingsAndCells) {
  struct Row {
    study::ResultTarget target;
    std::optional<double> standardError;
    const char* heading;
    const char* cell;
  };
  // The middle row has a standard error of 0, so its cell falls back to the bare percentage, like
  // the first row, which has none.
  const Row rows[] = {
      {study::ResultTarget::atLeast(40), std::nullopt, ">=40", "23.36%"},
      {study::ResultTarget::atMost(0), 0.0, "<=0", "23.36%"},
      {study::ResultTarget::between(-3, 18), 0.0012, "-3..18", "23.36% ± 0.12%"},
  };
  for (const Row& row : rows) {
    study::Chance chance;
    chance.target = row.target;
    chance.probability = 0.2336;
    chance.standardError = row.standardError;
    EXPECT_EQ(targetHeading(row.target), row.heading);
    EXPECT_EQ(chanceCellText(chance), row.cell) << row.heading;
  }
}

}  // namespace
}  // namespace dicelab
