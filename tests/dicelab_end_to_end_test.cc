// dicelab, the built program, run as a script would run it: no terminal,
// arguments only.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/process_runner.h"
#include "tests/user_terminal.h"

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

void waitUntilCaught(pid_t pid, int signal) {
  if (!awaitSignalCaught(pid, signal)) {
    ADD_FAILURE() << "the program never caught signal " << signal;
  }
}

// Ctrl+C a moment into the run, once the program listens for it.
void pressCtrlCSoon(pid_t pid) {
  waitUntilCaught(pid, SIGINT);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  kill(pid, SIGINT);
}

TEST(DicelabEndToEndTest, CtrlCReportsTheFirstTrialsAndEndsWith130) {
  TempDir dir;
  ProcessResult run = runDicelab(
      dir, {"simulate", "3d6", "--extra", "2", "--trials", "1e12", "--seed", "9",
            "--threads", "2", "--format", "json", "--data-dir", ".",
            "--at-least", "12"},
      pressCtrlCSoon);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 130);
  nlohmann::json interrupted = nlohmann::json::parse(run.output);
  EXPECT_EQ(interrupted["interrupted"], true);
  EXPECT_EQ(interrupted["requested_trials"], 1000000000000u);
  std::uint64_t trials = interrupted["trials"];
  ASSERT_GT(trials, 0u);
  ASSERT_LT(trials, 1000000000000u);
  // The last word is the command that gives these figures.
  const std::string told = dir.read("stderr.txt");
  const std::string command = "dicelab simulate 3d6e2 --trials " +
                              std::to_string(trials) +
                              " --seed 9 --at-least 12";
  EXPECT_EQ(told, "dicelab: interrupted; these figures are those of: " +
                      command + "\n");

  // The trials covered are the first ones: the command told repeats them.
  std::vector<std::string> arguments;
  std::istringstream words(told.substr(told.find(": dicelab ") + 10));
  for (std::string word; words >> word;) arguments.push_back(word);
  arguments.insert(arguments.end(), {"--format", "json", "--data-dir", "."});
  TempDir again;
  ProcessResult repeat = runDicelab(again, arguments);
  EXPECT_EQ(repeat.exitStatus, 0);
  nlohmann::json complete = nlohmann::json::parse(repeat.output);
  for (const char* key : {"trials", "valid", "failed", "mean", "distribution", "chances"}) {
    EXPECT_EQ(complete[key], interrupted[key]) << key;
  }
  EXPECT_EQ(again.read("data.dat"), dir.read("data.dat"));
  EXPECT_EQ(again.read("stat.dat"), dir.read("stat.dat"));
}

// A sweep stopped by Ctrl+C reports the rows it finished: here the exact rows
// of no dice and of one (which forms no group), not the critical row of two
// dice it was simulating.
TEST(DicelabEndToEndTest, CtrlCEndsASweepAfterTheRowsDone) {
  TempDir dir;
  const std::vector<std::string> grid = {"sweep",   "--faces", "6",
                                         "--extra", "3",       "--seed",
                                         "9",       "--format", "json",
                                         "--dice"};
  std::vector<std::string> arguments = grid;
  arguments.insert(arguments.end(), {"0..2", "--trials", "1e12"});
  // 10^12 trials of a row: the wait is told before it starts. Judging the
  // rows may take longer than a fixed delay on a slow build, so the press
  // waits for that line.
  const std::string toldStart = "dicelab: sweeping 3 settings, about ";
  ProcessResult run = runDicelab(dir, arguments, [&](pid_t pid) {
    for (int i = 0; i < 6000 && dir.read("stderr.txt").find(toldStart) == std::string::npos;
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pressCtrlCSoon(pid);
  });
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 130);
  std::string told = dir.read("stderr.txt");
  EXPECT_TRUE(told.starts_with(toldStart)) << told;
  EXPECT_TRUE(told.ends_with(" s\n")) << told;
  nlohmann::json table = nlohmann::json::parse(run.output);
  EXPECT_EQ(table["interrupted"], true);
  std::vector<std::string> exactRows = grid;
  exactRows.push_back("0..1");
  ProcessResult whole = runDicelab(dir, exactRows);
  ASSERT_EQ(whole.exitStatus, 0);
  EXPECT_EQ(table["rows"], nlohmann::json::parse(whole.output)["rows"]);
}

