// dicelab find run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

// Splits at each '\n'. A newline at the end adds no empty last line, because the loop stops once
// start reaches the size.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

TEST(FindCommandTest, FiveTenSidedDiceWithAMeanOfFiftyTakeOneExtraDie) {
  // The goal is a mean of 50. With --extra 0..8 the grid holds 9 settings, and a mean goal ranks
  // without filtering.
  const CommandOutcome run = runDicelabWith(
      {"find", "--faces", "10", "--dice", "5", "--extra", "0..8", "--mean",
       "50", "--trials", "2000", "--seed", "7", "--format", "json"});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  // All 9 settings are kept, since the default --top of 10 is above 9.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_EQ(rows[0]["setting"]["name"], "5d10e1");
  EXPECT_EQ(rows[0]["method"], "exact");
  // For a mean goal, the distance is the absolute difference between the setting's mean and the
  // goal.
  EXPECT_NEAR(rows[0]["distance"].get<double>(),
              std::abs(rows[0]["mean"].get<double>() - 50), 1e-9);
  EXPECT_EQ(rows[0]["uncertain"], false);
  // Rows come in ascending order of distance.
  for (std::size_t i = 1; i < rows.size(); ++i) {
    EXPECT_LE(rows[i - 1]["distance"].get<double>(),
              rows[i]["distance"].get<double>());
  }
}

// The means of 2d6 (42/5), 2d6r (1211/90) and 4d6 (4572/215) are exact
// rationals; 2d6 reaches 4 unless its first roll is 1 and 2, P = 17/18.
TEST(FindCommandTest, RanksAndFiltersByTheExactLaw) {
  struct Row {
    std::vector<std::string> gridAndGoals;
    // first is the start of the best row's CSV, up to its mean, truncated at the digits that are
    // printed.
    const char* first;  // CSV row of the best setting, to the mean
    double distance;
    std::size_t kept;
  };
  // kept is the number of settings left after filtering. Rows 1 and 2 have mean goals only, so
  // every setting in the grid is kept: 6 = 3 dice counts × 2 rules, and 2. In row 3 the chance
  // goal comes first, so the distance is 17/18 − 0.94 ≈ 0.0044. In row 4, 2d6 misses 95%, which
  // leaves only 2d6r, at 13.4556 − 8 ≈ 5.456.
  const Row rows[] = {
      {{"--dice", "2..4", "--rule", "both", "--mean", "13.5"},
       "2d6r,2,6,0,1,fair,exact,,13.4555", 13.5 - 1211.0 / 90, 6},
      {{"--dice", "3..4", "--mean", "21"},
       "4d6,4,6,0,0,fair,exact,,21.265", 4572.0 / 215 - 21, 2},
      // 2d6 meets 94% but not 95%.
      {{"--dice", "2", "--rule", "both", "--at-least", "4", "--chance", "94%",
        "--mean", "8"},
       "2d6,2,6,0,0,fair,exact,,8.4,", 17.0 / 18 - 0.94, 2},
      {{"--dice", "2", "--rule", "both", "--mean", "8", "--at-least", "4",
        "--chance", "0.95"},
       "2d6r,2,6,0,1,fair,exact,,13.4555", 1211.0 / 90 - 8, 1},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = {"find", "--faces", "6"};
    arguments.insert(arguments.end(), row.gridAndGoals.begin(),
                     row.gridAndGoals.end());
    // CSV with a fixed seed, so the rows can be compared as text.
    arguments.insert(arguments.end(), {"--format", "csv", "--seed", "1"});
    const CommandOutcome run = runDicelabWith(arguments);
    ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
    const std::vector<std::string> lines = linesOf(run.out);
    // One header line plus one line per kept setting.
    ASSERT_EQ(lines.size(), row.kept + 1) << run.out;
    EXPECT_TRUE(lines[0].ends_with(",distance,uncertain")) << lines[0];
    EXPECT_TRUE(lines[1].starts_with(row.first)) << lines[1];
    // Every row ends in ",0", the uncertain column. Searching back from size − 3 skips that last
    // comma and finds the one before the distance. std::stod then stops at the ",0".
    const std::string distance = lines[1].substr(
        lines[1].rfind(',', lines[1].size() - 3) + 1);
    EXPECT_NEAR(std::stod(distance), row.distance, 1e-12) << lines[1];
    EXPECT_TRUE(lines[1].ends_with(",0")) << lines[1];
  }
}

