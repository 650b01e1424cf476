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
            "faces,dice,extra,rule,law,method,mean,sd,median,p_fail,rho,"
            "mean_se,p_fail_se,p_fail_upper,most_fail,rule_not_applied");
  // An exact row keeps every column, its estimates' empty; the rule acts.
  EXPECT_EQ(on.out.substr(on.out.size() - 7), ",,,,0,\n");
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
        "csv",   "--at-least", "12", "--between", "5..9"};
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
      // The last cell, an exact chance's interval, may be empty.
      std::vector<std::string> cells = cellsOf(line + ",");
      ASSERT_EQ(cells.size(), 23u) << line;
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
      alone.insert(alone.end(),
                   {"--at-least", "12", "--between", "5..9", "--format", "json"});
      CommandOutcome single = runDicelabWith(alone);
      ASSERT_EQ(single.status, ExitStatus::kDone) << single.err;
      nlohmann::json figures = nlohmann::json::parse(single.out);
      double mean = figures["mean"];
      EXPECT_NEAR(std::stod(cells[6]), mean, 1e-9 * mean) << line;
      double pFail = figures["p_fail"];
      EXPECT_NEAR(std::stod(cells[9]), pFail, 1e-12) << line;
      EXPECT_EQ(cells[14], pFail > 0.5 ? "1" : "0") << line;
      // Each target's four columns: the chance, then its standard error and
      // 95% interval where it was sampled.
      for (std::size_t k = 0; k < 2; ++k) {
        const nlohmann::json& chance = figures["chances"][k];
        const std::size_t at = 15 + 4 * k;
        EXPECT_NEAR(std::stod(cells[at]), chance["probability"].get<double>(),
                    1e-12)
            << line;
        if (method == "exact") {
          EXPECT_EQ(cells[at + 1] + cells[at + 2] + cells[at + 3], "") << line;
        } else {
          EXPECT_EQ(std::stod(cells[at + 1]), chance["stderr"].get<double>()) << line;
          EXPECT_EQ(std::stod(cells[at + 2]), chance["ci95"][0].get<double>()) << line;
          EXPECT_EQ(std::stod(cells[at + 3]), chance["ci95"][1].get<double>()) << line;
        }
      }
      if (method == "exact") {
        // Nothing to estimate: no standard error and no bound.
        EXPECT_EQ(cells[11] + cells[12] + cells[13], "") << line;
        continue;
      }
      EXPECT_NEAR(std::stod(cells[11]), figures["mean_stderr"].get<double>(),
                  1e-12)
          << line;
      if (pFail > 0) {
        EXPECT_NEAR(std::stod(cells[12]),
                    figures["p_fail_stderr"].get<double>(), 1e-15)
            << line;
        EXPECT_EQ(cells[13], "") << line;
      } else {
        // No failure in 3000 trials: below 1 - 0.05^(1/3000) with 95%
        // confidence, close to the rule of three's 3 / 3000.
        EXPECT_EQ(cells[12], "") << line;
        EXPECT_NEAR(std::stod(cells[13]), 0.000998, 1e-6) << line;
      }
    }
    EXPECT_EQ(rows, 6) << law;
  }
}