// find stopped by Ctrl+C ranks the settings it finished, as sweep keeps its
// rows: the exact ones of no dice and of one, not the critical 2d6e3.
TEST(DicelabEndToEndTest, CtrlCEndsAFindAfterTheSettingsDone) {
  TempDir dir;
  const std::vector<std::string> grid = {"find", "--faces", "6", "--extra", "3",
                                         "--mean", "3", "--seed", "9",
                                         "--format", "json", "--dice"};
  std::vector<std::string> arguments = grid;
  arguments.insert(arguments.end(), {"0..2", "--trials", "1e12"});
  const std::string toldStart = "dicelab: searching 3 settings, about ";
  ProcessResult run = runDicelab(dir, arguments, [&](pid_t pid) {
    for (int i = 0; i < 6000 && dir.read("stderr.txt").find(toldStart) == std::string::npos;
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pressCtrlCSoon(pid);
  });
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 130);
  std::string told = dir.read("stderr.txt");
  EXPECT_TRUE(told.starts_with(toldStart)) << told;
  EXPECT_TRUE(told.ends_with(" s\n")) << told;
  const nlohmann::json ranked = nlohmann::json::parse(run.output);
  ASSERT_EQ(ranked.size(), 2u);
  std::vector<std::string> exactRows = grid;
  exactRows.push_back("0..1");
  ProcessResult whole = runDicelab(dir, exactRows);
  ASSERT_EQ(whole.exitStatus, 0);
  EXPECT_EQ(dir.read("stderr.txt"), "");  // no wait to tell
  EXPECT_EQ(ranked, nlohmann::json::parse(whole.output));
}