TEST(FindCommandTest, TextAndMarkdownTellTheGoalsAndWhatWasLeftOut) {
  // Grid: 2 and 3 dice, with and without the rule, so 4 settings. One of them misses a goal, and
  // --top 2 shows two of the other three.
  const std::vector<std::string> arguments = {
      "find", "--faces", "6", "--dice", "2..3", "--rule", "both",
      "--p-fail-below", "1%", "--at-least", "4", "--chance", "0.95",
      "--top", "2", "--seed", "1"};
  std::vector<std::string> text = arguments;
  const CommandOutcome run = runDicelabWith(text);
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const std::vector<std::string> lines = linesOf(run.out);
  // Seven lines: law, goals, counts, a blank line, the heading and the two rows shown.
  ASSERT_EQ(lines.size(), 7u) << run.out;
  EXPECT_EQ(lines[0], "law: fair dice");
  EXPECT_EQ(lines[1], "goals: P(fail) below 1%; P(result >= 4) at least 95%");
  EXPECT_EQ(lines[2],
            "settings that meet the goals: 3 of 4 (1 left out), the best 2 shown");
  EXPECT_EQ(lines[3], "");
  EXPECT_TRUE(lines[4].starts_with("setting  method  ")) << lines[4];
  EXPECT_TRUE(lines[4].ends_with("  at least 4  distance")) << lines[4];
  // Every P(fail) is 0 and every chance kept 100%: the grid's order breaks
  // the tie.
  EXPECT_TRUE(lines[5].starts_with("2d6r ")) << run.out;

  std::vector<std::string> markdown = arguments;
  markdown.insert(markdown.end(), {"--format", "markdown"});
  const CommandOutcome table = runDicelabWith(markdown);
  ASSERT_EQ(table.status, ExitStatus::kDone);
  EXPECT_TRUE(table.out.starts_with(
      "| setting | method | mean | sd | median | P(fail) | rho | at least 4 "
      "| distance |\n"
      "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n"
      "| 2d6r | exact | "))
      << table.out;
}

TEST(FindCommandTest, NoSettingMeetingTheGoalsIsSaidPlainly) {
  // Without --rule the grid has 2 settings, and neither can reach 1000.
  const std::vector<std::string> arguments = {
      "find", "--faces", "6", "--dice", "2..3", "--at-least", "1000",
      "--chance", "50%"};
  const CommandOutcome text = runDicelabWith(arguments);
  EXPECT_EQ(text.status, ExitStatus::kDone) << text.err;
  // With nothing to show, the text holds only the notes and the table is left out entirely.
  EXPECT_EQ(text.out,
            "law: fair dice\n"
            "goals: P(result >= 1000) at least 50%\n"
            "no setting meets the goals (2 left out)\n");
  std::vector<std::string> json = arguments;
  json.insert(json.end(), {"--format", "json"});
  // JSON gives an empty array, not an object with notes.
  EXPECT_EQ(runDicelabWith(json).out, "[]\n");
}

