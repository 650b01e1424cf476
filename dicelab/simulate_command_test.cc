// dicelab simulate run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

using Outcome = CommandOutcome;

Outcome runWith(std::vector<std::string> arguments) {
  return runDicelabWith(std::move(arguments));
}

TEST(SimulateCommandTest, UsageErrorsNameTheLimitAndRunNothing) {
  struct Row {
    std::vector<std::string> arguments;
    const char* firstLine;
  };
  const Row rows[] = {
      {{}, "dicelab: A subcommand is required"},
      {{"simulate"}, "dicelab simulate: setting is required"},
      {{"roll", "4d6"},
       "dicelab: 'roll' is not a dicelab command; the commands are: "
       "simulate, exact, plot, check, sweep"},
      {{"simulate", "4x6"},
       "dicelab simulate: '4x6' is not a setting of the form NdF, such as 4d6"},
      {{"simulate", "10001d6"},
       "dicelab simulate: the number of dice must be from 0 to 10000, not 10001"},
      {{"simulate", "4d101"},
       "dicelab simulate: the number of faces must be from 2 to 100, not 101"},
      {{"simulate", "4d6", "--extra", "5"},
       "dicelab simulate: --extra must be at most the faces less 2 (4 for d6), "
       "not 5"},
      {{"simulate", "4d6", "--extra", "one"},
       "dicelab simulate: --extra must be a whole number from -2147483648 to "
       "the faces less 2 (4 for d6), not 'one'"},
      {{"simulate", "4d6", "--trials", "0"},
       "dicelab simulate: --trials must be a whole number from 1 to 10^15, not '0'"},
      {{"simulate", "4d6", "--trials", "1.5e0"},
       "dicelab simulate: --trials must be a whole number from 1 to 10^15, not "
       "'1.5e0'"},
      {{"simulate", "4d6", "--trials", "2e15"},
       "dicelab simulate: --trials must be a whole number from 1 to 10^15, not "
       "'2e15'"},
      {{"simulate", "4d6", "--seed", "-1"},
       "dicelab simulate: --seed must be a whole number from 0 to "
       "18446744073709551615, not '-1'"},
      {{"simulate", "4d6", "--threads", "0"},
       "dicelab simulate: --threads must be a whole number from 1 to 1024, not "
       "'0'"},
      {{"simulate", "4d6", "--law", "loaded"},
       "dicelab simulate: --law: loaded not in {fair,engine}"},
      {{"simulate", "4d6", "--format", "xml"},
       "dicelab simulate: --format: xml not in {text,json,csv}"},
      {{"simulate", "4d6", "--law", "engine", "--threads", "2"},
       "dicelab simulate: --law engine plays one stream on one thread; leave "
       "out --threads"},
  };
  for (const Row& row : rows) {
    Outcome run = runWith(row.arguments);
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.firstLine;
    EXPECT_EQ(run.out, "") << row.firstLine;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), row.firstLine);
    EXPECT_NE(run.err.find("--help' for the usage.\n"), std::string::npos)
        << row.firstLine;
  }
}

TEST(SimulateCommandTest, HelpAndVersion) {
  for (auto arguments : std::vector<std::vector<std::string>>{
           {"--help"}, {"simulate", "--help"}, {"--version"}}) {
    Outcome run = runWith(arguments);
    EXPECT_EQ(run.status, ExitStatus::kDone);
    EXPECT_EQ(run.err, "");
    EXPECT_FALSE(run.out.empty());
  }
  EXPECT_TRUE(std::regex_match(runWith({"--version"}).out,
                               std::regex("dicelab [0-9]+\\.[0-9]+\n")));
  EXPECT_NE(runWith({"simulate", "--help"}).out.find("--data-dir"),
            std::string::npos);
}

// The JSON report without what timing and the thread count change.
nlohmann::json reportOf(const std::string& out) {
  nlohmann::json json = nlohmann::json::parse(out);
  for (const char* key : {"threads", "elapsed_seconds", "trials_per_second"}) {
    EXPECT_TRUE(json.contains(key));
    json.erase(key);
  }
  return json;
}

TEST(SimulateCommandTest, TheSeedAloneDecidesTheFigures) {
  const char* trials = "100_003";  // six blocks and a bit
  Outcome one = runWith({"simulate", "3d6", "--extra", "2", "--seed", "77",
                         "--trials", trials, "--threads", "1", "-f", "json"});
  ASSERT_EQ(one.status, ExitStatus::kDone) << one.err;
  EXPECT_EQ(one.err, "");
  nlohmann::json expected = reportOf(one.out);
  EXPECT_EQ(expected["trials"], 100003);
  EXPECT_GT(expected["failed"], 0);
  for (const char* threads : {"2", "7"}) {
    Outcome many = runWith({"simulate", "3d6", "--extra", "2", "--seed", "77",
                            "--trials", trials, "--threads", threads, "-f",
                            "json"});
    EXPECT_EQ(reportOf(many.out), expected) << threads;
  }
  Outcome other = runWith({"simulate", "3d6", "--extra", "2", "--seed", "78",
                           "--trials", trials, "-f", "json"});
  EXPECT_NE(reportOf(other.out), expected);
}

// With no extra dice the mean of 2d6 is 42/5 exactly; a fixed seed keeps
// the check from flaking, four standard errors keep it honest.
TEST(SimulateCommandTest, FairDiceGiveTheKnownMeanOf2d6) {
  Outcome run = runWith({"simulate", "2d6", "--seed", "20261213", "--trials",
                         "1e6", "-f", "json"});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  nlohmann::json json = nlohmann::json::parse(run.out);
  double mean = json["mean"];
  double standardError = json["mean_stderr"];
  EXPECT_GT(standardError, 0.001);
  EXPECT_LT(standardError, 0.01);
  EXPECT_LT(std::abs(mean - 42.0 / 5), 4 * standardError) << mean;
  EXPECT_EQ(json["failed"], 0);
}

}  // namespace
}  // namespace dicelab