TEST(DicelabEndToEndTest, TextReportAndFailedOutputs) {
  TempDir dir;
  ProcessResult text = runDicelab(dir, {"simulate", "2d6", "-t", "1000", "-s", "3"});
  EXPECT_EQ(text.exitStatus, 0);
  EXPECT_TRUE(text.output.starts_with("setting          2d6: no extra dice"));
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

// The largest pools once needed gigabytes for sums that overflowed anyway;
// their cheap figures now come in little memory, under the same limit that
// leaves room for an ordinary run's threads (each with an arena of the
// allocator).
TEST(DicelabEndToEndTest, TheLargestPoolsNeedLittleMemory) {
  if (!kMemoryLimitsWork) GTEST_SKIP() << "address space limits";
  constexpr std::size_t kLimit = 256 << 20;
  const std::vector<std::string> runs[] = {
      {"exact", "10000d100", "--extra", "1"},
      {"plot", "10000d100", "--extra", "1", "-o", "chart.svg"},
      {"sweep", "--faces", "100", "--dice", "10000", "--extra", "1", "-t", "10", "-s", "1"},
      {"find", "--faces", "100", "--dice", "10000", "--extra", "1", "-t", "10", "-s", "1",
       "--mean", "5"},
  };
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(arguments[0]);
    TempDir dir;
    ProcessOptions options;
    options.arguments = arguments;
    options.workDir = dir.path();
    options.stderrFile = dir.file("stderr.txt");
    options.addressSpaceLimit = kLimit;
    ProcessResult run = runProgram(DICELAB_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    // plot refuses a law that would take too long (2); the others report.
    EXPECT_EQ(run.exitStatus, arguments[0] == "plot" ? 2 : 0) << dir.read("stderr.txt");
    EXPECT_EQ(dir.read("stderr.txt").find("out of memory"), std::string::npos);
  }
}

// An earlier run of 4d6 with one extra die, 3 trials, in code page 932.
const std::string kEarlierStat =
    "4D6/\x92\xc7\x89\xc1:1/\x8f\x43\x90\xb3:0\r\n3.000000\r\n9.333333\r\n"
    "14.000000\r\n4.000000\r\n";
const std::string kEarlierData = "4.000000\r\n10.000000\r\n14.000000\r\n";

void writeEarlierRun(const TempDir& dir) {
  dir.write("stat.dat", kEarlierStat);
  dir.write("data.dat", kEarlierData);
}

void expectEarlierRun(const TempDir& dir) {
  EXPECT_EQ(dir.read("stat.dat"), kEarlierStat);
  EXPECT_EQ(dir.read("data.dat"), kEarlierData);
}

// Calls `found` until it is true, for at most a minute: what a running
// program is seen doing, never how fast.
bool waitFor(const std::function<bool()>& found) {
  for (int i = 0; i < 6000; ++i) {
    if (found()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The temporary file of `pid`'s new data.dat, once it holds some records.
bool newDataGrows(const TempDir& dir, pid_t pid) {
  std::error_code error;
  return std::filesystem::file_size(
             dir.file("data.dat." + std::to_string(pid) + ".new"), error) >
             100 &&
         !error;
}

const std::vector<std::string> kLongRun = {
    "simulate", "3d6", "--trials", "1e12", "--seed", "5", "--law", "engine",
    "--data-dir", "."};

TEST(DicelabEndToEndTest, DataDirWaitsForNoOtherRunAndTouchesNothingWhenHeld) {
  for (const char* locked : {"data.dat", "stat.dat"}) {
    // dicetrial holds its lock exclusive while it runs; dicefreq holds one
    // shared while it reads.
    for (int kind : {LOCK_EX, LOCK_SH}) {
      SCOPED_TRACE(std::string(locked) + (kind == LOCK_EX ? " exclusive" : " shared"));
      TempDir dir;
      writeEarlierRun(dir);
      int held = open(dir.file(locked).c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(held, 0);
      ASSERT_EQ(flock(held, kind), 0);
      ProcessResult run =
          runDicelab(dir, {"simulate", "2d6", "-t", "100", "--data-dir", "."});
      close(held);
      EXPECT_EQ(run.exitStatus, 5);
      EXPECT_EQ(run.output, "");
      EXPECT_EQ(dir.read("stderr.txt"),
                "dicelab: another program holds ./data.dat: a run writing "
                "there (dicetrial or dicelab simulate --data-dir) or dicefreq "
                "reading there; nothing was written\n");
      expectEarlierRun(dir);
    }
  }
}

TEST(DicelabEndToEndTest, ADicetrialStartedDuringADataDirRunIsRefused) {
  TempDir dir;
  writeEarlierRun(dir);
  ProcessResult dicetrial;
  ProcessResult run = runDicelab(dir, kLongRun, [&](pid_t pid) {
    ASSERT_TRUE(waitFor([&] { return newDataGrows(dir, pid); }));
    ProcessOptions options;
    options.input = "6 4 1 2 0 5\n";
    options.workDir = dir.path();
    dicetrial = runProgram(DICETRIAL_PATH, options);
    expectEarlierRun(dir);
    kill(pid, SIGINT);
  });
  EXPECT_EQ(dicetrial.exitStatus, 5);
  EXPECT_EQ(run.exitStatus, 130);
  // The first trials, the report's, replace the earlier run: check reads
  // them as one whole run (whether they agree with the law is chance).
  EXPECT_NE(dir.read("stat.dat"), kEarlierStat);
  EXPECT_LE(runDicelab(dir, {"check", "."}).exitStatus, 1)
      << dir.read("stderr.txt");
}

// /proc/locks shows a shared flock held by `pid`.
bool holdsSharedLock(pid_t pid) {
  std::ifstream locks("/proc/locks");
  const std::string owner = " " + std::to_string(pid) + " ";
  for (std::string line; std::getline(locks, line);) {
    if (line.find("FLOCK") != std::string::npos &&
        line.find("READ") != std::string::npos &&
        line.find(owner) != std::string::npos) {
      return true;
    }
  }
  return false;
}

TEST(DicelabEndToEndTest, ADicefreqAtItsQuestionKeepsTheFolderFromDataDir) {
  TempDir dir;
  writeEarlierRun(dir);
  ProcessResult dicelab;
  ProcessOptions dicefreq;
  dicefreq.workDir = dir.path();
  dicefreq.input = "3\n";  // given only once whileRunning has returned
  dicefreq.whileRunning = [&](pid_t pid) {
    ASSERT_TRUE(waitFor([&] { return holdsSharedLock(pid); }));
    dicelab = runDicelab(dir, {"simulate", "2d6", "-t", "100", "--data-dir", "."});
  };
  ProcessResult analysis = runProgram(DICEFREQ_PATH, dicefreq);
  EXPECT_EQ(dicelab.exitStatus, 5);
  EXPECT_EQ(analysis.exitStatus, 0);
  expectEarlierRun(dir);
  EXPECT_EQ(dir.read("s_data.dat"),
            "5.000000,1.000000\r\n11.000000,1.000000\r\n14.000000,1.000000\r\n");
}

TEST(DicelabEndToEndTest, ARunKilledOrFailingLeavesTheEarlierRunWhole) {
  TempDir killed;
  writeEarlierRun(killed);
  ProcessResult run = runDicelab(killed, kLongRun, [&](pid_t pid) {
    ASSERT_TRUE(waitFor([&] { return newDataGrows(killed, pid); }));
    kill(pid, SIGKILL);
  });
  EXPECT_EQ(run.signal, SIGKILL);
  expectEarlierRun(killed);

  TempDir full;
  writeEarlierRun(full);
  ProcessOptions options;
  options.arguments = {"simulate", "2d6", "-t", "10000", "--data-dir", "."};
  options.workDir = full.path();
  options.stderrFile = full.file("stderr.txt");
  options.fileSizeLimit = 4096;
  ProcessResult failed = runProgram(DICELAB_PATH, options);
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_EQ(full.read("stderr.txt"),
            "dicelab: could not write ./data.dat; the folder keeps its earlier "
            "files\n");
  expectEarlierRun(full);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(full.path()),
                          std::filesystem::directory_iterator()),
            3);  // stat.dat, data.dat, stderr.txt: no temporary file left
}

TEST(DicelabEndToEndTest, LinksPlantedAtTheFilesAreReplacedNotWrittenThrough) {
  TempDir dir;
  dir.write("victim", "keep\n");
  std::filesystem::create_directory(dir.file("run"));
  std::filesystem::create_symlink("../victim", dir.file("run/data.dat"));
  std::filesystem::create_symlink("../ghost", dir.file("run/stat.dat"));
  ProcessResult run =
      runDicelab(dir, {"simulate", "2d6", "-t", "100", "-s", "1", "--law",
                       "engine", "--data-dir", "run"});
  EXPECT_EQ(run.exitStatus, 0) << dir.read("stderr.txt");
  EXPECT_EQ(dir.read("victim"), "keep\n");
  EXPECT_FALSE(dir.exists("ghost"));
  for (const char* name : {"run/data.dat", "run/stat.dat"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::symlink_status(dir.file(name))))
        << name;
  }
  EXPECT_EQ(runDicelab(dir, {"check", "run"}).exitStatus, 0);
}

// Folders that plot took and check refused, or the other way round: both
// refuse them now, in the same words.
TEST(DicelabEndToEndTest, PlotAndCheckJudgeAFolderAlike) {
  struct Row {
    std::string stat;
    std::string data;
    std::string message;
  };
  const Row rows[] = {
      {kEarlierStat, kEarlierData + "9.000000\r\n",
       "run/data.dat holds more results than the 3 stat.dat counts: the files "
       "are not from one finished run"},
      {kEarlierStat, "4.000000\r\n11.000000\r\n14.000000\r\n",
       "the mean of run/data.dat, 9.666666666666666, is not the mean in "
       "stat.dat, 9.333333: the files are not from one run"},
      {kEarlierStat, "3.000000\r\n10.000000\r\n15.000000\r\n",
       "run/data.dat is damaged: record 1, 3, is not a whole number between "
       "the minimum and the maximum of stat.dat"},
      {"4D6/\x92\xc7\x89\xc1:1/\x8f\x43\x90\xb3:0\r\n3.000000\r\n9.333333\r\n"
       "4.000000\r\n14.000000\r\n",
       kEarlierData,
       "run/stat.dat is damaged: its maximum, 4, is below its minimum, 14"},
  };
  for (const Row& row : rows) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("run"));
    dir.write("run/stat.dat", row.stat);
    dir.write("run/data.dat", row.data);
    for (std::vector<std::string> arguments :
         {std::vector<std::string>{"check", "run"},
          std::vector<std::string>{"plot", "run", "-o", "chart.svg"}}) {
      ProcessResult run = runDicelab(dir, arguments);
      EXPECT_EQ(run.exitStatus, 2) << arguments[0];
      EXPECT_EQ(dir.read("stderr.txt"), "dicelab: " + row.message + "\n")
          << arguments[0];
    }
  }
}

