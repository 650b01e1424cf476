// Both built programs against input no user should give them: answers of
// junk, files that are cut short, missing or out of reach, and output that
// goes nowhere. Whatever they get, they must end by themselves (no signal but
// a broken pipe, no hang), say what went wrong, end with the status owed,
// and leave every earlier result file as it was unless the run was meant to
// replace it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <iconv.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "common/number_text.h"
#include "common/testing/text_search.h"
#include "tests/process_runner.h"
#include "tests/user_terminal.h"

namespace {

using common::countOf;
using common::crlfLines;
using common::formatFixed;

// The programs write code page 932; the texts here are written as UTF-8.
std::string cp932(std::string_view utf8) {
  iconv_t converter = iconv_open("CP932", "UTF-8");
  if (converter == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "no CP932 converter";
    return std::string(utf8);
  }
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* next = out.data();
  std::size_t outLeft = out.size();
  if (iconv(converter, &in, &inLeft, &next, &outLeft) ==
      static_cast<size_t>(-1)) {
    ADD_FAILURE() << "not convertible: " << utf8;
  }
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

// The complete lines of a file with CR LF line ends.
std::vector<std::string> linesOf(const std::string& file) {
  bool complete;
  std::vector<std::string> lines = crlfLines(file, &complete);
  EXPECT_TRUE(complete) << "a line is cut short";
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines, std::size_t count,
                      const std::string& end = "\r\n") {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += lines[i] + end;
  return text;
}

// stat.dat holds the count, mean and extremes of exactly the results of
// data.dat; the mean is compared as the 6-decimal text it is stored as.
// Returns the number of results.
int expectFilesAgree(const std::string& data, const std::string& stat) {
  std::vector<std::string> records = linesOf(data);
  std::vector<std::string> summary = linesOf(stat);
  EXPECT_EQ(summary.size(), 5u);
  if (summary.size() != 5) return -1;
  double sum = 0;
  double maximum = 0;
  double minimum = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    double result = std::strtod(records[i].c_str(), nullptr);
    EXPECT_EQ(formatFixed(result), records[i]);
    sum += result;
    if (i == 0 || result > maximum) maximum = result;
    if (i == 0 || result < minimum) minimum = result;
  }
  double count = static_cast<double>(records.size());
  EXPECT_EQ(summary[1], formatFixed(count));
  EXPECT_EQ(summary[2],
            records.empty() ? "-1.#IND00" : formatFixed(sum / count));
  EXPECT_EQ(summary[3], formatFixed(maximum));
  EXPECT_EQ(summary[4], formatFixed(minimum));
  return static_cast<int>(records.size());
}

// The lines of a run's trials: results and errors alike.
int trialLinesOf(const std::string& output) {
  return countOf(output, "No.") - countOf(output, "Group No.");
}

// An earlier dicetrial run: 4 dice of 6 faces, three results. What
// dicefreq makes of it with class width 3 is kTable.
const std::string kStat =
    "4D6/" + cp932("追加") + ":1/" + cp932("修正") +
    ":0\r\n3.000000\r\n9.333333\r\n14.000000\r\n4.000000\r\n";
const std::string kData = "4.000000\r\n10.000000\r\n14.000000\r\n";
const std::string kTable =
    "5.000000,1.000000\r\n11.000000,1.000000\r\n14.000000,1.000000\r\n";
// An earlier dicefreq run's table, to be kept by every run that fails.
const std::string kOldTable = "1.000000,1.000000\r\n";

const std::string kTrialAnswers = "6 4 1 2 0 5\n";
const std::string kWidthAnswer = "3\n";

// How the files of the earlier runs lie when the program starts.
enum class Lay {
  kAsLeft,      // data.dat, stat.dat and s_data.dat as above
  kNone,        // no file at all
  kDataDir,     // data.dat is a directory
  kStatDir,     // stat.dat is a directory
  kDataLocked,  // data.dat has no permissions (the run is unprivileged)
  kStatLocked,  // stat.dat has no permissions (the run is unprivileged)
  kReadOnly,    // data.dat and stat.dat in a read-only folder, no s_data.dat
  kDataFull,    // data.dat leads to a full device
  kTableFull,   // s_data.dat leads to a full device
  kDataFifo,    // data.dat is a named pipe with nobody at the other end
  kTableFifo,   // s_data.dat is a named pipe with nobody at the other end
};

struct Case {
  const char* name;
  const char* program;
  std::string input;
  int status;
  // Owed on standard output, UTF-8; empty when nothing can be seen.
  std::string message;
  // The files the run must write afresh; every other file stays as it was.
  std::vector<std::string> replaced;
  Lay lay = Lay::kAsLeft;
  std::string stat = kStat;
  std::string data = kData;
  std::string stdoutFile = "";
  bool stdinClosed = false;
  bool stdoutClosed = false;
  std::size_t memoryLimit = 0;  // the program's address space, when set
};

// dicetrial's status when a result file could not be created or written.
constexpr int kNotSaved = 3;

const std::string kAllFiles[] = {"data.dat", "stat.dat", "s_data.dat"};

bool unprivileged(Lay lay) {
  return lay == Lay::kDataLocked || lay == Lay::kStatLocked ||
         lay == Lay::kReadOnly;
}

// Replaces the file `name` by what `make` makes at its path.
template <typename Make>
bool replaceFile(const TempDir& dir, const std::string& name, Make make) {
  std::string path = dir.file(name);
  bool done = unlink(path.c_str()) == 0 && make(path.c_str()) == 0;
  EXPECT_TRUE(done) << "cannot lay " << name;
  return done;
}

// Returns false, with a failure, when the files cannot be laid.
bool layFiles(const TempDir& dir, const Case& c) {
  if (c.lay == Lay::kNone) return true;
  dir.write("stat.dat", c.stat);
  dir.write("data.dat", c.data);
  if (c.lay != Lay::kReadOnly) dir.write("s_data.dat", kOldTable);
  auto directory = [](const char* path) { return mkdir(path, 0777); };
  auto fullDevice = [](const char* path) { return symlink("/dev/full", path); };
  auto namedPipe = [](const char* path) { return mkfifo(path, 0666); };
  switch (c.lay) {
    case Lay::kDataDir:
      return replaceFile(dir, "data.dat", directory);
    case Lay::kStatDir:
      return replaceFile(dir, "stat.dat", directory);
    case Lay::kDataFull:
      return replaceFile(dir, "data.dat", fullDevice);
    case Lay::kTableFull:
      return replaceFile(dir, "s_data.dat", fullDevice);
    case Lay::kDataFifo:
      return replaceFile(dir, "data.dat", namedPipe);
    case Lay::kTableFifo:
      return replaceFile(dir, "s_data.dat", namedPipe);
    default:
      break;
  }
  if (!unprivileged(c.lay)) return true;
  // The unprivileged run must reach the folder and all but the locked file.
  bool readOnly = c.lay == Lay::kReadOnly;
  for (const std::string& name : kAllFiles) {
    chmod(dir.file(name).c_str(), readOnly ? 0444 : 0666);
  }
  if (c.lay == Lay::kDataLocked) chmod(dir.file("data.dat").c_str(), 0);
  if (c.lay == Lay::kStatLocked) chmod(dir.file("stat.dat").c_str(), 0);
  return chmod(dir.path().c_str(), readOnly ? 0555 : 0777) == 0;
}

// What a file held before the run, or nothing if it was no regular file.
std::map<std::string, std::string> snapshot(const TempDir& dir) {
  std::map<std::string, std::string> files;
  for (const std::string& name : kAllFiles) {
    struct stat info;
    if (stat(dir.file(name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      // Read as the test, which may read what the program may not.
      chmod(dir.file(name).c_str(), info.st_mode | S_IRUSR);
      files[name] = dir.read(name);
      chmod(dir.file(name).c_str(), info.st_mode);
    }
  }
  return files;
}

// The sanitizers reserve far more address space than any limit here allows.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMemoryLimitsWork = false;
#else
constexpr bool kMemoryLimitsWork = true;
#endif

void runCase(const Case& c) {
  SCOPED_TRACE(c.name);
  if (c.memoryLimit > 0 && !kMemoryLimitsWork) return;
  TempDir dir;
  if (!layFiles(dir, c)) return;
  std::map<std::string, std::string> before = snapshot(dir);

  ProcessOptions options;
  options.input = c.input;
  options.workDir = dir.path();
  options.stdoutFile = c.stdoutFile;
  options.unprivileged = unprivileged(c.lay);
  options.stdinClosed = c.stdinClosed;
  options.stdoutClosed = c.stdoutClosed;
  options.addressSpaceLimit = c.memoryLimit;
  options.timeoutSeconds = 30;
  TempDir errorDir;
  chmod(errorDir.path().c_str(), 0777);  // for an unprivileged run
  options.stderrFile = errorDir.file("stderr");
  ProcessResult run = runProgram(c.program, options);
  chmod(dir.path().c_str(), 0700);

  if (run.timedOut) {
    ADD_FAILURE() << "the run did not end";
    return;
  }
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, c.status);
  if (!c.message.empty()) {
    EXPECT_NE(run.output.find(cp932(c.message)), std::string::npos)
        << "missing: " << c.message;
  }
  // A warning about a result file also reaches scripts that watch standard
  // error alone.
  if (c.program == std::string(DICETRIAL_PATH) && c.status == kNotSaved) {
    EXPECT_NE(errorDir.read("stderr").find(cp932(c.message)), std::string::npos)
        << "not on standard error: " << c.message;
  }
  std::map<std::string, std::string> after = snapshot(dir);
  for (const std::string& name : kAllFiles) {
    if (std::count(c.replaced.begin(), c.replaced.end(), name) > 0) {
      EXPECT_EQ(after.count(name), 1u) << name << " was not written";
    } else {
      EXPECT_EQ(after.count(name), before.count(name)) << name;
      EXPECT_EQ(after[name], before[name]) << name << " changed";
    }
  }
  auto replaces = [&](const char* name) {
    return std::count(c.replaced.begin(), c.replaced.end(), name) > 0;
  };
  if (replaces("data.dat") && replaces("stat.dat")) {
    expectFilesAgree(after["data.dat"], after["stat.dat"]);
  }
  if (replaces("s_data.dat")) {
    EXPECT_EQ(after["s_data.dat"], kTable);
  }
}

// Tokens separated by `separator`, each followed by it.
std::string answers(const std::vector<std::string>& tokens,
                    std::string_view separator = "\n") {
  std::string text;
  for (const std::string& token : tokens)
    text += token + std::string(separator);
  return text;
}

const std::string kTenMegabytesOfZeros(10 << 20, '0');

// Far below what a token of kHugeToken bytes would take if it were kept.
constexpr std::size_t kSmallMemory = 16 << 20;
constexpr std::size_t kHugeToken = 32 << 20;

// A settings line that would clear the screen, set the clipboard (OSC 52)
// and ring the bell if it reached a terminal as it is.
const std::string kEscapingSettings =
    "4D6/\x1b]52;c;SGk=\x07\x1b[2J/追加:1/修正:0";
const std::string kEscapingStat =
    cp932(kEscapingSettings) + kStat.substr(kStat.find("\r\n"));

// The texts owed, as UTF-8.
const char kInputEnded[] =
    "入力が途中で終わりました。data.dat と stat.dat は変更していません。";
const char kTrialDone[] = "[ Press Any Key to EXIT. ]";
const char kFacesCorrected[] = "ダイス種類が不正です。２面体に修正します。";
const char kNoDataFile[] = "警告：data.dat を作成できません。";
const char kNoStatFile[] = "警告：stat.dat を作成できません。";
const char kDataNotWritten[] = "警告：data.dat への書き込みに失敗しました。";
const char kStatNotWritten[] = "警告：stat.dat への書き込みに失敗しました。";
const char kFreqDone[] = "処理が完了しました。";
const char kNoWidth[] = "階級の幅が入力されませんでした。強制終了します。";
const char kDamaged[] = "ファイルに異常が見付かりました。強制終了します。";
const char kShortage[] =
    "データファイルが異常です。（データの個数が足りません。)";
const char kDataMissing[] = "ファイルがありません！！（データファイル）";
const char kStatMissing[] = "ファイルがありません！！（設定ファイル）";
const char kOutOfMemory[] = "メモリが足りません。強制終了します。";
const char kTableNotWritten[] = "ファイルに書き込めません！！（s_data.dat）";
const char kOutside[] =
    "データファイルが異常です。（範囲外のデータがあります。）";

// clang-format off
std::vector<Case> dicetrialCases() {
  const std::vector<std::string> both = {"data.dat", "stat.dat"};
  const char* const trial = DICETRIAL_PATH;
  return {
      {"junk answers", trial,
       "\x01\x02\xff\xfe \x80" "abc \x1b[A\t\x7f 9 3\n", 0, kFacesCorrected, both},
      {"NUL bytes end an answer", trial,
       std::string("6\0" "99 4\0\0 1 2\0x 0 5\n", 19), 0, kTrialDone, both},
      {"an answer of 10 MB", trial,
       kTenMegabytesOfZeros + "6 4 1 2 0 5\n", 0, kTrialDone, both},
      {"an answer of 10 MB of junk", trial,
       "6 4 1 2 0 " + std::string(10 << 20, '\xA5') + "\n", 0, kTrialDone, both},
      {"0x1A in the middle of a line", trial, "6 4\x1a 1 2 0 5\n", 1, kInputEnded, {}},
      {"CR-only line ends", trial,
       answers({"6", "4", "1", "2", "0", "5"}, "\r"), 0, kTrialDone, both},
      {"an answer of 32 MB in 16 MB of memory", trial,
       std::string(kHugeToken, '0') + kTrialAnswers, 0, kTrialDone, both,
       Lay::kAsLeft, kStat, kData, "", false, false, kSmallMemory},
      {"data.dat is a directory", trial, kTrialAnswers, kNotSaved, kNoDataFile,
       {"stat.dat"}, Lay::kDataDir},
      {"stat.dat is a directory", trial, kTrialAnswers, kNotSaved, kNoStatFile,
       {"data.dat"}, Lay::kStatDir},
      {"data.dat unwritable", trial, kTrialAnswers, kNotSaved, kNoDataFile,
       {"stat.dat"}, Lay::kDataLocked},
      {"stat.dat unwritable", trial, kTrialAnswers, kNotSaved, kNoStatFile,
       {"data.dat"}, Lay::kStatLocked},
      {"a read-only folder", trial, kTrialAnswers, kNotSaved, kNoStatFile,
       {}, Lay::kReadOnly},
      {"data.dat on a full device", trial, kTrialAnswers, kNotSaved, kDataNotWritten,
       {"stat.dat"}, Lay::kDataFull},
      {"data.dat a named pipe", trial, kTrialAnswers, kNotSaved, kNoDataFile,
       {"stat.dat"}, Lay::kDataFifo},
      {"standard output is a full device", trial, kTrialAnswers, 0, "",
       both, Lay::kAsLeft, kStat, kData, "/dev/full"},
  };
}

std::vector<Case> dicefreqCases() {
  const std::vector<std::string> table = {"s_data.dat"};
  const char* const freq = DICEFREQ_PATH;
  const std::string crOnlyStat = joinLines(linesOf(kStat), 5, "\r");
  const std::string crOnlyData = joinLines(linesOf(kData), 3, "\r");
  const std::size_t mean = kStat.find("9.33");
  return {
      {"empty standard input", freq, "", 3, kNoWidth, {}},
      {"input ends after rejected widths", freq, "0 -4 abc\n", 3, kNoWidth, {}},
      {"junk and NUL answers", freq,
       std::string("\xff\x00\x01 \x00 \x81\x40 3\n", 11), 0, kFreqDone, table},
      {"an answer of 10 MB", freq, kTenMegabytesOfZeros + "3\n", 0, kFreqDone, table},
      {"0x1A in the middle of the answer line", freq, "0 \x1a" "3\n", 3, kNoWidth, {}},
      {"0x1A in the middle of data.dat", freq, kWidthAnswer, 1, kShortage, {},
       Lay::kAsLeft, kStat, "4.000000\r\n10.00\x1a" "0000\r\n14.000000\r\n"},
      {"0x1A in the middle of stat.dat", freq, kWidthAnswer, 255, kDamaged, {},
       Lay::kAsLeft, kStat.substr(0, mean) + "\x1a" + kStat.substr(mean)},
      {"CR-only line ends", freq, "0\r3\r", 0, kFreqDone, table,
       Lay::kAsLeft, crOnlyStat, crOnlyData},
      {"a width beyond 32 bits is asked again", freq, "5000000000 3\n", 0,
       kFreqDone, table},
      {"control characters in stat.dat, redirected", freq, kWidthAnswer, 0,
       "設定：" + kEscapingSettings + "\r\n", table, Lay::kAsLeft,
       kEscapingStat},
      // A token is kept in bounded memory; what is shown of it is cut.
      {"an answer of 32 MB in 16 MB of memory", freq,
       std::string(kHugeToken, '0') + kWidthAnswer, 0, kFreqDone, table,
       Lay::kAsLeft, kStat, kData, "", false, false, kSmallMemory},
      {"a settings line of 32 MB in 16 MB of memory", freq, kWidthAnswer, 0,
       "設定：4D6/" + std::string(251, 'x') + "…\r\n", table, Lay::kAsLeft,
       "4D6/" + std::string(kHugeToken, 'x') + kStat.substr(kStat.find("\r\n")),
       kData, "", false, false, kSmallMemory},
      {"stat.dat of 32 MB of NUL bytes in 16 MB of memory", freq, kWidthAnswer,
       255, kDamaged, {}, Lay::kAsLeft, std::string(kHugeToken, '\0'), kData,
       "", false, false, kSmallMemory},
      {"a number of 32 MB in data.dat in 16 MB of memory", freq, kWidthAnswer,
       0, kFreqDone, table, Lay::kAsLeft, kStat,
       "4." + std::string(kHugeToken, '0') + kData.substr(kData.find("\r\n")),
       "", false, false, kSmallMemory},
      // Three million classes, within the limit on their number.
      {"a class table beyond 16 MB of memory", freq, "1\n", 7, kOutOfMemory, {},
       Lay::kAsLeft,
       kStat.substr(0, kStat.find("14.000000")) + "3000000.000000\r\n0.000000\r\n",
       kData, "", false, false, kSmallMemory},
      {"no files", freq, kWidthAnswer, 2, kDataMissing, {}, Lay::kNone},
      {"data.dat is a directory", freq, kWidthAnswer, 2, kDataMissing, {}, Lay::kDataDir},
      {"stat.dat is a directory", freq, kWidthAnswer, 2, kStatMissing, {}, Lay::kStatDir},
      {"data.dat unreadable", freq, kWidthAnswer, 2, kDataMissing, {}, Lay::kDataLocked},
      {"stat.dat unreadable", freq, kWidthAnswer, 2, kStatMissing, {}, Lay::kStatLocked},
      {"a read-only folder", freq, kWidthAnswer, 6, kTableNotWritten, {}, Lay::kReadOnly},
      {"s_data.dat on a full device", freq, kWidthAnswer, 6, kTableNotWritten, {},
       Lay::kTableFull},
      {"data.dat a named pipe", freq, kWidthAnswer, 2, kDataMissing, {}, Lay::kDataFifo},
      {"s_data.dat a named pipe", freq, kWidthAnswer, 6, kTableNotWritten, {},
       Lay::kTableFifo},
      {"a result outside the extremes", freq, kWidthAnswer, 5, kOutside, {},
       Lay::kAsLeft, kStat, "4.000000\r\n10.000000\r\n90.000000\r\n"},
      {"a result far below the minimum", freq, kWidthAnswer, 5, kOutside, {},
       Lay::kAsLeft, kStat, "4.000000\r\n-1e300\r\n14.000000\r\n"},
      {"standard output is a full device", freq, kWidthAnswer, 0, "", table,
       Lay::kAsLeft, kStat, kData, "/dev/full"},
  };
}
// clang-format on

TEST(HostileInputTest, Dicetrial) {
  for (const Case& c : dicetrialCases()) runCase(c);
}

TEST(HostileInputTest, Dicefreq) {
  for (const Case& c : dicefreqCases()) runCase(c);
}

TEST(HostileInputTest, DicetrialInputEndingAtEveryPrompt) {
  // With 7 dice of 6 faces the correction-rule question is not asked.
  for (std::vector<std::string> all :
       {std::vector<std::string>{"6", "4", "1", "2", "0", "5"},
        std::vector<std::string>{"6", "7", "0", "2", "5"}}) {
    for (std::size_t given = 0; given < all.size(); ++given) {
      std::vector<std::string> tokens(all.begin(), all.begin() + given);
      std::string name = "after " + std::to_string(given) + " of " +
                         std::to_string(all.size()) + " answers";
      runCase(
          {name.c_str(), DICETRIAL_PATH, answers(tokens), 1, kInputEnded, {}});
    }
  }
}

TEST(HostileInputTest, DicefreqFilesCutAtEveryLine) {
  std::vector<std::string> stat = linesOf(kStat);
  for (std::size_t kept = 0; kept < stat.size(); ++kept) {
    std::string name = "stat.dat of " + std::to_string(kept) + " lines";
    runCase({name.c_str(),
             DICEFREQ_PATH,
             kWidthAnswer,
             255,
             kDamaged,
             {},
             Lay::kAsLeft,
             joinLines(stat, kept)});
  }
  std::vector<std::string> data = linesOf(kData);
  for (std::size_t kept = 0; kept < data.size(); ++kept) {
    std::string name = "data.dat of " + std::to_string(kept) + " lines";
    runCase({name.c_str(),
             DICEFREQ_PATH,
             kWidthAnswer,
             1,
             kShortage,
             {},
             Lay::kAsLeft,
             kStat,
             joinLines(data, kept)});
  }
}

// A program started without standard input or output must not take a file
// it opens for either.
TEST(HostileInputTest, ClosedStandardStreams) {
  auto withoutInput = [](Case c) {
    c.stdinClosed = true;
    return c;
  };
  auto withoutOutput = [](Case c) {
    c.stdoutClosed = true;
    return c;
  };
  // clang-format off
  runCase(withoutInput({"dicetrial without standard input", DICETRIAL_PATH,
                        kTrialAnswers, 1, kInputEnded, {}}));
  runCase(withoutInput({"dicefreq without standard input", DICEFREQ_PATH,
                        kWidthAnswer, 3, kNoWidth, {}}));
  runCase(withoutOutput({"dicetrial without standard output", DICETRIAL_PATH,
                         kTrialAnswers, 0, "", {"data.dat", "stat.dat"}}));
  runCase(withoutOutput({"dicefreq without standard output", DICEFREQ_PATH,
                         kWidthAnswer, 0, "", {"s_data.dat"}}));
  // clang-format on
}

// The answer to --help or --version is output like any other: one that a
// full disk or a closed standard output does not take ends as a failed
// write of that program, said on standard error.
TEST(HostileInputTest, HelpAndVersionThatCannotBeWritten) {
  struct Program {
    const char* path;
    int status;
    std::string told;
  };
  const Program programs[] = {
      {DICETRIAL_PATH, 3, cp932("dicetrial: 標準出力に書き込めません。") + "\r\n"},
      {DICEFREQ_PATH, 6, cp932("dicefreq: 標準出力に書き込めません。") + "\r\n"},
      {DICELAB_PATH, 1, ""},
  };
  for (const Program& program : programs) {
    for (const char* request : {"--help", "--version"}) {
      for (bool closed : {false, true}) {
        SCOPED_TRACE(std::string(program.path) + " " + request +
                     (closed ? " closed" : " full"));
        TempDir dir;
        ProcessOptions options;
        options.arguments = {request};
        options.workDir = dir.path();
        options.stdoutClosed = closed;
        options.stdoutFile = closed ? "" : "/dev/full";
        options.stderrFile = dir.file("stderr");
        // dicelab's English, whatever language the developer speaks.
        options.environment = std::vector<std::string>{};
        ProcessResult run = runProgram(program.path, options);
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.exitStatus, program.status);
        std::string told = dir.read("stderr");
        if (program.told.empty()) {
          EXPECT_EQ(told, std::string("dicelab: the ") +
                              (request == std::string("--help") ? "help"
                                                                : "version") +
                              " could not be written to standard output\n");
        } else {
          EXPECT_EQ(told, program.told);
        }
      }
    }
  }
}

// Standard input and output left non-blocking by whoever started the
// program: an answer not typed yet, or a reader not ready yet, is no end.
TEST(HostileInputTest, NonBlockingStandardStreams) {
  struct Program {
    const char* path;
    std::string input;
    std::string stat;
    std::string lastLine;
  };
  // dicefreq echoes the settings line before it asks, so a long one fills
  // the pipe while nobody reads it.
  std::string longSettings = kStat;
  longSettings.insert(0, std::string(256 << 10, 'x'));
  for (const Program& p :
       {Program{DICETRIAL_PATH, kTrialAnswers, kStat, kTrialDone},
        Program{DICEFREQ_PATH, kWidthAnswer, longSettings, kFreqDone}}) {
    SCOPED_TRACE(p.path);
    TempDir dir;
    dir.write("stat.dat", p.stat);
    dir.write("data.dat", kData);
    ProcessOptions options;
    options.input = p.input;
    options.workDir = dir.path();
    options.nonBlockingStreams = true;
    // Neither the answers nor the reader of the output are there at first.
    options.whileRunning = [](pid_t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    ProcessResult run = runProgram(p.path, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find(cp932(p.lastLine)), std::string::npos);
  }
}

// Console tools may die of a broken pipe, but must not hang or spin; with
// the signal ignored they lose their console output and nothing else.
TEST(HostileInputTest, StandardOutputToAClosedPipe) {
  struct Program {
    const char* path;
    std::string input;
  };
  for (const Program& p : {Program{DICETRIAL_PATH, kTrialAnswers},
                           Program{DICEFREQ_PATH, kWidthAnswer}}) {
    for (bool ignored : {false, true}) {
      SCOPED_TRACE(std::string(p.path) + (ignored ? ", SIGPIPE ignored" : ""));
      TempDir dir;
      dir.write("stat.dat", kStat);
      dir.write("data.dat", kData);
      ProcessOptions options;
      options.input = p.input;
      options.workDir = dir.path();
      options.closeOutputAtOnce = true;
      options.sigpipeIgnored = ignored;
      ProcessResult run = runProgram(p.path, options);
      ASSERT_FALSE(run.timedOut);
      if (run.signal != 0) {
        EXPECT_EQ(run.signal, SIGPIPE);
        EXPECT_FALSE(ignored);
        continue;
      }
      EXPECT_EQ(run.exitStatus, 0);
      if (p.path == std::string(DICETRIAL_PATH)) {
        int results =
            expectFilesAgree(dir.read("data.dat"), dir.read("stat.dat"));
        EXPECT_GE(results, 0);
        EXPECT_LE(results, 5);
      } else {
        EXPECT_EQ(dir.read("s_data.dat"), kTable);
      }
    }
  }
}

// On a terminal, what a file holds must not drive it: its control
// characters are shown, not sent.
TEST(HostileInputTest, ControlCharactersFromAFileReachATerminalVisibly) {
  UserTerminal terminal;
  TempDir dir;
  dir.write("stat.dat", kEscapingStat);
  dir.write("data.dat", kData);
  ProcessOptions options;
  options.input = kWidthAnswer;
  options.workDir = dir.path();
  options.terminalPath = terminal.path();
  options.stdoutFile = terminal.path();
  // The pause comes after the answer, which the runner gives meanwhile.
  bool sawRawMode = false;
  std::thread user([&] {
    sawRawMode = terminal.awaitRawMode();
    terminal.type("a");
  });
  ProcessResult run = runProgram(DICEFREQ_PATH, options);
  user.join();
  EXPECT_TRUE(sawRawMode);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 0);
  std::string shown = terminal.readShown();
  EXPECT_NE(shown.find("設定：4D6/^[]52;c;SGk=^G^[[2J/追加:1/修正:0"),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find_first_of("\x1b\x07"), std::string::npos);
}

// A file system that takes no more: dicetrial says so on both streams and in
// its status; dicefreq leaves the table of the run before as it was.
TEST(HostileInputTest, FullFileSystem) {
  {
    SCOPED_TRACE("dicetrial");
    TempDir dir;
    TempDir errorDir;
    // A pipe: the limit holds for regular files only.
    ASSERT_EQ(mkfifo(errorDir.file("stderr").c_str(), 0600), 0);
    std::string errors;
    std::thread reader([&] {
      std::ifstream pipe(errorDir.file("stderr"), std::ios::binary);
      errors.assign(std::istreambuf_iterator<char>(pipe), {});
    });
    ProcessOptions options;
    options.input = kTrialAnswers;
    options.workDir = dir.path();
    options.stderrFile = errorDir.file("stderr");
    options.fileSizeLimit = 20;  // less than one line of stat.dat
    ProcessResult run = runProgram(DICETRIAL_PATH, options);
    reader.join();
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, kNotSaved);
    for (const char* warning : {kDataNotWritten, kStatNotWritten}) {
      EXPECT_NE(run.output.find(cp932(warning)), std::string::npos) << warning;
      EXPECT_NE(errors.find(cp932(warning)), std::string::npos) << warning;
    }
  }
  {
    SCOPED_TRACE("dicefreq");
    TempDir dir;
    dir.write("stat.dat", kStat);
    dir.write("data.dat", kData);
    dir.write("s_data.dat", kOldTable);
    ProcessOptions options;
    options.input = kWidthAnswer;
    options.workDir = dir.path();
    options.fileSizeLimit = kTable.size() / 2;
    ProcessResult run = runProgram(DICEFREQ_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 6);
    EXPECT_NE(run.output.find(cp932(kTableNotWritten)), std::string::npos);
    EXPECT_EQ(dir.read("s_data.dat"), kOldTable);
    // Nothing of the new table is left behind.
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      (void)entry;
      ++files;
    }
    EXPECT_EQ(files, 3u);
  }
}

