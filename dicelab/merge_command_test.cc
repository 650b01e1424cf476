// dicelab simulate --shard and dicelab merge, run in this process.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

// Four blocks and a few trials: three shares of one or two blocks.
const std::vector<std::string> kRun = {"simulate", "3d6",     "--extra",
                                       "1",        "--rule",  "--trials",
                                       "49200",    "--seed",  "20261214"};

// arguments is taken by value so a braced list or kRun can be passed and extended without changing
// the caller's copy.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// A report without the lines or keys that time and threads change.
std::string timeless(const std::string& report, const std::string& format) {
  // The three keys that depend on time and threads are dropped. dump then writes what is left the
  // same way for both reports, so equal content compares equal.
  if (format == "json") {
    nlohmann::json json = nlohmann::json::parse(report);
    for (const char* key : {"threads", "elapsed_seconds", "trials_per_second"})
      json.erase(key);
    return json.dump();
  }
  // CSV is compared whole, so the test relies on it carrying nothing that time or threads change.
  if (format == "csv") return report;
  std::string kept;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    std::string line = report.substr(start, end - start);
    // rfind at position 0 tests whether the line starts with "elapsed". Each kept line gets its
    // newline back, so the two reports are compared line for line.
    if (line.rfind("elapsed", 0) != 0) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

class MergeCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the directory name keeps test processes that run at once from sharing
    // files.
    root_ = std::filesystem::temp_directory_path() /
            ("dicelab-merge-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Plays share `shard` of `run` into the file `name`.
  std::string share(const std::string& shard, const std::string& name,
                    const std::vector<std::string>& run = kRun) {
    std::string path = (root_ / name).string();
    // The share is played in this process with --format state, and the standard output it captures
    // is the partial result that gets saved.
    CommandOutcome played =
        runDicelabWith(with(run, {"--shard", shard, "--format", "state"}));
    EXPECT_EQ(played.status, ExitStatus::kDone) << played.err;
    std::ofstream(path, std::ios::binary) << played.out;
    return path;
  }

  std::filesystem::path root_;
};

// The parts are written in the order 3, 1, 2, so merge must accept them in any order. For each
// format the whole run is played at once and compared with the merge once timeless has removed the
// timing.
TEST_F(MergeCommandTest, TheMergedReportIsTheWholeRunsInEveryFormat) {
  const std::vector<std::string> parts = {
      share("3/3", "part-3"), share("1/3", "part-1"), share("2/3", "part-2")};
  for (std::string format : {"text", "json", "csv"}) {
    CommandOutcome whole = runDicelabWith(with(kRun, {"--format", format}));
    ASSERT_EQ(whole.status, ExitStatus::kDone) << whole.err;
    CommandOutcome merged =
        runDicelabWith(with(with({"merge"}, parts), {"--format", format}));
    EXPECT_EQ(merged.status, ExitStatus::kDone) << merged.err;
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(timeless(merged.out, format), timeless(whole.out, format))
        << format;
  }
}

// 7d6 has more dice than a die has faces, so the rule cannot be applied. The merged report must
// give the same reason, which it takes from the first part.
TEST_F(MergeCommandTest, TheMergedReportSaysWhyTheRuleWasNotApplied) {
  const std::vector<std::string> run = {"simulate", "7d6",     "--rule",
                                        "--trials", "20000",   "--seed", "5"};
  const std::vector<std::string> parts = {share("1/2", "part-1", run),
                                          share("2/2", "part-2", run)};
  CommandOutcome whole = runDicelabWith(with(run, {"--format", "json"}));
  CommandOutcome merged =
      runDicelabWith(with(with({"merge"}, parts), {"--format", "json"}));
  EXPECT_NE(whole.out.find("more_dice_than_faces"), std::string::npos);
  EXPECT_EQ(timeless(merged.out, "json"), timeless(whole.out, "json"));
}

TEST_F(MergeCommandTest, APartThatDoesNotServeIsNamed) {
  const std::string one = share("1/2", "part-1");
  const std::string two = share("2/2", "part-2");
  // again is a second copy of share 1/2, which makes kRepeated. foreign is played with another
  // seed and without --rule, so it belongs to another run.
  const std::string again = share("1/2", "part-1-again");
  const std::string foreign = share("2/2", "other-run-part-2",
                                    {"simulate", "3d6", "--extra", "1",
                                     "--trials", "49200", "--seed", "20261215"});
  const std::string notAPart = (root_ / "notes.txt").string();
  std::ofstream(notAPart) << "shopping list\n";
  const std::string missing = (root_ / "nowhere").string();
  const std::string later = (root_ / "later-format").string();
  {
    std::ifstream file(one, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    // 11 is the length of "\"version\":1". Only the version changes, so the file is still
    // recognised as a partial result but one of a version this dicelab does not read.
    text.replace(text.find("\"version\":1"), 11, "\"version\":9");
    std::ofstream(later, std::ios::binary) << text;
  }
  struct Row {
    std::vector<std::string> parts;
    std::string message;
  };
  // {one} alone takes its count of 2 from that part and lacks share 2. The unreadable path is
  // listed first because reading stops at the first part that fails.
  const std::vector<Row> rows = {
      {{one}, "dicelab: share 2/2 is missing\n"},
      {{one, two, again},
       "dicelab: " + again + ": share 1/2 again, as in " + one + "\n"},
      {{one, foreign}, "dicelab: " + foreign + ": a share of another run than " + one + "\n"},
      {{one, notAPart},
       "dicelab: " + notAPart +
           ": not a partial result (dicelab simulate --shard K/N --format "
           "state writes them)\n"},
      {{one, later},
       "dicelab: " + later +
           ": a partial result of format version 9; this dicelab reads "
           "version 1\n"},
      {{missing, one},
       "dicelab: " + missing + ": cannot be read: No such file or directory\n"},
  };
  for (const Row& row : rows) {
    CommandOutcome merged = runDicelabWith(with({"merge"}, row.parts));
    // A failed merge writes nothing to standard output, and its standard error holds exactly the
    // one message.
    EXPECT_EQ(merged.status, ExitStatus::kUnusableInput) << row.message;
    EXPECT_EQ(merged.out, "");
    EXPECT_EQ(merged.err, row.message);
  }
}

TEST_F(MergeCommandTest, ShardsAreRefusedWhereTheyCannotServe) {
  struct Row {
    std::vector<std::string> more;
    std::string message;
  };
  // Each row adds options to kRun, which already has --seed, so the message checked is the one
  // about the row's own options.
  const std::vector<Row> rows = {
      {{"--shard", "2/4", "--format", "state", "--law", "engine"},
       "--law engine plays one stream on one thread: it cannot be split with "
       "--shard"},
      {{"--shard", "2/4"},
       "--shard writes a share's partial result: add --format state, and "
       "give the files to dicelab merge"},
      {{"--shard", "5/4", "--format", "state"},
       "--shard takes K/N, the K-th of N shares (1 <= K <= N <= 1000000), "
       "not 5/4"},
      {{"--shard", "0/4", "--format", "state"},
       "--shard takes K/N, the K-th of N shares (1 <= K <= N <= 1000000), "
       "not 0/4"},
      {{"--shard", "4", "--format", "state"},
       "--shard takes K/N, the K-th of N shares (1 <= K <= N <= 1000000), "
       "not 4"},
      {{"--shard", "1/2", "--format", "state", "--data-dir", "."},
       "--data-dir takes the whole run in order: leave out --shard"},
  };
  for (const Row& row : rows) {
    CommandOutcome refused = runDicelabWith(with(kRun, row.more));
    EXPECT_EQ(refused.status, ExitStatus::kUsageError) << row.message;
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("dicelab simulate: " + row.message + "\n"),
              std::string::npos)
        << refused.err;
  }
  // Without --seed the shares could not be sure to play the same run, and --shard refuses them.
  CommandOutcome unseeded = runDicelabWith(
      {"simulate", "3d6", "--shard", "1/2", "--format", "state"});
  EXPECT_EQ(unseeded.status, ExitStatus::kUsageError);
  EXPECT_NE(unseeded.err.find(
                "--shard needs --seed: every share must play the same run"),
            std::string::npos);
}

}  // namespace
}  // namespace dicelab