// Thirty threads' stacks alone take more than the limit: those that cannot
// start leave their blocks to the others, and the figures stay those of one
// thread.
TEST(DicelabEndToEndTest, ThreadsThatCannotStartMeanFewerThreads) {
  if (!kMemoryLimitsWork) GTEST_SKIP() << "address space limits";
  const std::vector<std::string> run = {"simulate", "3d6", "--extra", "2",
                                        "-t", "1e5", "-s", "5", "-f", "json"};
  auto report = [&](const std::string& threads, std::size_t limit) {
    TempDir dir;
    ProcessOptions options;
    options.arguments = run;
    options.arguments.insert(options.arguments.end(), {"--threads", threads});
    options.workDir = dir.path();
    options.stderrFile = dir.file("stderr.txt");
    options.addressSpaceLimit = limit;
    ProcessResult result = runProgram(DICELAB_PATH, options);
    EXPECT_EQ(result.exitStatus, 0) << dir.read("stderr.txt");
    EXPECT_EQ(dir.read("stderr.txt"), "");
    return nlohmann::json::parse(result.output);
  };
  nlohmann::json one = report("1", 0);
  nlohmann::json limited = report("30", 128 << 20);
  EXPECT_GE(limited["threads"], 1);
  EXPECT_LT(limited["threads"], 30);
  for (nlohmann::json* json : {&one, &limited}) {
    for (const char* key : {"threads", "elapsed_seconds", "trials_per_second"}) {
      json->erase(key);
    }
  }
  EXPECT_EQ(limited, one);
}