// While a dicetrial run holds its lock on the result files, a second run
// empties nothing and dicefreq reads nothing: both say why.
TEST(HostileInputTest, ResultFilesLockedByARun) {
  for (const char* locked : {"data.dat", "stat.dat"}) {
    SCOPED_TRACE(locked);
    TempDir dir;
    dir.write("stat.dat", kStat);
    dir.write("data.dat", kData);
    dir.write("s_data.dat", kOldTable);
    int held = open(dir.file(locked).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    struct Program {
      const char* path;
      std::string input;
      int status;
      std::string message;
    };
    for (const Program& p :
         {Program{DICETRIAL_PATH, kTrialAnswers, 5,
                  "別の dicetrial が data.dat と stat.dat に書き込み中です。"},
          Program{DICEFREQ_PATH, kWidthAnswer, 2,
                  "dicetrial が data.dat と stat.dat に書き込み中です。"}}) {
      ProcessOptions options;
      options.input = p.input;
      options.workDir = dir.path();
      ProcessResult run = runProgram(p.path, options);
      ASSERT_FALSE(run.timedOut);
      EXPECT_EQ(run.exitStatus, p.status) << p.path;
      EXPECT_NE(run.output.find(cp932(p.message)), std::string::npos) << p.path;
      EXPECT_EQ(dir.read("stat.dat"), kStat);
      EXPECT_EQ(dir.read("data.dat"), kData);
      EXPECT_EQ(dir.read("s_data.dat"), kOldTable);
    }
    close(held);
  }
}

// Memory that runs out before the run can start: a message and a status of
// its own, never an abort, and the files of the run before left whole.
TEST(HostileInputTest, DicetrialOutOfMemory) {
  if (!kMemoryLimitsWork) GTEST_SKIP() << "address space limits";
  auto runIn = [](std::size_t limit, const std::string& answers,
                  const TempDir& dir) {
    ProcessOptions options;
    options.input = answers;
    options.workDir = dir.path();
    options.addressSpaceLimit = limit;
    return runProgram(DICETRIAL_PATH, options);
  };
  // The least address space a run of 4 dice completes in, to within a step;
  // the engine of 10000 dice takes half a megabyte more.
  constexpr std::size_t kStep = 64 << 10;
  std::size_t enough = 256 << 20;
  std::size_t tooLittle = 1 << 20;
  while (enough - tooLittle > kStep) {
    std::size_t middle = (enough + tooLittle) / 2;
    TempDir dir;
    ProcessResult run = runIn(middle, kTrialAnswers, dir);
    (run.signal == 0 && run.exitStatus == 0 ? enough : tooLittle) = middle;
  }
  TempDir dir;
  dir.write("stat.dat", kStat);
  dir.write("data.dat", kData);
  ProcessResult run = runIn(enough, "6 10000 1 2 0 3\n", dir);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 4);
  EXPECT_NE(run.output.find(cp932("メモリが足りません。強制終了します。")),
            std::string::npos);
  EXPECT_EQ(dir.read("stat.dat"), kStat);
  EXPECT_EQ(dir.read("data.dat"), kData);
}

