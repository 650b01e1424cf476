// dicelab sweep run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {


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

std::vector<std::string> cellsOf(const std::string& line) {
  std::vector<std::string> cells;
  std::istringstream row(line);
  for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
  return cells;
}

// Whichever way a row was computed, its figures are those that way gives on
// its own: `exact` for an exact row, `simulate` with the sweep's seed and
// trials for a simulated one. Critical rows (three extra dice on a d6) are
// always simulated; the near-critical ones go as the exact law's cost allows.
TEST(SweepCommandTest, EveryRowHasTheFiguresOfItsMethod) {
  for (const char* law : {"fair", "engine"}) {
    std::vector<std::string> arguments = {
        "sweep", "--faces", "6",     "--dice", "2..3", "--extra",  "1..3",
        "--law", law,       "--trials", "3000", "--seed", "99", "--format",
        "csv"};
    CommandOutcome first = runDicelabWith(arguments);
    ASSERT_EQ(first.status, ExitStatus::kDone) << first.err;
    EXPECT_EQ(first.err, "");  // the seed was given
    EXPECT_EQ(runDicelabWith(arguments).out, first.out);
    std::istringstream lines(first.out);
    std::string line;
    std::getline(lines, line);
    int rows = 0;
    while (std::getline(lines, line)) {
      ++rows;
      std::vector<std::string> cells = cellsOf(line);
      ASSERT_EQ(cells.size(), 11u) << line;
      EXPECT_EQ(cells[4], law);
      const std::string setting = cells[1] + "d6";
      const std::string& method = cells[5];
      std::vector<std::string> alone;
      if (method == "exact") {
        alone = {"exact", setting, "--extra", cells[2], "--law", law};
      } else {
        ASSERT_EQ(method, "simulation") << line;
        alone = {"simulate", setting, "--extra", cells[2], "--law", law,
                 "--seed",   "99",    "--trials", "3000"};
      }
      if (cells[2] == "3") {
        EXPECT_EQ(method, "simulation") << line;
      }
      if (cells[2] == "1") {
        EXPECT_EQ(method, "exact") << line;
      }
      alone.insert(alone.end(), {"--format", "json"});
      CommandOutcome single = runDicelabWith(alone);
      ASSERT_EQ(single.status, ExitStatus::kDone) << single.err;
      nlohmann::json figures = nlohmann::json::parse(single.out);
      double mean = figures["mean"];
      EXPECT_NEAR(std::stod(cells[6]), mean, 1e-9 * mean) << line;
      EXPECT_NEAR(std::stod(cells[9]), figures["p_fail"].get<double>(), 1e-12)
          << line;
    }
    EXPECT_EQ(rows, 6) << law;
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