// The signals that ask a program to end stop a run as Ctrl+C does: the
// progress line is erased from the terminal, the report covers the trials
// played, and the status is the signal's.
TEST(DicelabEndToEndTest, EndingSignalsStopARunAsCtrlCDoes) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(signal));
    UserTerminal terminal;
    TempDir dir;
    ProcessOptions options;
    options.arguments = {"simulate", "3d6",  "--extra",  "2",     "--trials",
                         "1e12",     "--seed", "9",      "--format", "json"};
    options.workDir = dir.path();
    options.terminalPath = terminal.path();
    options.stderrFile = terminal.path();
    std::string shown;
    options.whileRunning = [&](pid_t pid) {
      // The line shows after half a second of the run.
      EXPECT_TRUE(UserTerminal::awaitUntil([&] {
        shown += terminal.readShown();
        return shown.find("trials") != std::string::npos;
      }));
      kill(pid, signal);
    };
    ProcessResult run = runProgram(DICELAB_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 128 + signal);
    shown += terminal.readShown();
    ASSERT_GE(shown.size(), 4u);
    nlohmann::json report = nlohmann::json::parse(run.output);
    EXPECT_EQ(report["interrupted"], true);
    EXPECT_GT(report["trials"], 0u);
    EXPECT_LT(report["trials"], 1000000000000u);
    // On the terminal, the line is erased and only the command that repeats
    // the trials played follows (the terminal ends a line with CR LF).
    const std::size_t erased = shown.rfind("\r\x1b[K");
    ASSERT_NE(erased, std::string::npos) << shown;
    const std::string told = shown.substr(erased + 4);
    const std::string before =
        "dicelab: interrupted; these figures are those of: dicelab simulate "
        "3d6e2 --trials ";
    const std::string after = " --seed 9\r\n";
    ASSERT_TRUE(told.starts_with(before) && told.ends_with(after)) << shown;
    const std::string trials = told.substr(
        before.size(), told.size() - before.size() - after.size());
    EXPECT_EQ(trials, report["trials"].dump()) << shown;
  }
}

