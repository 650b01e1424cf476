// dicelab sweep run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {


TEST(SweepCommandTest, UsageErrorsRunNothing) {
  struct Row {
    std::vector<std::string> arguments;
    const char* firstLine;
  };
  const Row rows[] = {
      {{"sweep", "--dice", "1..3"}, "dicelab sweep: --faces is required"},
      {{"sweep", "--faces", "6"}, "dicelab sweep: --dice is required"},
      {{"sweep", "--faces", "1", "--dice", "1"},
       "dicelab sweep: --faces must be a whole number from 2 to 100, not '1'"},
      {{"sweep", "--faces", "6", "--dice", "1..x"},
       "dicelab sweep: --dice must be a whole number or a range A..B from 0 to "
       "10000, not '1..x'"},
      {{"sweep", "--faces", "6", "--dice", "0..10001"},
       "dicelab sweep: --dice must lie from 0 to 10000, not '0..10001'"},
      {{"sweep", "--faces", "6", "--dice", "1", "--extra", "2..5"},
       "dicelab sweep: --extra must lie from -1 to 4, not '2..5'"},
      {{"sweep", "--faces", "6", "--dice", "1", "--trials", "0"},
       "dicelab sweep: --trials must be a whole number from 1 to 10^12, not "
       "'0'"},
  };
  for (const Row& row : rows) {
    CommandOutcome run = runDicelabWith(row.arguments);
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.firstLine;
    EXPECT_EQ(run.out, "") << row.firstLine;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), row.firstLine);
  }
}

// Without extra dice the means are rationals: 2d6 42/5, with the rule
// 1211/90, 4d6 4572/215.
TEST(SweepCommandTest, ExactRowsGiveTheRationalMeans) {
  CommandOutcome off = runDicelabWith({"sweep", "--faces", "6", "--dice", "2..4", "--extra",
                         "0", "--format", "json", "--seed", "1"});
  ASSERT_EQ(off.status, ExitStatus::kDone) << off.err;
  nlohmann::json table = nlohmann::json::parse(off.out);
  ASSERT_EQ(table["rows"].size(), 3u);
  for (const auto& row : table["rows"]) EXPECT_EQ(row["method"], "exact");
  EXPECT_NEAR(table["rows"][0]["mean"].get<double>(), 42.0 / 5, 1e-13);
  EXPECT_NEAR(table["rows"][2]["mean"].get<double>(), 4572.0 / 215, 1e-12);
  EXPECT_EQ(table["rows"][0]["median"], 7);
  EXPECT_EQ(table["rows"][0]["p_fail"], 0.0);
  EXPECT_NEAR(table["rows"][0]["rho"].get<double>(), 1.0 / 6, 1e-14);

  CommandOutcome on = runDicelabWith({"sweep", "--faces", "6", "--dice", "2", "--rule",
                        "--format", "csv", "--seed", "1"});
  EXPECT_EQ(on.out.substr(0, on.out.find('\n')),
            "faces,dice,extra,rule,law,method,mean,sd,median,p_fail,rho");
  std::string row = on.out.substr(on.out.find('\n') + 1);
  EXPECT_EQ(row.substr(0, 25), "6,2,0,1,fair,exact,13.455") << row;
  EXPECT_NEAR(std::stod(row.substr(19)), 1211.0 / 90, 1e-12);
}

TEST(SweepCommandTest, CriticalRowsAreSimulatedWithTheSeed) {
  std::vector<std::string> arguments = {
      "sweep", "--faces", "6", "--dice", "2..3", "--extra", "1..3",
      "--trials", "3000", "--seed", "99", "--format", "csv"};
  CommandOutcome first = runDicelabWith(arguments);
  CommandOutcome second = runDicelabWith(arguments);
  ASSERT_EQ(first.status, ExitStatus::kDone) << first.err;
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.err, "");  // the seed was given
  std::istringstream lines(first.out);
  std::string line;
  std::vector<std::string> methods;
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    ASSERT_EQ(cells.size(), 11u) << line;
    methods.push_back(cells[5]);
    // rho is exact in every row: above 1 with 3 extra dice on a d6.
    if (cells[2] == "3") {
      EXPECT_GT(std::stod(cells[10]), 1.0);
      EXPECT_GT(std::stod(cells[9]), 0.05);
    }
  }
  // One extra die: cheap and subcritical. Three: critical. Two: near
  // critical, exact as far as the exact law's cost allows.
  ASSERT_EQ(methods.size(), 6u);
  for (std::size_t dice : {0u, 3u}) {
    EXPECT_EQ(methods[dice], "exact");
    EXPECT_TRUE(methods[dice + 1] == "exact" || methods[dice + 1] == "simulation");
    EXPECT_EQ(methods[dice + 2], "simulation");
  }
}

TEST(SweepCommandTest, TextTableAndADrawnSeedForCsv) {
  CommandOutcome text = runDicelabWith({"sweep", "--faces", "6", "--dice", "0..1", "--extra",
                          "-1..0", "--seed", "5", "--trials", "1e3"});
  EXPECT_EQ(text.out,
            "d6, 0..1 dice, -1..0 extra dice, correction rule off, fair dice\n"
            "simulated rows: 1000 trials each, seed 5\n"
            "faces  dice  extra  rule  law   method      mean      sd  median  p_fail  rho\n"
            "    6     0     -1     0  fair  exact          0       0       0       0    0\n"
            "    6     0      0     0  fair  exact          0       0       0       0    0\n"
            "    6     1     -1     0  fair  exact   3.500000  1.7078       4       0    0\n"
            "    6     1      0     0  fair  exact   3.500000  1.7078       4       0    0\n");
  CommandOutcome csv = runDicelabWith({"sweep", "--faces", "6", "--dice", "1", "--format", "csv"});
  EXPECT_EQ(csv.err.substr(0, 14), "dicelab: seed ");
}

}  // namespace
}  // namespace dicelab