// Whether the process is stopped, as /proc shows it.
bool isStopped(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::size_t end = line.rfind(") ");
  return end != std::string::npos && end + 2 < line.size() &&
         line[end + 2] == 'T';
}

// The built program pausing on its own controlling terminal, as a user sees
// it: a signal during the pause ends it and leaves the terminal's mode as it
// was before, whatever the signal.
TEST(HostileInputTest, SignalDuringThePauseRestoresTheTerminal) {
  UserTerminal terminal;
  for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGUSR1}) {
    SCOPED_TRACE(strsignal(signal));
    TempDir dir;  // no files: dicefreq says so and pauses
    ProcessOptions options;
    options.workDir = dir.path();
    options.terminalPath = terminal.path();
    bool sawRawMode = false;
    options.whileRunning = [&](pid_t child) {
      sawRawMode = terminal.awaitRawMode();
      kill(child, signal);
    };
    ProcessResult run = runProgram(DICEFREQ_PATH, options);
    EXPECT_TRUE(sawRawMode);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, signal);
    EXPECT_TRUE(terminal.inUserMode());
  }
}

// Started in the background of a terminal (with "&", or under timeout), a
// program must not take the terminal over: its pauses return at once.
TEST(HostileInputTest, PauseInTheBackgroundReturnsAtOnce) {
  UserTerminal terminal;
  struct Program {
    const char* path;
    std::string input;
    std::string lastLine;
  };
  for (const Program& p : {Program{DICETRIAL_PATH, kTrialAnswers, kTrialDone},
                           Program{DICEFREQ_PATH, kWidthAnswer, kFreqDone}}) {
    SCOPED_TRACE(p.path);
    TempDir dir;
    dir.write("stat.dat", kStat);
    dir.write("data.dat", kData);
    ProcessOptions options;
    options.input = p.input;
    options.workDir = dir.path();
    options.terminalPath = terminal.path();
    options.job = ProcessOptions::Job::kBackgroundJob;
    options.timeoutSeconds = 10;
    ProcessResult run = runProgram(p.path, options);
    ASSERT_FALSE(run.timedOut) << "stopped by the terminal";
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_NE(run.output.find(cp932(p.lastLine)), std::string::npos);
    EXPECT_TRUE(terminal.inUserMode());
  }
}

