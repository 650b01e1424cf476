// dicelab, the built program, run as a script would run it: no terminal,
// arguments only.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/process_runner.h"

namespace {

// dicelab's messages here are the English ones, whatever language the
// developer speaks: the programs run take this process's environment.
class EnglishMessages : public ::testing::Environment {
 public:
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
      unsetenv(name);
    }
  }
};
::testing::Environment* const kEnglishMessages =
    ::testing::AddGlobalTestEnvironment(new EnglishMessages);

ProcessResult runDicelab(const TempDir& dir, std::vector<std::string> arguments,
                         std::function<void(pid_t)> whileRunning = nullptr) {
  ProcessOptions options;
  options.arguments = std::move(arguments);
  options.workDir = dir.path();
  options.stderrFile = dir.file("stderr.txt");
  options.whileRunning = std::move(whileRunning);
  return runProgram(DICELAB_PATH, options);
}

struct Setting {
  int faces, dice, extra, rule;
  int trials;
};

// dicetrial's answers for a ResultOnly run; the rule is asked only where it
// can apply.
std::string dicetrialAnswers(const Setting& s) {
  std::string answers = std::to_string(s.faces) + "\n" + std::to_string(s.dice) +
                        "\n" + std::to_string(s.extra) + "\n2\n";
  if (s.dice <= s.faces && s.extra >= 0) answers += std::to_string(s.rule) + "\n";
  return answers + std::to_string(s.trials) + "\n";
}

// dicetrial seeds its dice with the calendar second when its answers are in.
// A run that starts and ends within one second was seeded with that second;
// the clock is read around the run until one does.
std::time_t runDicetrialWithinOneSecond(const TempDir& dir, const Setting& s) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    ProcessOptions options;
    options.input = dicetrialAnswers(s);
    options.workDir = dir.path();
    options.stdoutFile = "/dev/null";
    std::time_t before = std::time(nullptr);
    ProcessResult run = runProgram(DICETRIAL_PATH, options);
    std::time_t after = std::time(nullptr);
    EXPECT_EQ(run.exitStatus, 0);
    if (before == after) return before;
  }
  ADD_FAILURE() << "dicetrial never ran within one calendar second";
  return 0;
}

TEST(DicelabEndToEndTest, EngineLawWritesTheFilesOfDicetrial) {
  const Setting settings[] = {
      {6, 3, 2, 0, 3000},    // capacity errors are common
      {10, 10, 2, 1, 1000},  // the rule asked and on
      {6, 7, 0, 1, 1000},    // more dice than faces: the rule is never asked
      {6, 4, -1, 0, 1000},   // one roll without matching
      {2, 0, 0, 0, 100},     // no dice at all
  };
  for (const Setting& s : settings) {
    TempDir dicetrialDir;
    std::time_t second = runDicetrialWithinOneSecond(dicetrialDir, s);
    TempDir dir;
    std::vector<std::string> arguments = {
        "simulate",      std::to_string(s.dice) + "d" + std::to_string(s.faces),
        "--extra",       std::to_string(s.extra),
        "--law",         "engine",
        "--seed",        std::to_string(second),
        "--trials",      std::to_string(s.trials),
        "--data-dir",    "out/run"};
    if (s.rule) arguments.push_back("--rule");
    ProcessResult run = runDicelab(dir, arguments);
    EXPECT_EQ(run.exitStatus, 0) << dir.read("stderr.txt");
    EXPECT_EQ(dir.read("stderr.txt"), "");
    const std::string where = std::to_string(s.dice) + "d" + std::to_string(s.faces);
    EXPECT_FALSE(dicetrialDir.read("data.dat").empty() && s.dice > 0) << where;
    EXPECT_EQ(dir.read("out/run/data.dat"), dicetrialDir.read("data.dat")) << where;
    EXPECT_EQ(dir.read("out/run/stat.dat"), dicetrialDir.read("stat.dat")) << where;
  }
}

// Waits until `pid` has its own handler for `signal` (SigCgt in /proc), so
// that a signal sent next meets the program, not its default action.
void waitUntilCaught(pid_t pid, int signal) {
  for (int i = 0; i < 1000; ++i) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigCgt:", 0) == 0 &&
          (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1) & 1)) {
        return;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ADD_FAILURE() << "the program never caught signal " << signal;
}

