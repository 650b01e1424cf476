// dicelab simulate run in this process, as the command line reaches it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

using Outcome = CommandOutcome;

Outcome runWith(std::vector<std::string> arguments) {
  return runDicelabWith(std::move(arguments));
}

// True when `start` begins the text or any later line: rfind at position 0 tests only the very
// start, the search for a newline plus `start` covers the rest.
bool hasLineStarting(const std::string& text, const std::string& start) {
  return text.rfind(start, 0) == 0 || text.find("\n" + start) != std::string::npos;
}

// The sampled chance of 2d6 ending at 3 or below, 1/18 exactly, with its 95%
// interval, in every form; the interval of this seed holds the exact value.
TEST(SimulateCommandTest, ChancesCarryTheirInterval) {
  // Same seed and trial count as the JSON run below, so the text form describes the same sample.
  const std::vector<std::string> arguments = {
      "simulate", "2d6", "--at-most", "3", "--seed", "3", "--trials", "20000"};
  Outcome json = runWith({"simulate", "2d6", "--at-most", "3", "--seed", "3",
                          "--trials", "20000", "--format", "json"});
  ASSERT_EQ(json.status, ExitStatus::kDone) << json.err;
  const nlohmann::json report = nlohmann::json::parse(json.out);
  const nlohmann::json chance = report["chances"].at(0);
  const double hits = chance["hits"].get<double>();
  const double valid = chance["valid"].get<double>();
  EXPECT_EQ(valid, report["valid"].get<double>());
  // The probability must be exactly hits over valid, up to the few units in the last place
  // EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(chance["probability"].get<double>(), hits / valid);
  // The exact 1/18 (about 0.0556) must lie strictly inside the interval; this holds for seed 3 and
  // 20000 trials, and another seed or count would need rechecking.
  EXPECT_LT(chance["ci95"][0].get<double>(), 1.0 / 18);
  EXPECT_GT(chance["ci95"][1].get<double>(), 1.0 / 18);
  // gtest's own regular expressions: GCC 12 warns about <regex> in the
  // sanitizer build.
  EXPECT_THAT(runWith(arguments).out,
              testing::ContainsRegex(
                  "\nchance           at most 3: [0-9.]+% ± [0-9.]+% \\(95% "
                  "interval [0-9.]+% to [0-9.]+%; 1 in [0-9]+\\)\n"));
  Outcome csv = runWith({"simulate", "2d6", "--at-most", "3", "--seed", "3",
                         "--trials", "20000", "--format", "csv"});
  // With --at-most 3 the CSV is the chances table, not the distribution: an empty from field and a
  // to of 3.
  EXPECT_TRUE(csv.out.starts_with(
      "target,from,to,probability,stderr,ci95_low,ci95_high\nat_most,,3,"))
      << csv.out;
}

TEST(SimulateCommandTest, HelpNamesEveryCommandAndOption) {
  Outcome help = runWith({"--help"});
  EXPECT_EQ(help.status, ExitStatus::kDone);
  EXPECT_EQ(help.err, "");
  for (const char* command :
       {"simulate", "merge", "exact", "plot", "check", "sweep"}) {
    // Two leading spaces and a trailing space match a line of the command list and keep one name
    // from matching inside a longer word.
    EXPECT_TRUE(hasLineStarting(help.out, std::string("  ") + command + " "))
        << command << "\n" << help.out;
  }
  Outcome simulate = runWith({"simulate", "--help"});
  EXPECT_EQ(simulate.status, ExitStatus::kDone);
  EXPECT_TRUE(hasLineStarting(simulate.out, "Usage: dicelab simulate "));
  // Options added by the shared helpers (law, extra) are checked along with this command's own.
  for (const char* option : {"-t,--trials", "-s,--seed", "-j,--threads",
                             "-l,--law", "-d,--data-dir", "-e,--extra",
                             "--shard"}) {
    EXPECT_TRUE(hasLineStarting(simulate.out, std::string("  ") + option))
        << option;
  }
}

TEST(SimulateCommandTest, VersionIsOneLineWithTheFairLawsRevision) {
  Outcome version = runWith({"--version"});
  EXPECT_EQ(version.status, ExitStatus::kDone);
  // Pins the fair law's revision number, so changing it fails here.
  EXPECT_THAT(version.out, testing::MatchesRegex(
                               "dicelab [0-9]+\\.[0-9]+ \\(fair law revision 2\\)\n"));
  EXPECT_EQ(version.err, "");
}

// The JSON report without what timing and the thread count change.
nlohmann::json reportOf(const std::string& out) {
  nlohmann::json json = nlohmann::json::parse(out);
  // These keys depend on timing or thread count; they must exist, then are removed so all that
  // remains should depend on the seed alone.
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
  // A nonzero failure count makes the thread comparison below cover capacity errors too.
  EXPECT_GT(expected["failed"], 0);
  // Two and seven threads must give exactly the one-thread report.
  for (const char* threads : {"2", "7"}) {
    Outcome many = runWith({"simulate", "3d6", "--extra", "2", "--seed", "77",
                            "--trials", trials, "--threads", threads, "-f",
                            "json"});
    EXPECT_EQ(reportOf(many.out), expected) << threads;
  }
  // Runs on the default core count; a seed one higher must change the figures.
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
  // Bounds the standard error itself, so a zero or far-off value cannot make the four-error check
  // pass trivially.
  EXPECT_GT(standardError, 0.001);
  EXPECT_LT(standardError, 0.01);
  EXPECT_LT(std::abs(mean - 42.0 / 5), 4 * standardError) << mean;
  // Without extra dice no trial should hit a capacity error.
  EXPECT_EQ(json["failed"], 0);
}

}  // namespace
}  // namespace dicelab