// In a pause, Ctrl+C ends the program as SIGINT does, and Ctrl+Z stops it
// with the user's mode back until it is continued.
TEST(HostileInputTest, CtrlCAndCtrlZInThePause) {
  UserTerminal terminal;
  TempDir dir;  // no files: dicefreq says so and pauses
  ProcessOptions options;
  options.workDir = dir.path();
  options.terminalPath = terminal.path();
  options.job = ProcessOptions::Job::kForegroundJob;
  {
    SCOPED_TRACE("Ctrl+C");
    options.whileRunning = [&](pid_t) {
      EXPECT_TRUE(terminal.awaitRawMode());
      terminal.type("\x03");
    };
    ProcessResult run = runProgram(DICEFREQ_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, SIGINT);
    EXPECT_TRUE(terminal.inUserMode());
  }
  {
    SCOPED_TRACE("Ctrl+Z");
    options.whileRunning = [&](pid_t program) {
      EXPECT_TRUE(terminal.awaitRawMode());
      terminal.type("\x1a");
      EXPECT_TRUE(UserTerminal::awaitUntil([&] { return isStopped(program); }));
      EXPECT_TRUE(terminal.inUserMode());
      kill(program, SIGCONT);
      EXPECT_TRUE(terminal.awaitRawMode());
      terminal.type("a");
    };
    ProcessResult run = runProgram(DICEFREQ_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(terminal.inUserMode());
  }
}

// A long run with frequent capacity errors (6 dice of 10 faces, 4 extra dice:
// over half the trials overflow) in every display mode: every trial has its
// line, and stat.dat agrees with data.dat.
TEST(HostileInputTest, LongRunFilesAgreeInEveryDisplayMode) {
  constexpr int trials = 100000;
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE("display mode " + std::to_string(mode));
    TempDir dir;
    ProcessOptions options;
    options.input = "10 6 4 " + std::to_string(mode) + " 0 " +
                    std::to_string(trials) + "\n";
    options.workDir = dir.path();
    options.timeoutSeconds = 300;
    ProcessResult run = runProgram(DICETRIAL_PATH, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(trialLinesOf(run.output), trials);
    int errors = countOf(run.output, "\t-> ERROR.");
    EXPECT_GT(errors, trials / 3);
    EXPECT_EQ(expectFilesAgree(dir.read("data.dat"), dir.read("stat.dat")),
              trials - errors);
  }
}

}  // namespace