TEST(SweepCommandTest, TextTableAndADrawnSeedForCsv) {
  CommandOutcome text = runDicelabWith({"sweep", "--faces", "6", "--dice", "0..1", "--extra",
                          "-1..0", "--seed", "5", "--trials", "1e3"});
  EXPECT_EQ(text.out,
            "d6, 0..1 dice, -1..0 extra dice, correction rule off, fair dice\n"
            "simulated rows: 1,000 trials each, seed 5\n"
            "faces  dice  extra  rule  law   method      mean      sd  median  p_fail  rho  note\n"
            "    6     0     -1     0  fair  exact          0       0       0       0    0\n"
            "    6     0      0     0  fair  exact          0       0       0       0    0\n"
            "    6     1     -1     0  fair  exact   3.500000  1.7078       4       0    0\n"
            "    6     1      0     0  fair  exact   3.500000  1.7078       4       0    0\n");
  // Simulated rows: no failure seen (12d6, 2 extra dice), and most trials
  // failing (4d6, 3 extra dice, past critical).
  const std::string kHeading =
      "simulated rows: 1,000 trials each, seed 5\n"
      "± one standard error; < the exact 95% upper bound on P(fail) where no "
      "trial failed\n";
  struct Row {
    const char* dice;
    const char* extra;
    std::string lines;
  };
  const Row rows[] = {
      {"12", "2",
       "faces  dice  extra  rule  law   method             mean      sd  "
       "median    p_fail      rho  note\n"
       "    6    12      2     0  fair  simulation  505.3 ± 9.9  312.56     "
       "423  < 0.0030  0.84705\n"},
      {"4", "3",
       "faces  dice  extra  rule  law   method            mean      sd  "
       "median         p_fail     rho  note\n"
       "    6     4      3     0  fair  simulation  36.7 ± 2.6  53.219      "
       "15  0.582 ± 0.016  1.2659  * most trials fail\n"
       "* mean, sd and median are of valid trials only: more than 1% of the "
       "trials fail\n"},
  };
  for (const Row& row : rows) {
    CommandOutcome simulated =
        runDicelabWith({"sweep", "--faces", "6", "--dice", row.dice, "--extra",
                        row.extra, "--seed", "5", "--trials", "1e3"});
    std::string out = simulated.out;
    ASSERT_NE(out.find('\n'), std::string::npos);
    EXPECT_EQ(out.substr(out.find('\n') + 1), kHeading + row.lines);
  }
  CommandOutcome csv = runDicelabWith({"sweep", "--faces", "6", "--dice", "1", "--format", "csv"});
  EXPECT_EQ(csv.err.substr(0, 14), "dicelab: seed ");
}

// The rule off and on side by side, with the chances asked for: the 4d6
// figures of the exact law (P(>= 40) 2.361% without extra dice, 23.36% with
// one, 29.18% with one and the rule).
TEST(SweepCommandTest, RuleBothWithChancesAsText) {
  CommandOutcome run = runDicelabWith(
      {"sweep", "--faces", "6", "--dice", "4", "--extra", "0..1", "--rule",
       "both", "--at-least", "40", "--at-most", "20", "--between", "20..30",
       "--seed", "1"});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  EXPECT_EQ(run.out,
            "d6, 4..4 dice, 0..1 extra dice, correction rule off and on, fair dice\n"
            "simulated rows: 100,000 trials each, seed 1\n"
            "faces  dice  extra  rule  law   method           mean      sd  median    "
            "p_fail      rho    >=40    <=20  20..30  note\n"
            "    6     4      0     0  fair  exact        21.26512  7.4661      20         "
            "0  0.16667  2.361%  51.54%  42.54%\n"
            "    6     4      0     1  fair  exact        23.20956  6.5096      22         "
            "0  0.16667  2.545%  38.64%  57.42%\n"
            "    6     4      1     0  fair  exact-bound  30.53646  18.025      26  "
            "5.66e-15  0.46893  23.36%  33.50%  29.99%\n"
            "    6     4      1     1  fair  exact-bound  35.55149  16.793      30  "
            "5.73e-15  0.46893  29.18%  8.862%  45.17%\n");
}