// 3d6 with 4 extra dice is critical, so it is simulated: a mean goal at its
// own simulated mean lies within the figure's 95% interval.
TEST(FindCommandTest, MarksASimulatedRowWhoseIntervalHoldsTheGoal) {
  // 500 trials with seed 3 make the simulated mean repeatable between the two runs.
  const std::vector<std::string> grid = {"find", "--faces", "6", "--dice", "3",
                                         "--extra", "4", "--trials", "500",
                                         "--seed", "3"};
  std::vector<std::string> first = grid;
  // A goal of mean 0 lies far from the simulated mean, so its interval does not hold the goal and
  // the row is not marked.
  first.insert(first.end(), {"--mean", "0", "--format", "json"});
  const CommandOutcome run = runDicelabWith(first);
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["method"], "simulation");
  EXPECT_EQ(rows[0]["uncertain"], false);
  // std::to_string writes 6 decimals. That is close enough to the simulated mean to fall inside
  // its 95% interval.
  const std::string mean = std::to_string(rows[0]["mean"].get<double>());

  std::vector<std::string> again = grid;
  again.insert(again.end(), {"--mean", mean});
  const CommandOutcome text = runDicelabWith(again);
  ASSERT_EQ(text.status, ExitStatus::kDone) << text.err;
  EXPECT_NE(text.out.find("simulated settings: 500 trials each, seed 3\n"),
            std::string::npos)
      << text.out;
  // The second run marks the row with " ?" and adds the matching footnote.
  EXPECT_NE(text.out.find(" ?\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n?: a simulated figure whose 95% interval holds a "
                          "goal's value"),
            std::string::npos)
      << text.out;
  again.insert(again.end(), {"--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(runDicelabWith(again).out)[0]["uncertain"], true);
}

TEST(FindCommandTest, RefusesWhatItCannotSearch) {
  struct Row {
    std::vector<std::string> arguments;
    const char* message;
  };
  // Each row pairs a bad command line with the part of the message it must produce.
  const Row rows[] = {
      {{}, "find needs a goal: --mean M, --median M, --at-least X --chance P "
           "or --p-fail-below Q"},
      {{"--at-least", "10"},
       "--at-least and --chance go in pairs, as --at-least 40 --chance 75%, "
       "not 1 --at-least and 0 --chance"},
      {{"--chance", "0.5"},
       "--at-least and --chance go in pairs, as --at-least 40 --chance 75%, "
       "not 0 --at-least and 1 --chance"},
      {{"--at-least", "10", "--chance", "75"},
       "--chance takes a probability: a number from 0 to 1, such as 0.75, or "
       "a percentage from 0% to 100%, such as 75%, not '75'"},
      {{"--at-least", "10", "--chance", "101%"}, "--chance takes a probability"},
      {{"--at-least", "-1", "--chance", "0.5"}, "--at-least"},
      {{"--p-fail-below", "0"},
       "--p-fail-below takes a probability above 0: a number up to 1, such as "
       "0.01, or a percentage up to 100%, such as 1%, not '0'"},
      {{"--mean", "-3"},
       "--mean takes a number from 0 up, such as 50 or 12.5, not '-3'"},
      {{"--median", "ten"},
       "--median takes a number from 0 up, such as 50 or 12.5, not 'ten'"},
      {{"--mean", "inf"}, "--mean takes a number from 0 up"},
      {{"--mean", "5", "--top", "0"}, "--top"},
      {{"--mean", "5", "--rule", "yes"}, "--rule"},
      {{"--mean", "5", "--trials", "0"}, "--trials"},
      {{"--mean", "5", "--format", "xml"}, "--format"},
      // The grid's own options, in place of the 6 faces and 2 dice below.
      {{"--faces", "1", "--mean", "5"}, "--faces"},
      {{"--dice", "3..2", "--mean", "5"}, "--dice"},
      {{"--extra", "0..5", "--mean", "5"}, "--extra"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = {"find"};
    const std::string first = row.arguments.empty() ? "" : row.arguments[0];
    // --faces 6 and --dice 2 are added unless the row tests that option itself.
    if (first != "--faces") arguments.insert(arguments.end(), {"--faces", "6"});
    if (first != "--dice") arguments.insert(arguments.end(), {"--dice", "2"});
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CommandOutcome run = runDicelabWith(arguments);
    // Each case must be refused as a usage error: the message starts with the command's name and
    // nothing is printed on standard output.
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.message;
    EXPECT_NE(run.err.find(row.message), std::string::npos)
        << row.message << "\n" << run.err;
    EXPECT_TRUE(run.err.starts_with("dicelab find: ")) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
}  // namespace dicelab