// The text report without its time, the JSON report without what time and
// the threads change.
std::string timeless(const std::string& report) {
  if (report.rfind("{", 0) == 0) {
    nlohmann::json json = nlohmann::json::parse(report);
    for (const char* key : {"threads", "elapsed_seconds", "trials_per_second"})
      json.erase(key);
    return json.dump();
  }
  std::string kept;
  std::size_t start = 0;
  while (start < report.size()) {
    std::size_t end = report.find('\n', start);
    std::string line = report.substr(start, end - start);
    if (line.rfind("elapsed", 0) != 0) kept += line + "\n";
    start = end + 1;
  }
  return kept;
}

TEST(DicelabEndToEndTest, SharesPlayedByGnuParallelMergeIntoTheWholeRun) {
  TempDir dir;
  const std::vector<std::string> run = {"simulate", "4d6",     "--extra",
                                        "1",        "--trials", "60000",
                                        "--seed",   "20261214"};
  ProcessOptions options;
  options.workDir = dir.path();
  options.stderrFile = dir.file("parallel-stderr.txt");
  // parallel is a script, which the runner cannot start from its open file:
  // a shell starts it. --will-cite: parallel never asks; its command line
  // goes through a shell, which takes the quoted '>'.
  options.arguments = {"-c",          "exec \"$0\" \"$@\"", PARALLEL_PATH,
                       "--will-cite", "--halt",           "now,fail=1",
                       DICELAB_PATH};
  options.arguments.insert(options.arguments.end(), run.begin(), run.end());
  for (const char* argument :
       {"--shard", "{}/4", "--format", "state", ">", "part-{}", ":::", "1",
        "2", "3", "4"}) {
    options.arguments.push_back(argument);
  }
  ProcessResult played = runProgram("/bin/sh", options);
  ASSERT_EQ(played.exitStatus, 0) << dir.read("parallel-stderr.txt");
  for (const char* format : {"text", "json"}) {
    std::vector<std::string> whole = run;
    whole.insert(whole.end(), {"--format", format});
    ProcessResult single = runDicelab(dir, whole);
    ProcessResult merged =
        runDicelab(dir, {"merge", "part-4", "part-2", "part-3", "part-1",
                         "--format", format});
    ASSERT_EQ(merged.exitStatus, 0) << dir.read("stderr.txt");
    EXPECT_EQ(timeless(merged.output), timeless(single.output)) << format;
    // The trials, grouped for a person in the text.
    EXPECT_NE(merged.output.find(format == std::string("text") ? "60,000" : "60000"),
              std::string::npos);
  }
}

}  // namespace
