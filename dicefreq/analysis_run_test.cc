/*
 * Drives whole dicefreq runs through an in-memory console and file system, then compares the full
 * screen text, the bytes of s_data.dat, the exit status and the number of key waits with what the
 * program must produce. FreqRun bundles one run: the typed answers go in at construction, the test
 * fills the folder with file(), and run() calls runDiceFreq and keeps the screen. statDat and
 * dataDat build input files in the fixed six-decimal, CRLF form, and the screen constants are
 * joined into expected transcripts, so a single changed byte fails a test.
 */
#include "dicefreq/analysis_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/testing/memory_file_system.h"
#include "common/testing/test_console.h"
#include "dicefreq/frequency_analysis.h"

namespace dicefreq {

namespace {

using common::crlf;
using common::MemoryFileSystem;
using common::TestConsole;

// One dicefreq run in memory: what the user types, the files of the folder,
// and what the run leaves on the screen and in the files. The texts of the
// test are code page 932 bytes, as the program's are.
struct FreqRun {
  // The answers become the console's typed input. The folder starts empty, so each test writes its
  // files before calling run().
  explicit FreqRun(std::string answers) : tc(std::move(answers)) {}
  ExitStatus run() {
    // runDiceFreq delivers the console's output before it returns, so tc.text() taken here already
    // holds everything the run wrote.
    ExitStatus status = runDiceFreq(tc.console, files);
    screen = tc.text();
    return status;
  }
  // Indexing the map adds a missing name as an empty file, so a test that needs to prove a file is
  // absent uses files.files.count instead.
  std::string& file(const std::string& name) { return files.files[name]; }
  // Every run, completed or failed, is expected to wait for exactly one key.
  int pauses() const { return tc.keys.pauses; }