TEST(DicelabEndToEndTest, CtrlCReportsTheFirstTrialsAndEndsWith130) {
  TempDir dir;
  ProcessResult run = runDicelab(
      dir, {"simulate", "3d6", "--extra", "2", "--trials", "1e12", "--seed", "9",
            "--threads", "2", "--format", "json", "--data-dir", "."},
      [](pid_t pid) {
        waitUntilCaught(pid, SIGINT);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, SIGINT);
      });
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 130);
  EXPECT_EQ(dir.read("stderr.txt"), "");
  nlohmann::json interrupted = nlohmann::json::parse(run.output);
  EXPECT_EQ(interrupted["interrupted"], true);
  EXPECT_EQ(interrupted["requested_trials"], 1000000000000u);
  std::uint64_t trials = interrupted["trials"];
  ASSERT_GT(trials, 0u);
  ASSERT_LT(trials, 1000000000000u);

  // The trials covered are the first ones: a run of that length repeats them.
  TempDir again;
  ProcessResult repeat = runDicelab(
      again, {"simulate", "3d6", "--extra", "2", "--trials", std::to_string(trials),
              "--seed", "9", "--format", "json", "--data-dir", "."});
  EXPECT_EQ(repeat.exitStatus, 0);
  nlohmann::json complete = nlohmann::json::parse(repeat.output);
  for (const char* key : {"valid", "failed", "mean", "distribution"}) {
    EXPECT_EQ(complete[key], interrupted[key]) << key;
  }
  EXPECT_EQ(again.read("data.dat"), dir.read("data.dat"));
  EXPECT_EQ(again.read("stat.dat"), dir.read("stat.dat"));
}

TEST(DicelabEndToEndTest, TextReportAndFailedOutputs) {
  TempDir dir;
  ProcessResult text = runDicelab(dir, {"simulate", "2d6", "-t", "1000", "-s", "3"});
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_TRUE(text.output.starts_with("setting          2d6, no extra dice"));
  EXPECT_NE(text.output.find("\nseed             3\n"), std::string::npos);

  // A drawn seed is told on standard error when CSV has no room for it.
  ProcessResult csv = runDicelab(dir, {"simulate", "2d6", "-t", "1000", "-f", "csv"});
  EXPECT_EQ(csv.exitStatus, 0);
  EXPECT_TRUE(csv.output.starts_with("result,count,probability,at_least\n"));
  EXPECT_TRUE(dir.read("stderr.txt").starts_with("dicelab: seed "));

  dir.write("file", "");
  ProcessResult noFolder =
      runDicelab(dir, {"simulate", "2d6", "-t", "10", "--data-dir", "file/run"});
  EXPECT_EQ(noFolder.exitStatus, 1);
  EXPECT_EQ(noFolder.output, "");
  EXPECT_TRUE(dir.read("stderr.txt").starts_with("dicelab: cannot make the folder file/run"));

  ProcessOptions full;
  full.arguments = {"simulate", "2d6", "-t", "10"};
  full.stdoutFile = "/dev/full";
  full.stderrFile = dir.file("stderr.txt");
  EXPECT_EQ(runProgram(DICELAB_PATH, full).exitStatus, 1);
  EXPECT_EQ(dir.read("stderr.txt"),
            "dicelab: the report could not be written to standard output\n");

  ProcessResult usage = runDicelab(dir, {"simulate", "4d6", "--extra", "5"});
  EXPECT_EQ(usage.exitStatus, 2);
  EXPECT_EQ(usage.output, "");
}

// The sanitizers reserve far more address space than any limit here allows,
// so these runs are left to the plain build.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimitsWork = false;
#else
constexpr bool kMemoryLimitsWork = true;
#endif

// Memory that runs out ends with a line and a status of its own, never with
// an abort; the same limit leaves room for an ordinary run.
TEST(DicelabEndToEndTest, OutOfMemoryIsToldAndEndsWith4) {
  if (!kMemoryLimitsWork) GTEST_SKIP() << "address space limits";
  // Room for the ordinary run's threads, each with an arena of the allocator
  // (much less slows it down to a crawl), far too little for 10000d100.
  constexpr std::size_t kLimit = 256 << 20;
  struct Row {
    std::vector<std::string> huge;
    std::vector<std::string> small;
  };
  const Row rows[] = {
      {{"exact", "10000d100", "--extra", "1"}, {"exact", "4d6", "--extra", "1"}},
      {{"plot", "10000d100", "--extra", "1", "-o", "chart.svg"},
       {"plot", "4d6", "--extra", "1", "-o", "chart.svg"}},
      {{"sweep", "--faces", "100", "--dice", "10000", "--extra", "1", "-t",
        "10", "-s", "1"},
       {"sweep", "--faces", "6", "--dice", "1..4", "--extra", "1", "-t", "10",
        "-s", "1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.huge[0]);
    TempDir dir;
    ProcessOptions options;
    options.arguments = row.huge;
    options.workDir = dir.path();
    options.stderrFile = dir.file("stderr.txt");
    options.addressSpaceLimit = kLimit;
    ProcessResult run = runProgram(DICELAB_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 4);
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(dir.read("stderr.txt"), "dicelab: out of memory\n");

    options.arguments = row.small;
    ProcessResult small = runProgram(DICELAB_PATH, options);
    EXPECT_EQ(small.exitStatus, 0) << dir.read("stderr.txt");
  }
}

}  // namespace