// Where the rule cannot act one row stands for both ways and says why; where
// it can, the row without it comes first. With no matching (negative extra
// dice) a trial is the plain sum: P(6d6 <= 20) = (6^6 - 4332) / 2 / 6^6, as
// 4332 of the 6^6 rolls make 21.
TEST(SweepCommandTest, RuleBothAsJsonSaysWhereTheRuleCannotAct) {
  CommandOutcome run = runDicelabWith(
      {"sweep", "--faces", "6", "--dice", "6..7", "--extra", "-1..0", "--rule",
       "both", "--at-most", "20", "--format", "json", "--seed", "1"});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const nlohmann::json table = nlohmann::json::parse(run.out);
  struct Row {
    int dice;
    int extra;
    bool rule;
    const char* notApplied;  // "" where the rule acts or is off
  };
  const Row rows[] = {{6, -1, false, "no_matching"},
                      {6, 0, false, ""},
                      {6, 0, true, ""},
                      {7, -1, false, "no_matching"},
                      {7, 0, false, "more_dice_than_faces"}};
  ASSERT_EQ(table["rows"].size(), std::size(rows)) << run.out;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const nlohmann::json& got = table["rows"][i];
    EXPECT_EQ(got["dice"], rows[i].dice) << i;
    EXPECT_EQ(got["extra"], rows[i].extra) << i;
    EXPECT_EQ(got["rule"], rows[i].rule) << i;
    EXPECT_EQ(got.value("rule_not_applied", ""), rows[i].notApplied) << i;
    ASSERT_EQ(got["chances"].size(), 1u) << i;
    EXPECT_EQ(got["chances"][0]["target"], "at_most") << i;
    EXPECT_EQ(got["chances"][0]["to"], 20) << i;
  }
  EXPECT_NEAR(table["rows"][0]["chances"][0]["probability"].get<double>(),
              (46656.0 - 4332.0) / 2 / 46656.0, 1e-15);
}

// The corners of the limits, where sums once overflowed, every trial fails or
// no die is rolled: no figure is nan or inf, a probability stays within 0..1,
// every CSV row has every column, and a mean is missing (null) only where no
// trial is valid.
TEST(SweepCommandTest, CornersOfTheLimitsGiveNumbersOrSayNone) {
  const std::vector<std::vector<std::string>> corners = {
      {"--faces", "2", "--dice", "0..1"},
      {"--faces", "100", "--dice", "2", "--extra", "13", "--rule"},
      {"--faces", "100", "--dice", "10000", "--extra", "98", "--trials", "100"},
      {"--faces", "100", "--dice", "10000", "--extra", "1", "--trials", "100"},
      {"--faces", "2", "--dice", "1030", "--trials", "1000"},
      {"--faces", "100", "--dice", "3", "--extra", "-1", "--rule"},
      {"--faces", "12", "--dice", "7", "--extra", "1", "--rule", "--law", "engine",
       "--trials", "1000"}};
  for (const auto& corner : corners) {
    const std::string name = corner[1] + " faces, " + corner[3] + " dice";
    for (const char* format : {"text", "json", "csv"}) {
      std::vector<std::string> arguments = {"sweep",    "--seed",    "1",
                                            "--format", format,      "--at-least",
                                            "2",        "--between", "0..3"};
      arguments.insert(arguments.end(), corner.begin(), corner.end());
      CommandOutcome run = runDicelabWith(arguments);
      ASSERT_EQ(run.status, ExitStatus::kDone) << name << run.err;
      for (const char* bad : {"nan", "inf"}) {
        EXPECT_EQ(run.out.find(bad), std::string::npos) << name << " " << format << "\n" << run.out;
      }
      if (std::string(format) == "csv") {
        std::istringstream lines(run.out);
        std::string header;
        std::getline(lines, header);
        for (std::string line; std::getline(lines, line);) {
          EXPECT_EQ(cellsOf(line + ",").size(), cellsOf(header).size()) << name << "\n" << line;
        }
      }
      if (std::string(format) == "json") {
        const nlohmann::json table = nlohmann::json::parse(run.out);
        ASSERT_FALSE(table["rows"].empty()) << name;
        for (const auto& row : table["rows"]) {
          const double pFail = row["p_fail"].get<double>();
          EXPECT_GE(pFail, 0.0) << name;
          EXPECT_LE(pFail, 1.0) << name;
          EXPECT_EQ(row["mean"].is_null(), pFail == 1.0) << name << "\n" << row;
          // A chance for each target, within 0..1, unless no trial is valid.
          EXPECT_EQ(row["chances"].size(), row["mean"].is_null() ? 0u : 2u) << name;
          for (const auto& chance : row["chances"]) {
            EXPECT_GE(chance["probability"].get<double>(), 0.0) << name;
            EXPECT_LE(chance["probability"].get<double>(), 1.0) << name;
          }
          if (!row["mean"].is_null()) {
            EXPECT_TRUE(row["sd"].is_number()) << name;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace dicelab