  TestConsole tc;
  std::string screen;
  MemoryFileSystem files;
};

// The first line of stat.dat. readSummary echoes it after the settings label, so every summary
// screen starts with it.
const std::string kSettingsLine = "2D6/追加:1/修正:0\r\n";

// stat.dat as dicetrial writes it, numbers in fixed notation.
std::string statDat(double count, double mean, double max, double min) {
  // 256 bytes is ample: the largest figure used, 2147483648, prints as 17 characters, and the four
  // lines come to under 80 bytes.
  char text[256];
  std::snprintf(text, sizeof text, "%.6f\r\n%.6f\r\n%.6f\r\n%.6f\r\n", count,
                mean, max, min);
  return kSettingsLine + text;
}

// One fixed-notation record per line. An empty vector gives an empty file, which the shortage rows
// rely on.
std::string dataDat(const std::vector<double>& results) {
  std::string file;
  for (double result : results) {
    char line[64];
    std::snprintf(line, sizeof line, "%.6f\r\n", result);
    file += line;
  }
  return file;
}

// The files of the worked example: five results, minimum 4, maximum 14.
const std::string kExampleStat = statDat(5, 9.6, 14, 4);
// Sum 48, so the mean is 48/5 = 9.6, which matches the recorded 9.6 exactly and gives no warning.
// With width 3 the classes start at 4, 7, 10 and 13, giving counts 1, 1, 2 and 1.
const std::string kExampleData = dataDat({4, 9, 14, 11, 10});

const std::string kPrompt = "１つの階級の幅を指定してください：";
// The program writes "\n" and the screen shows "\r\n". The two trailing line ends come from the
// two endLine calls after the wait message.
const std::string kWait =
    "\r\n\r\n[[[[[ ただ今処理中です・・・。\r\nしばらくお待ち下さい。]]]]]"
    "\r\n\r\n";
const std::string kCompletion =
    "処理が完了しました。\r\n\r\n[ Press Any Key to EXIT. ]\r\n";

// The five lines readSummary writes, with each number formatted as the program formats it. The
// span is max - min + 1.
std::string summaryScreen(const std::string& count, const std::string& max,
                          const std::string& min, const std::string& span) {
  return "設定：2D6/追加:1/修正:0\r\nデータ個数：" + count +
         "\r\nデータ最大値：" + max + "\r\nデータ最小値：" + min +
         "\r\n最大値と最小値の差：" + span + "\r\n";
}

// The span is 14 - 4 + 1 = 11.
const std::string kExampleSummary = summaryScreen("5", "14", "4", "11");
// The example with width 3, up to where the results are counted.
const std::string kExampleUpToCounting =
    kExampleSummary + kPrompt + "実際の分割数：3\r\n" + kWait;

TEST(AnalysisRunTest, WorkedExampleByteForByte) {
  // The 0 is refused, so the prompt appears twice. The 3 is accepted, and (14 - 4) / 3 = 3
  // divisions.
  FreqRun r("0\r\n3\r\n");
  r.file("stat.dat") = kExampleStat;
  r.file("data.dat") = kExampleData;

  EXPECT_EQ(r.run(), ExitStatus::kCompleted);
  EXPECT_EQ(r.screen,
            "設定：2D6/追加:1/修正:0\r\n"
            "データ個数：5\r\n"
            "データ最大値：14\r\n"
            "データ最小値：4\r\n"
            "最大値と最小値の差：11\r\n"
            "１つの階級の幅を指定してください："
            "１つの階級の幅を指定してください："
            "実際の分割数：3\r\n"
            "\r\n"
            "\r\n"
            "[[[[[ ただ今処理中です・・・。\r\n"
            "しばらくお待ち下さい。]]]]]\r\n"
            "\r\n"
            "処理が完了しました。\r\n"
            "\r\n"
            "[ Press Any Key to EXIT. ]\r\n");
  // An odd width puts each midpoint one above the class's lower bound: 4+1, 7+1, 10+1, 13+1.
  EXPECT_EQ(r.file("s_data.dat"),
            "5.000000,1.000000\r\n"
            "8.000000,1.000000\r\n"
            "11.000000,2.000000\r\n"
            "14.000000,1.000000\r\n");
  // The only key wait is the final "Press Any Key".
  EXPECT_EQ(r.pauses(), 1);
  // The console gets code page 932: "設定：" and the full-width "１".
  EXPECT_EQ(r.screen.substr(0, 6), "\x90\xDD\x92\xE8\x81\x46");
  EXPECT_NE(r.screen.find("\r\n\x82\x50"), std::string::npos);
}

TEST(AnalysisRunTest, MeanThatDiffersFromTheRecordedOneWarnsAndGoesOn) {
  FreqRun r("3\r\n");
  // The three results sum to 28, so the mean is 28/3 = 9.3333…, which differs from the recorded
  // 9.333333 by about 3.3e-7. Both means print as 9.33333 because only six significant digits are
  // shown.
  r.file("stat.dat") = statDat(3, 9.333333, 14, 4);
  r.file("data.dat") = dataDat({4, 10, 14});

  EXPECT_EQ(r.run(), ExitStatus::kCompleted);
  EXPECT_EQ(r.screen, summaryScreen("3", "14", "4", "11") + kPrompt +
                          "実際の分割数：3\r\n" + kWait +
                          "Warning : データの平均値が一致しません\r\n"
                          "データの平均値：9.33333\r\n"
                          "記録された平均値:9.33333\r\n"
                          "その差：3.33333e-007\r\n" +
                          kCompletion);
  // The label of the recorded mean ends in a half-width colon.
  EXPECT_NE(r.screen.find("\x95\xBD\x8B\xCF\x92\x6C" ":9.33333"),
            std::string::npos);
  // Class 1 holds nothing and has no line.
  EXPECT_EQ(r.file("s_data.dat"),
            "5.000000,1.000000\r\n11.000000,1.000000\r\n14.000000,1.000000\r\n");
}

// The program keeps asking until a width fits in 32 bits and is at least 1.
TEST(AnalysisRunTest, WidthIsAskedAgainUntilItsLeadingIntegerIsOneOrMore) {
  struct Row {
    std::string answers;
    int prompts;
    std::string divisionCount;
  };
  // In the first row, 0, -4 and abc are refused and 5x reads as 5, giving 10 / 5 = 2. Of the
  // answers 5000000000, 2147483648, 4294967297 and 2147483647, only the last fits in 32 bits;
  // 4294967297, wrapped, would have become width 1. The fitting width 2147483647 gives 10 /
  // 2147483647 = 0 divisions. Blank lines are not answers, and 2.9 reads as 2.
  const Row rows[] = {
      {"0\r\n-4\r\nabc\r\n5x\r\n", 4, "2"},
      // Several answers on one line serve several questions.
      {"0 -4 abc 5x\r\n", 4, "2"},
      {"\r\n\r\n2.9\r\n", 1, "5"},
      {"1\r\n", 1, "10"},
      {"100\r\n", 1, "0"},
      // An answer far longer than 255 bytes is read whole.
      {std::string(300, '0') + "3\r\n", 1, "3"},
      // A width beyond 32 bits is no width, not one wrapped around.
      {"5000000000\r\n2147483648\r\n4294967297\r\n2147483647\r\n", 4,
       "0"},
      {"-5000000000 99999999999999999999 3\r\n", 3, "3"},
  };
  for (const Row& row : rows) {
    FreqRun r(row.answers);
    r.file("stat.dat") = kExampleStat;
    r.file("data.dat") = kExampleData;
    EXPECT_EQ(r.run(), ExitStatus::kCompleted) << row.answers;
    std::string prompts;
    for (int i = 0; i < row.prompts; ++i) prompts += kPrompt;
    EXPECT_EQ(r.screen, kExampleSummary + prompts + "実際の分割数：" +
                            row.divisionCount + "\r\n" + kWait + kCompletion)
        << row.answers;
  }
}

TEST(AnalysisRunTest, ClassesOfSDataDat) {
  struct Row {
    const char* name;
    double count, min, max;
    std::vector<double> results;
    const char* width;
    const char* sData;
  };
  // The midpoint is the lower bound plus width/2. With width 100 from 4 that is 54. With width 4
  // from -5, the results -5 and -2 fall in class 0, 0 falls in class 1 and 5 falls in class 2,
  // giving midpoints -3, 1 and 5. The result 3.5 gives (3.5 - 4) / 3 ≈ -0.17, which truncates to
  // class 0. The width 2^30 gives one division, so its two midpoints are 2^29 and 2^30 + 2^29.
  const Row rows[] = {
      {"results on the lower bounds open their class", 5, 4, 10,
       {4, 6, 7, 9, 10}, "3",
       "5.000000,2.000000\r\n8.000000,2.000000\r\n11.000000,1.000000\r\n"},
      {"an even width takes the upper middle value", 5, 4, 8, {4, 5, 6, 7, 8},
       "4", "6.000000,4.000000\r\n10.000000,1.000000\r\n"},
      {"an odd width takes the middle value", 4, 3, 18, {3, 7, 8, 18}, "5",
       "5.000000,2.000000\r\n10.000000,1.000000\r\n20.000000,1.000000\r\n"},
      {"width 1 lists the values that occur", 3, 4, 6, {6, 4, 6}, "1",
       "4.000000,1.000000\r\n6.000000,2.000000\r\n"},
      {"a width wider than the span makes one class", 3, 4, 14, {4, 9, 14},
       "100", "54.000000,3.000000\r\n"},
      {"maximum equal to minimum", 2, 7, 7, {7, 7}, "3",
       "8.000000,2.000000\r\n"},
      {"negative results", 4, -5, 5, {-5, -2, 0, 5}, "4",
       "-3.000000,2.000000\r\n1.000000,1.000000\r\n5.000000,1.000000\r\n"},
      {"results after the count are not read", 2, 4, 14, {4, 9, 14}, "3",
       "5.000000,1.000000\r\n8.000000,1.000000\r\n"},
      {"a fractional count reads one result more", 2.5, 4, 14, {4, 4, 4, 9},
       "3", "5.000000,3.000000\r\n"},
      {"the last class reaches beyond the maximum", 2, 4, 14, {14, 15}, "3",
       "14.000000,2.000000\r\n"},
      {"less than a width below the minimum truncates into class 0", 2, 4, 4,
       {3.5, 4}, "3", "5.000000,2.000000\r\n"},
      {"a span of 2^31 - 1 with a wide enough width", 2, 0, 2147483647,
       {0, 2147483647}, "1073741824",
       "536870912.000000,1.000000\r\n1610612736.000000,1.000000\r\n"},
  };
  for (const Row& row : rows) {
    FreqRun r(row.width);
    // The recorded mean of 0 makes most runs here warn. The screen is not compared, only
    // s_data.dat.
    r.file("stat.dat") = statDat(row.count, 0, row.max, row.min);
    r.file("data.dat") = dataDat(row.results);
    EXPECT_EQ(r.run(), ExitStatus::kCompleted) << row.name;
    EXPECT_EQ(r.file("s_data.dat"), row.sData) << row.name;
  }
}

// Every failure exit: its message and a line end, one key, its status, and
// an s_data.dat left as it was.
TEST(AnalysisRunTest, FailureExits) {
  struct Row {
    const char* name;
    std::optional<std::string> stat;  // empty: no such file
    std::optional<std::string> data;
    std::string answers;
    // Names the file system refuses to open for reading.
    std::set<std::string> unreadable;
    std::set<std::string> uncreatable;
    std::string screen;
    ExitStatus status;
  };
  const std::string kDamaged =
      "ファイルに異常が見付かりました。強制終了します。\r\n";
  const std::string kShortage =
      "データファイルが異常です。（データの個数が足りません。)\r\n";
  const std::string kOutside =
      "データファイルが異常です。（範囲外のデータがあります。）\r\n";
  const std::string kSettingsEcho = "設定：2D6/追加:1/修正:0\r\n";
  const std::string kUnusableExtremes =
      "設定ファイルの最大値と最小値が異常です。強制終了します。\r\n";
  // openFiles opens data.dat first, so when both files are missing only the data-file message
  // shows. Each damaged row echoes every figure found sound before the fault. When the maximum is
  // below the minimum, the summary still shows a span of 3 - 4 + 1 = 0 before the refusal. A
  // result of 1 gives (1 - 4) / 3 = -1, below the table. A result of 16 gives class 4, beyond the
  // last class, 3. After a 0 the input ends, so two prompts appear.
  const std::vector<Row> rows = {
      {"both files missing", {}, {}, "3", {}, {},
       "ファイルがありません！！（データファイル）\r\n", ExitStatus::kMissingFile},
      {"stat.dat missing", {}, kExampleData, "3", {}, {},
       "ファイルがありません！！（設定ファイル）\r\n", ExitStatus::kMissingFile},
      {"data.dat unreadable", kExampleStat, kExampleData, "3", {"data.dat"},
       {}, "ファイルがありません！！（データファイル）\r\n", ExitStatus::kMissingFile},
      {"stat.dat unreadable", kExampleStat, kExampleData, "3", {"stat.dat"},
       {}, "ファイルがありません！！（設定ファイル）\r\n", ExitStatus::kMissingFile},
      {"stat.dat empty", "", kExampleData, "3", {}, {}, kDamaged,
       ExitStatus::kDamagedFile},
      {"no valid trial recorded",
       kSettingsLine + "0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n", "",
       "3", {}, {}, kSettingsEcho + kDamaged, ExitStatus::kDamagedFile},
      {"negative count", statDat(-3, 9.6, 14, 4), kExampleData, "3", {}, {},
       kSettingsEcho + kDamaged, ExitStatus::kDamagedFile},
      {"count not a number", kSettingsLine + "abc\r\n9.6\r\n14\r\n4\r\n",
       kExampleData, "3", {}, {}, kSettingsEcho + kDamaged, ExitStatus::kDamagedFile},
      {"stat.dat ends after the count", kSettingsLine + "5.000000\r\n",
       kExampleData, "3", {}, {}, kSettingsEcho + "データ個数：5\r\n" + kDamaged,
       ExitStatus::kDamagedFile},
      {"maximum not a number", kSettingsLine + "5\r\n9.6\r\nx\r\n4\r\n",
       kExampleData, "3", {}, {}, kSettingsEcho + "データ個数：5\r\n" + kDamaged,
       ExitStatus::kDamagedFile},
      {"minimum missing", kSettingsLine + "5\r\n9.6\r\n14\r\n", kExampleData,
       "3", {}, {},
       kSettingsEcho + "データ個数：5\r\nデータ最大値：14\r\n" + kDamaged,
       ExitStatus::kDamagedFile},
      {"maximum below minimum", statDat(5, 9.6, 3, 4), kExampleData, "3", {},
       {}, summaryScreen("5", "3", "4", "0") + kUnusableExtremes,
       ExitStatus::kUnusableRange},
      {"difference beyond 32 bits", statDat(5, 9.6, 2147483648.0, 0),
       kExampleData, "3", {}, {},
       summaryScreen("5", "2.14748e+009", "0", "2.14748e+009") +
           kUnusableExtremes,
       ExitStatus::kUnusableRange},
      {"class table too large", statDat(5, 9.6, 67108864, 0), kExampleData,
       "1", {}, {},
       summaryScreen("5", "6.71089e+007", "0", "6.71089e+007") + kPrompt +
           "実際の分割数：67108864\r\n"
           "階級の数が多すぎて処理できません。強制終了します。\r\n",
       ExitStatus::kUnusableRange},
      {"standard input ends in the width dialogue", kExampleStat, kExampleData,
       "0\r\n", {}, {},
       kExampleSummary + kPrompt + kPrompt +
           "\r\n階級の幅が入力されませんでした。強制終了します。\r\n",
       ExitStatus::kInputEnded},
      {"data.dat short by one", kExampleStat, dataDat({4, 9, 14, 11}), "3",
       {}, {}, kExampleUpToCounting + kShortage, ExitStatus::kDataShortage},
      {"data.dat empty", kExampleStat, "", "3", {}, {},
       kExampleUpToCounting + kShortage, ExitStatus::kDataShortage},
      {"data.dat holds a word", kExampleStat,
       "4.000000\r\nabc\r\n14.000000\r\n11.000000\r\n10.000000\r\n", "3", {},
       {}, kExampleUpToCounting + kShortage, ExitStatus::kDataShortage},
      {"a result below the table", kExampleStat, dataDat({4, 9, 1, 11, 10}),
       "3", {}, {}, kExampleUpToCounting + kOutside, ExitStatus::kResultOutsideTable},
      {"a result above the last class", kExampleStat,
       dataDat({4, 9, 16, 11, 10}), "3", {}, {},
       kExampleUpToCounting + kOutside, ExitStatus::kResultOutsideTable},
      {"s_data.dat cannot be created", kExampleStat, kExampleData, "3", {},
       {"s_data.dat"},
       kExampleUpToCounting + "ファイルに書き込めません！！（s_data.dat）\r\n",
       ExitStatus::kOutputNotWritten},
  };
  for (const Row& row : rows) {
    FreqRun r(row.answers);
    if (row.stat) r.file("stat.dat") = *row.stat;
    if (row.data) r.file("data.dat") = *row.data;
    // s_data.dat is seeded with old content so each exit can prove it was left untouched.
    r.file("s_data.dat") = "old\r\n";
    r.files.unreadable = row.unreadable;
    r.files.uncreatable = row.uncreatable;

    EXPECT_EQ(r.run(), row.status) << row.name;
    EXPECT_EQ(r.screen, row.screen) << row.name;
    // The single wait comes from exitWith. runDiceFreq adds none on a failure exit.
    EXPECT_EQ(r.pauses(), 1) << row.name;
    EXPECT_EQ(r.file("s_data.dat"), "old\r\n") << row.name;
  }
}

TEST(AnalysisRunTest, ShortageMessageClosesWithAHalfWidthParenthesis) {
  // An answer with no line end is still read.
  FreqRun r("3");
  r.file("stat.dat") = kExampleStat;
  // Only one of the five promised results is present.
  r.file("data.dat") = dataDat({4});
  EXPECT_EQ(r.run(), ExitStatus::kDataShortage);
  // "（" opens it, "。)" closes it: 0x81 0x69 ... 0x81 0x42 0x29.
  EXPECT_NE(r.screen.find("\x81\x69"), std::string::npos);
  EXPECT_EQ(r.screen.substr(r.screen.size() - 5), "\x81\x42\x29\r\n");
}

// A write that fails half-way leaves the table of the run before whole.
TEST(AnalysisRunTest, SDataDatRefusingItsWritesIsReportedNotCompleted) {
  FreqRun r("3");
  r.file("stat.dat") = kExampleStat;
  r.file("data.dat") = kExampleData;
  r.file("s_data.dat") = "old\r\n";
  // The first record alone is 19 bytes, so the write fails inside it. finishReplacement is then
  // told the write failed.
  r.files.writeLimits["s_data.dat"] = 10;

  EXPECT_EQ(r.run(), ExitStatus::kOutputNotWritten);
  EXPECT_EQ(r.screen, kExampleUpToCounting +
                          "ファイルに書き込めません！！（s_data.dat）\r\n");
  EXPECT_EQ(r.pauses(), 1);
  EXPECT_EQ(r.file("s_data.dat"), "old\r\n");
  // No replacement file is left behind beside s_data.dat.
  EXPECT_EQ(r.files.files.count("s_data.dat.new"), 0u);
}

// While a dicetrial run holds its lock on either file, they are not read.
TEST(AnalysisRunTest, FilesLockedByARunAreNotRead) {
  for (const char* locked : {"data.dat", "stat.dat"}) {
    FreqRun r("3");
    r.file("stat.dat") = kExampleStat;
    r.file("data.dat") = kExampleData;
    r.file("s_data.dat") = "old\r\n";
    // Both files open, but a shared lock on either is refused, so the run reports the writing run
    // instead of a missing file.
    r.files.lockedElsewhere.insert(locked);
    EXPECT_EQ(r.run(), ExitStatus::kMissingFile) << locked;
    EXPECT_EQ(r.screen,
              "dicetrial が data.dat と stat.dat に書き込み中です。"
              "終わってから実行してください。\r\n");
    EXPECT_EQ(r.file("s_data.dat"), "old\r\n");
  }
}

}  // namespace

}  // namespace dicefreq
