// dicelab, the built program, in the language its environment asks for:
// Japanese for a ja locale (generated on the machine or not), English
// otherwise, and machine formats and numbers alike in every language.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dicelab/text_columns.h"
#include "tests/process_runner.h"

namespace {

using Environment = std::vector<std::string>;

// The exit status, standard output and standard error of one dicelab run.
struct Outcome {
  int status;
  std::string out;
  std::string err;
};

// Runs dicelab in `dir` with exactly `environment` and `arguments`. Standard error goes to
// stderr.txt in the same folder and is read back after the run, so each call in a shared folder
// overwrites the last one's errors. Files other runs left in `dir` stay visible, which the check
// tests rely on.
Outcome runDicelabIn(const TempDir& dir, const Environment& environment,
                     std::vector<std::string> arguments) {
  ProcessOptions options;
  options.arguments = std::move(arguments);
  options.workDir = dir.path();
  options.stderrFile = dir.file("stderr.txt");
  options.environment = environment;
  ProcessResult result = runProgram(DICELAB_PATH, options);
  return {result.exitStatus, result.output, dir.read("stderr.txt")};
}

// Each call gets a fresh TempDir, so no file from an earlier run can change what this run reads or
// reports.
Outcome runDicelab(const Environment& environment,
                   std::vector<std::string> arguments) {
  TempDir dir;
  return runDicelabIn(dir, environment, std::move(arguments));
}

// Splits on '\n' and drops it. A final newline adds no empty element, so "a\nb\n" gives {"a",
// "b"}, and "" gives an empty vector.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> split;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) split.push_back(line);
  return split;
}

// Every entry here must give Japanese messages. This covers LANG alone, LC_ALL, LC_MESSAGES set
// over an English LANG, and LANGUAGE=ja beside an English LANG. Each entry is non-empty, so the
// loops below may stream environment[0].
const Environment kJapaneseEnvironments[] = {
    {"LANG=ja_JP.UTF-8"},
    {"LC_ALL=ja_JP.UTF-8"},
    {"LC_MESSAGES=ja_JP.UTF-8", "LANG=en_US.UTF-8"},
    {"LANG=en_US.UTF-8", "LANGUAGE=ja"},
};
// Every entry here must give English. This covers no variables at all, the C locales, LC_ALL=C
// over a Japanese LANG or LANGUAGE, LANGUAGE=en over a Japanese LANG, and a locale with no
// Japanese in it.
const Environment kEnglishEnvironments[] = {
    {},
    {"LANG=C.UTF-8"},
    {"LC_ALL=C", "LANG=ja_JP.UTF-8"},
    {"LC_ALL=C", "LANGUAGE=ja"},
    {"LANG=ja_JP.UTF-8", "LANGUAGE=en"},
    {"LANG=de_DE.UTF-8"},
};

// A malformed setting is a usage error, status 2. Its two-line message must be identical byte for
// byte in each language group.
TEST(DicelabLanguageTest, MessagesFollowTheLocaleVariables) {
  const std::string japanese =
      "dicelab simulate: '4x6' は 4d6、4d6e1、4d6e1r のような設定ではありません\n"
      "使い方は 'dicelab simulate --help' で表示されます。\n";
  const std::string english =
      "dicelab simulate: '4x6' is not a setting such as 4d6, 4d6e1 or 4d6e1r\n"
      "Run 'dicelab simulate --help' for the usage.\n";
  for (const Environment& environment : kJapaneseEnvironments) {
    Outcome run = runDicelab(environment, {"simulate", "4x6"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, japanese) << environment[0];
  }
  for (const Environment& environment : kEnglishEnvironments) {
    Outcome run = runDicelab(environment, {"simulate", "4x6"});
    EXPECT_EQ(run.status, 2);
    // The first English environment is empty, so indexing it would be out of range; "empty" names
    // it in the failure message instead.
    EXPECT_EQ(run.err, english)
        << (environment.empty() ? "empty" : environment[0]);
  }
}

TEST(DicelabLanguageTest, HelpHeadingsAndDescriptionsAreTranslated) {
  // Help is printed on standard output with status 0 and nothing on standard error.
  Outcome japanese = runDicelab({"LANG=ja_JP.UTF-8"}, {"simulate", "--help"});
  EXPECT_EQ(japanese.status, 0);
  EXPECT_EQ(japanese.err, "");
  std::vector<std::string> help = lines(japanese.out);
  // Asserted rather than expected, because help[4] is read below and a short help must not index
  // past the end.
  ASSERT_GE(help.size(), 5u);
  EXPECT_EQ(help[0], "設定の試行を全コアで一括して行い、数値を標準誤差とともに報告する");
  EXPECT_EQ(help[1], "使い方: dicelab simulate [オプション] setting");
  EXPECT_EQ(help[3], "引数:");
  // The descriptions start at the same column, whatever the label's bytes.
  EXPECT_EQ(help[4],
            "  setting NdF[eE][r] 必須     設定 (4d6、4d6e1、4d6e1r など): N "
            "はダイス数 0 から 10000、F は面数 2 から 100、E は追加ダイス "
            "(--extra と同じ)、r はダイス修正ルール");
  // Searched anywhere in the output, because the option's line number depends on the options
  // listed before it; the padding fixes the column where the description starts.
  EXPECT_NE(japanese.out.find("  -h,--help                   "
                              "このヘルプを表示して終了する\n"),
            std::string::npos);

  // With an empty environment the top-level help is English; `at` rather than [] makes a one-line
  // help fail instead of reading past the end.
  Outcome english = runDicelab({}, {"--help"});
  EXPECT_EQ(english.status, 0);
  EXPECT_EQ(lines(english.out).at(1), "Usage: dicelab [OPTIONS] SUBCOMMAND");
}

// The figures of a seeded text report, without its last line (the time).
std::vector<std::string> reportLinesWithoutTime(const std::string& report) {
  // With an empty report nothing is popped, so the result is empty rather than undefined.
  std::vector<std::string> split = lines(report);
  if (!split.empty()) split.pop_back();
  return split;
}

// ASCII digits only, so the result does not depend on the locale the test runs in, unlike
// std::isdigit.
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Scanned by hand: GCC 12 warns about <regex> in the sanitizer build.
std::size_t digitsFrom(const std::string& line, std::size_t at) {
  while (at < line.size() && isDigit(line[at])) ++at;
  // The first index at or after `at` that is not a digit, or line.size() when the digits run to
  // the end.
  return at;
}

// Every number of the form 12, 12.5 or 1.25e-07, in order.
std::vector<std::string> numbers(const std::vector<std::string>& text) {
  // Signs and grouping are not part of a number here: "-3" yields "3", "2,000" yields "2" and
  // "000", and "4d6" yields "4" and "6". The comparison still holds as long as both reports print
  // the same figures.
  std::vector<std::string> found;
  for (const std::string& line : text) {
    std::size_t at = 0;
    while (at < line.size()) {
      if (!isDigit(line[at])) {
        ++at;
        continue;
      }
      const std::size_t start = at;
      at = digitsFrom(line, at);
      // A point counts only when a digit follows it, so "12." yields "12" and a sentence's full
      // stop is not taken.
      if (at + 1 < line.size() && line[at] == '.' && isDigit(line[at + 1])) {
        at = digitsFrom(line, at + 1);
      }
      // An exponent is taken only with an explicit sign, as in "1.25e-07". "1e5" yields "1" and
      // "5".
      if (at + 2 < line.size() && line[at] == 'e' &&
          (line[at + 1] == '-' || line[at + 1] == '+') && isDigit(line[at + 2])) {
        at = digitsFrom(line, at + 2);
      }
      found.push_back(line.substr(start, at - start));
    }
  }
  return found;
}

// The English and Japanese reports of one command must hold the same numbers in the same order on
// the same number of lines; only the words may differ.
TEST(DicelabLanguageTest, TheJapaneseReportsHaveTheSameNumbersInLine) {
  // The simulation is seeded and runs on one thread, so both runs must produce identical figures;
  // the exact commands need no seed.
  const std::vector<std::string> commands[] = {
      {"simulate", "4d6", "--extra", "1", "--seed", "7", "--trials", "20000",
       "--threads", "1"},
      {"exact", "4d6", "--extra", "1"},
      {"exact", "3d6", "--extra", "2", "--law", "engine", "--rule"},
  };
  for (const std::vector<std::string>& arguments : commands) {
    Outcome english = runDicelab({}, arguments);
    Outcome japanese = runDicelab({"LANG=ja_JP.UTF-8"}, arguments);
    ASSERT_EQ(english.status, 0) << arguments[0];
    ASSERT_EQ(japanese.status, 0) << arguments[0];
    std::vector<std::string> en = reportLinesWithoutTime(english.out);
    std::vector<std::string> ja = reportLinesWithoutTime(japanese.out);
    // The Japanese output is streamed on failure so the differing lines can be seen.
    ASSERT_EQ(en.size(), ja.size()) << japanese.out;
    EXPECT_EQ(numbers(en), numbers(ja)) << japanese.out;
    // The first word of the first line is the Japanese label for the setting; if there is no
    // space, find gives npos and the whole line is compared.
    EXPECT_EQ(ja[0].substr(0, ja[0].find(' ')), "設定");
    // "平均" takes 4 terminal columns and 13 spaces follow, so its value starts at column 17, the
    // same column as in English.
    EXPECT_NE(japanese.out.find("\n平均             "), std::string::npos);
    // Where a line holds one number, both reports end alike, and the value
    // starts at the same terminal column.
    for (std::size_t i = 0; i < en.size(); ++i) {
      // If a line has no space, find_last_of gives npos and npos + 1 wraps to 0, so valueStart is
      // 0 and the line is skipped. For "Mean             3.5" it is 17 and the value is "3.5".
      std::size_t valueStart = en[i].find_last_of(' ') + 1;
      std::string value = en[i].substr(valueStart);
      // Only English lines whose single value starts at byte 17 and holds only digits and points
      // are checked. English labels are ASCII, so byte 17 is also column 17; grouped counts,
      // percentages and multi-value lines are skipped.
      if (valueStart != 17 ||
          value.find_first_not_of("0123456789.") != std::string::npos) {
        continue;
      }
      // Guards the substr below, which would throw if the Japanese line were shorter than the
      // value.
      ASSERT_GE(ja[i].size(), value.size()) << ja[i];
      EXPECT_EQ(ja[i].substr(ja[i].size() - value.size()), value) << ja[i];
      // The Japanese label and padding take more bytes than the English ones, but they must fill
      // the same 17 terminal columns.
      EXPECT_EQ(dicelab::terminalColumns(
                    ja[i].substr(0, ja[i].size() - value.size())),
                17u)
          << ja[i];
    }
  }
}

// The chance lines must follow each other directly. The label is padded to the value column, and
// each probability is also given as odds: 5.556% is 1 in 18 and 11.11% is 1 in 9.0.
TEST(DicelabLanguageTest, ChancesSpeakJapanese) {
  Outcome run = runDicelab({"LANG=ja_JP.UTF-8"},
                           {"exact", "2d6", "--at-most", "3", "--between", "3..4"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\n確率             3 以下: 5.556% (18 回に 1 回)\n"
                         "確率             3 から 4 まで: 11.11% (9.0 回に 1 回)\n"),
            std::string::npos)
      << run.out;
}

// The texts a person reads beside the numbers, in Japanese: each row a
// command and lines its report must hold.
TEST(DicelabLanguageTest, ReadableReportsSpeakJapanese) {
  // A command and the whole lines its Japanese report must contain.
  struct Row {
    std::vector<std::string> arguments;
    std::vector<std::string> lines;
  };
  // The rows cover the full-table hint, the note on overflowing trials, the grouped trial count of
  // a simulation and the sweep footnote.
  const Row rows[] = {
      {{"exact", "2d6"},
       {" r       P(r)    P(出目合計 >= r)",
        "36 から 144 (R) までは P(出目合計 >= r) が 0.1% 未満です。これらの行は "
        "--table full で表示されます"}},
      {{"exact", "2d6e3"},
       {"注記             平均、標準偏差、パーセンタイルは有効な試行だけのものです: "
        "P(超過) は 13.02% です。"}},
      {{"simulate", "2d6e3", "--seed", "3", "--trials", "2000", "--threads", "1"},
       {"試行回数         2,000"}},
      {{"sweep", "--faces", "6", "--dice", "2", "--extra", "3", "--trials", "1e5",
        "--seed", "1"},
       {"シミュレーションの行: 各 100,000 回、シード 1",
        "* 平均、標準偏差、中央値は有効な試行だけのものです: 試行の 1% "
        "を超える割合がダイス数超過で終わります"}},
  };
  // Every row runs in its own fresh folder with a Japanese LANG.
  for (const Row& row : rows) {
    Outcome run = runDicelab({"LANG=ja_JP.UTF-8"}, row.arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::string& line : row.lines) {
      // Each line is wrapped in newlines so it must match a whole line. A line that is the very
      // first of the output has no newline before it, so it could not match here.
      EXPECT_NE(run.out.find("\n" + line + "\n"), std::string::npos)
          << line << "\n" << run.out;
    }
  }
}

// The terminal column where the value of a report line starts: after the
// label (one word in Japanese) and its padding.
std::size_t valueColumn(const std::string& line) {
  // Skips the first word and the spaces after it and measures that prefix in terminal columns. A
  // line without a space measures whole, because find gives npos and so does find_first_not_of
  // from npos.
  std::size_t start = line.find_first_not_of(' ', line.find(' '));
  return dicelab::terminalColumns(line.substr(0, start));
}

// check, sweep and find under a ja locale: the same lines with the same
// numbers, their headings, labels and verdicts in Japanese.
TEST(DicelabLanguageTest, CheckAndSweepSpeakJapanese) {
  // One folder for the whole test: check reads the run folders that the simulate runs below write
  // into it.
  TempDir dir;
  // A CSV run with --data-dir writes its result files into the named subfolder, here "agrees",
  // which check must then accept.
  ASSERT_EQ(runDicelabIn(dir, {}, {"simulate", "3d6", "--law", "engine",
                                   "--seed", "5", "--trials", "20000",
                                   "--format", "csv", "--data-dir", "agrees"})
                .status,
            0);
  // Results of 3d6 under the law of 2d6: more than it can give.
  ASSERT_EQ(runDicelabIn(dir, {}, {"simulate", "3d6", "--law", "engine",
                                   "--seed", "5", "--trials", "20000",
                                   "--format", "csv", "--data-dir", "differs"})
                .status,
            0);
  // The assertion keeps replace from being called with npos when the settings text is absent. Only
  // the first "3D6" is rewritten.
  std::string stat = dir.read("differs/stat.dat");
  ASSERT_NE(stat.find("3D6"), std::string::npos);
  dir.write("differs/stat.dat", stat.replace(stat.find("3D6"), 3, "2D6"));

  // One command, its status, and what the Japanese report must show.
  struct Row {
    std::vector<std::string> arguments;
    int status;
    std::vector<std::string> labels;  // in Japanese, line by line
    std::string lastLineStart;  // of the last line before the footnote
    std::string footnote;       // the last line, when not empty
  };
  // A check that disagrees ends with status 1 in both languages; the other commands end with 0.
  const Row rows[] = {
      {{"check", "agrees"},
       0,
       {"フォルダ", "設定", "出目の法則", "有効な試行", "平均", "カイ二乗",
        "ダイス数超過", "判定"},
       "判定             実行結果は厳密な分布と一致します (p >= 0.001、|z| < 4)",
       ""},
      {{"check", "differs"},
       1,
       {"フォルダ", "設定", "出目の法則", "有効な試行", "平均", "カイ二乗",
        "ダイス数超過", "判定"},
       "判定             実行結果は厳密な分布と一致しません: ",
       ""},
      {{"sweep", "--faces", "6", "--dice", "1..2", "--extra", "0..3",
        "--seed", "3", "--trials", "1000", "--rule"},
       0,
       {"d6、ダイス 1..2 個、追加ダイス 0..3 個、ダイス修正ルールあり、fair の出目",
        "シミュレーションの行: 各 1,000 回、シード 3",
        "± は標準誤差、< は容量エラーのなかった行での P(超過) の厳密な 95% 上限",
        "面数  ダイス  追加  修正  出目の法則  方法"},
       "   6       2     3     1  fair        シミュレーション  ",
       "* 平均、標準偏差、中央値は有効な試行だけのものです: 試行の 1% を超える割合が"
       "ダイス数超過で終わります"},
      {{"find", "--faces", "6", "--dice", "2..3", "--rule", "both", "--mean",
        "13.5", "--at-least", "4", "--chance", "0.95", "--seed", "1"},
       0,
       {"出目の法則: fair ダイス",
        "目標: 平均が 13.5 に近い; P(結果 >= 4) が 95% 以上",
        "目標を満たす設定: 3 個 (計算した 4 個のうち 1 個を除外)", "",
        "設定  方法     平均  標準偏差  中央値  P(超過)     rho  4 以上     距離"},
       "3d6r  厳密  ",
       ""},
      {{"sweep", "--faces", "6", "--dice", "6..7", "--rule", "both",
        "--at-least", "30", "--seed", "3"},
       0,
       {"d6、ダイス 6..7 個、追加ダイス 0..0 個、ダイス修正ルールなしとあり、fair の出目",
        "シミュレーションの行: 各 100,000 回、シード 3",
        "面数  ダイス  追加  修正  出目の法則  方法      平均  標準偏差  中央値  "
        "P(超過)      rho    >=30  注記"},
       "   6       7     0     0  fair        厳密  45.41367    10.153      44        "
       "0  0.16667  97.53%  ダイス修正ルールは適用されません: ダイスが面数より多いと"
       "最初のロールに必ず組ができる",
       ""},
  };
  // Both languages run in the shared folder, so check sees the same agrees and differs folders
  // each time.
  for (const Row& row : rows) {
    Outcome english = runDicelabIn(dir, {}, row.arguments);
    Outcome japanese = runDicelabIn(dir, {"LANG=ja_JP.UTF-8"}, row.arguments);
    EXPECT_EQ(english.status, row.status) << english.err;
    EXPECT_EQ(japanese.status, row.status) << japanese.err;
    std::vector<std::string> en = lines(english.out);
    std::vector<std::string> ja = lines(japanese.out);
    ASSERT_EQ(en.size(), ja.size()) << japanese.out;
    EXPECT_EQ(numbers(en), numbers(ja)) << japanese.out;
    // Labels are compared as byte prefixes; an empty label, as in the find row, accepts any line.
    for (std::size_t i = 0; i < row.labels.size(); ++i) {
      EXPECT_EQ(ja[i].substr(0, row.labels[i].size()), row.labels[i]);
    }
    // Every line of a Japanese check report must have its value at column 17. That includes blank
    // lines, which measure 0, so a check report may hold no empty line.
    if (row.arguments[0] == "check") {
      for (const std::string& line : ja) EXPECT_EQ(valueColumn(line), 17u) << line;
    }
    // With a footnote, the footnote must be the last line and lastLineStart is checked against the
    // line before it; otherwise lastLineStart is checked against the last line.
    std::size_t last = ja.size() - 1;
    if (!row.footnote.empty()) {
      EXPECT_EQ(ja[last--], row.footnote);
    }
    EXPECT_EQ(ja[last].substr(0, row.lastLineStart.size()), row.lastLineStart);
  }
  // The verdict a program reads stays English.
  const std::vector<std::string> json = {"check", "differs", "--format", "json"};
  // A JSON check report keeps the English verdict text.
  Outcome english = runDicelabIn(dir, {}, json);
  EXPECT_NE(english.out.find("\"verdict\":\"the run does not agree"),
            std::string::npos);
  // The whole JSON output under a Japanese LANG must match the English one byte for byte.
  EXPECT_EQ(runDicelabIn(dir, {"LANG=ja_JP.UTF-8"}, json).out, english.out);
}

// A suggestion for a mistyped command, and the words of the help.
TEST(DicelabLanguageTest, SuggestionAndHelpSpeakJapanese) {
  // A command, its status, and one whole line it must print.
  struct Row {
    std::vector<std::string> arguments;
    int status;
    std::string expected;  // a line of standard error, or of the help
  };
  // A mistyped subcommand is a usage error, status 2, with a suggestion; the help rows end with 0.
  const Row rows[] = {
      {{"simulat", "4d6"},
       2,
       "dicelab: 'simulat' は dicelab のコマンドではありません。simulate "
       "のことですか? コマンドは simulate, merge, exact, plot, check, compare, "
       "sweep, find, report です"},
      {{"sweep", "--help"},
       0,
       "  -f,--format text|json|csv   text: 人が読む報告、json: "
       "一つのオブジェクト、csv: 設定ごとに 1 行、その数値と求めた確率"},
      {{"sweep", "--help"},
       0,
       "  -r,--rule [off|on|both]     ダイス修正ルールを、それが働くすべての"
       "設定で: off は使わない、on (--rule のみでも可) は使う、both "
       "は各設定のルールなしとありの行を並べる"},
      {{"check", "--help"},
       0,
       "  -f,--format text|json|csv   text: 人が読む報告、json: "
       "一つのオブジェクト、csv: カイ二乗検定の階級と、その観測度数および期待度数"},
  };
  for (const Row& row : rows) {
    Outcome run = runDicelab({"LANG=ja_JP.UTF-8"}, row.arguments);
    EXPECT_EQ(run.status, row.status) << row.expected;
    // The expected line is looked for in standard output when the run succeeds and in standard
    // error when it fails.
    std::vector<std::string> shown = lines(row.status == 0 ? run.out : run.err);
    // std::find needs an exact whole line, not a substring.
    EXPECT_NE(std::find(shown.begin(), shown.end(), row.expected), shown.end())
        << (row.status == 0 ? run.out : run.err);
  }
}

// The command that repeats an interrupted run's trials, told in Japanese; the
// command itself stays as it is typed.
TEST(DicelabLanguageTest, InterruptedRunTellsItsCommandInJapanese) {
  // 1e12 trials keeps the run going until the interrupt arrives.
  TempDir dir;
  ProcessOptions options;
  options.arguments = {"simulate", "3d6", "--trials", "1e12", "--seed", "4",
                       "--format", "json"};
  options.workDir = dir.path();
  options.stderrFile = dir.file("stderr.txt");
  options.environment = {"LANG=ja_JP.UTF-8"};
  // The callback runs while the program is alive. After the wait it gives the trials 200
  // milliseconds before sending SIGINT.
  options.whileRunning = [](pid_t pid) {
    EXPECT_TRUE(awaitSignalCaught(pid, SIGINT));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    kill(pid, SIGINT);
  };
  ProcessResult run = runProgram(DICELAB_PATH, options);
  // 130 is 128 plus SIGINT's number 2.
  EXPECT_EQ(run.exitStatus, 130);
  const std::string told = dir.read("stderr.txt");
  // The trial count in the repeat command depends on how far the run got, so only the text before
  // it and the seed after it are fixed.
  EXPECT_TRUE(told.starts_with("dicelab: 中断しました。この数値は次のコマンドと同じです: "
                               "dicelab simulate 3d6 --trials "))
      << told;
  EXPECT_TRUE(told.ends_with(" --seed 4\n")) << told;
}

// The time a run took, the one thing two runs of one seed do not share.
std::string withoutTimes(std::string json) {
  // For "\"elapsed_seconds\":0.42," the value up to the next ',' or '}' becomes "-", giving
  // "\"elapsed_seconds\":-,". Searching again from at + 1 covers every occurrence of each key.
  for (const std::string key : {"\"elapsed_seconds\":", "\"trials_per_second\":"}) {
    for (std::size_t at = json.find(key); at != std::string::npos;
         at = json.find(key, at + 1)) {
      const std::size_t value = at + key.size();
      const std::size_t end = json.find_first_of(",}", value);
      json.replace(value, end - value, "-");
    }
  }
  return json;
}

// JSON and CSV must not follow the message or number locale at all.
TEST(DicelabLanguageTest, MachineFormatsAreTheSameInEveryLanguage) {
  const std::vector<std::string> arguments = {
      "simulate", "5d6", "--seed", "11", "--trials", "5000", "--threads", "1",
      "--format"};
  std::vector<std::string> json = arguments;
  json.push_back("json");
  std::vector<std::string> csv = arguments;
  csv.push_back("csv");
  Outcome englishJson = runDicelab({}, json);
  Outcome englishCsv = runDicelab({}, csv);
  ASSERT_EQ(englishJson.status, 0);
  ASSERT_EQ(englishCsv.status, 0);
  // A de_DE number locale would write decimals with a comma, so the CSV must show a decimal point
  // for the comparison below to mean anything.
  ASSERT_NE(englishCsv.out.find("0."), std::string::npos);  // decimals shown
  std::vector<Environment> environments(std::begin(kJapaneseEnvironments),
                                        std::end(kJapaneseEnvironments));
  // LC_ALL in German, and a German LC_NUMERIC under a Japanese LANG, must leave both formats
  // untouched.
  environments.push_back({"LC_ALL=de_DE.UTF-8"});
  environments.push_back({"LANG=ja_JP.UTF-8", "LC_NUMERIC=de_DE.UTF-8"});
  for (const Environment& environment : environments) {
    Outcome otherJson = runDicelab(environment, json);
    Outcome otherCsv = runDicelab(environment, csv);
    EXPECT_EQ(withoutTimes(otherJson.out), withoutTimes(englishJson.out))
        << environment[0];
    // The CSV holds no run time, so it is compared whole.
    EXPECT_EQ(otherCsv.out, englishCsv.out) << environment[0];
  }
}

// Option errors of plot and compare, and plot's help, in Japanese.
TEST(DicelabLanguageTest, ChartOptionsSpeakJapanese) {
  struct Row {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Row rows[] = {
      {{"plot", "2d6", "--scale", "5"},
       "dicelab plot: --scale は 1 から 4 までの数です ('5' は不可)\n"},
      {{"plot", "2d6", "--x-range", "2..12", "--mark", "13"},
       "dicelab plot: --mark 13 が --x-range 2..12 の外にあります\n"},
      {{"compare", "2d6", "3d6", "--log"},
       "dicelab compare: --log は --plot とともに使います\n"},
  };
  for (const Row& row : rows) {
    Outcome run = runDicelab({"LANG=ja_JP.UTF-8"}, row.arguments);
    EXPECT_EQ(run.status, 2);
    // Every usage error ends with the same hint, which names the subcommand that failed.
    EXPECT_EQ(run.err, row.err + "使い方は 'dicelab " + row.arguments[0] +
                           " --help' で表示されます。\n");
  }
  // The help texts are searched as substrings, because their lines and padding are not fixed here.
  Outcome help = runDicelab({"LANG=ja_JP.UTF-8"}, {"plot", "--help"});
  ASSERT_EQ(help.status, 0);
  for (const char* text :
       {"出目合計 A から B までだけを描く", "確率の軸を対数目盛にする",
        "P(出目合計 >= X) を添える", "PNG グラフの幅",
        "ファイルには 96 dpi のこの倍の密度を記す",
        "名前が .png で終われば PNG 画像"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

// The cells of a page's tables, in order.
std::vector<std::string> tableCells(const std::string& html) {
  // Only plain "<td>" openings count, so header cells and cells with attributes are left out. A
  // cell with no closing tag runs to the end of the page.
  std::vector<std::string> found;
  for (std::size_t at = html.find("<td>"); at != std::string::npos;
       at = html.find("<td>", at)) {
    // The search moves past "<td>", so the next find starts inside this cell and cannot find the
    // same cell again.
    at += 4;
    found.push_back(html.substr(at, html.find("</td>", at) - at));
  }
  return found;
}

// The report page is in the reader's language, but its table cells must hold the same numbers in
// both languages.
TEST(DicelabLanguageTest, TheReportPageIsInTheReadersLanguageWithTheSameNumbers) {
  struct Row {
    Environment environment;
    std::string language;
    std::vector<std::string> texts;
    std::string err;
  };
  const Row rows[] = {
      {{},
       "<html lang=\"en\">",
       {"<h2>Comparison</h2>", "<th scope=\"col\">P(result &gt;= r)</th>",
        "<dt>dropped</dt>", "<td>exact</td>"},
       "dicelab: report written to page.html\n"},
      {{"LANG=ja_JP.UTF-8"},
       "<html lang=\"ja\">",
       {"<h2>比較</h2>", "<th scope=\"col\">P(出目合計 &gt;= r)</th>",
        "<dt>省いたもの</dt>", "<td>厳密</td>"},
       "dicelab: レポートを page.html に書き込みました\n"},
  };
  // The numbers of each row's table cells, in row order: English first, then Japanese.
  std::vector<std::vector<std::string>> cells;
  for (const Row& row : rows) {
    // A fresh folder per row, so the Japanese run cannot read the page the English run wrote.
    TempDir dir;
    Outcome run = runDicelabIn(dir, row.environment,
                               {"report", "2d6", "3d6e1", "--at-least", "9",
                                "-o", "page.html"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, row.err);
    const std::string page = dir.read("page.html");
    EXPECT_NE(page.find(row.language), std::string::npos) << row.language;
    for (const std::string& text : row.texts) {
      EXPECT_NE(page.find(text), std::string::npos) << text;
    }
    cells.push_back(numbers(tableCells(page)));
  }
  // Asserting more than 30 numbers keeps the comparison from passing on two empty or nearly empty
  // tables.
  ASSERT_GT(cells[0].size(), 30u);
  EXPECT_EQ(cells[0], cells[1]);
}

TEST(DicelabLanguageTest, RunFolderMessagesAreTranslated) {
  TempDir dir;
  // "2D6/追加:0/修正:0" in code page 932, and 1000 trials.
  dir.write("stat.dat",
            "2D6/\x92\xc7\x89\xc1:0/\x8f\x43\x90\xb3:0\r\n"
            "1000.000000\r\n7.000000\r\n12.000000\r\n2.000000\r\n");
  // 500 pairs of 2 and 12 make 1000 results with mean 7, maximum 12 and minimum 2, matching the
  // stat.dat lines above.
  std::string data;
  for (int i = 0; i < 500; ++i) data += "2.000000\r\n12.000000\r\n";
  dir.write("data.dat", data);
  dir.write("s_data.dat", "5.000000,500.500000\r\n9.000000,499.500000\r\n");
  struct Row {
    std::vector<std::string> arguments;
    int status;
    std::string err;
  };
  // There is no "run" folder, so check ends with status 2 and points to the runs that create one.
  const Row rows[] = {
      {{"check", "run"},
       2,
       "dicelab: run/stat.dat がありません。dicetrial か dicelab simulate "
       "--data-dir の実行で作られます\n"},
      {{"plot", "-o", "chart.svg"},
       0,
       "dicelab: ./s_data.dat が壊れています: 1 行目の度数 500.5 が整数では"
       "ありません。各行には階級と整数の度数が必要です。グラフは data.dat を"
       "描きます\n"
       "dicelab: グラフを chart.svg に書き込みました\n"},
  };
  // Every row runs in the same folder, and stderr.txt is rewritten each time before it is read.
  for (const Row& row : rows) {
    ProcessOptions options;
    options.arguments = row.arguments;
    options.workDir = dir.path();
    options.stderrFile = dir.file("stderr.txt");
    options.environment = Environment{"LANG=ja_JP.UTF-8"};
    ProcessResult result = runProgram(DICELAB_PATH, options);
    EXPECT_EQ(result.exitStatus, row.status) << row.arguments[0];
    EXPECT_EQ(dir.read("stderr.txt"), row.err);
  }
}

// Whole numbers in text reports grouped as the locale of numbers groups
// them, with the locales compiled for the test (LOCPATH), as the machine
// may have none generated; never a seed, nor JSON or CSV.
TEST(DicelabLanguageTest, TextReportsGroupWholeNumbersAsTheLocaleDoes) {
  // The locales named in the rows are loaded from this folder.
  const std::string locales = std::string("LOCPATH=") + DICELAB_TEST_LOCALES;
  // Read by the sanitizers' build only.
  const std::string leak = std::string("LSAN_OPTIONS=suppressions=") + DICELAB_LOCPATH_LEAK;
  // An environment and the trial count 200000 as the text report must show it.
  struct Row {
    Environment environment;
    const char* trials;  // 200000 as the text report writes it
  };
  // The Indian grouping gives 2,00,000. LC_ALL=C wins over LC_NUMERIC, LC_MESSAGES does not change
  // grouping, and a locale that does not exist falls back to 200,000.
  const Row rows[] = {
      {{}, "200,000"},
      {{"LC_ALL=C"}, "200,000"},
      {{"LANG=C.UTF-8"}, "200,000"},
      {{"LANG=en_US.UTF-8"}, "200,000"},
      {{"LANG=ja_JP.UTF-8"}, "200,000"},
      {{"LANG=en_US.UTF-8", "LC_NUMERIC=en_IN.UTF-8"}, "2,00,000"},
      {{"LC_NUMERIC=en_IN.UTF-8", "LC_ALL=C"}, "200,000"},
      {{"LC_MESSAGES=en_IN.UTF-8", "LANG=en_US.UTF-8"}, "200,000"},
      // Its groups are separated by a point, which our decimals keep.
      {{"LC_ALL=de_DE.UTF-8"}, "200 000"},
      {{"LANG=xx_NOWHERE.UTF-8"}, "200,000"},
  };
  // A seed of seven digits would show as 1,234,567 if it were grouped; that is checked below.
  const std::vector<std::string> text = {"simulate", "1d6", "--seed", "1234567",
                                         "--trials", "200000", "--threads", "1"};
  // The JSON and CSV runs with no environment at all are the references every row must match.
  std::vector<std::string> json = text, csv = text;
  json.insert(json.end(), {"--format", "json"});
  csv.insert(csv.end(), {"--format", "csv"});
  const Outcome plainJson = runDicelab({}, json);
  const Outcome plainCsv = runDicelab({}, csv);
  // 200000 trials of one d6 give about 200000 / 6 ≈ 33333 per face, so each count begins with 33.
  ASSERT_NE(plainCsv.out.find(",33"), std::string::npos);  // counts of 1d6
  // Each row is copied so that the locale folder and sanitizer entries can be appended without
  // changing the table. For the empty row, environment[0] is then the LOCPATH entry.
  for (Row row : rows) {
    row.environment.insert(row.environment.end(), {locales, leak});
    const std::string name = row.environment[0];
    Outcome run = runDicelab(row.environment, text);
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> report = lines(run.out);
    ASSERT_GE(report.size(), 4u) << run.out;
    // The third line of the text report ends with the grouped trial count.
    EXPECT_EQ(report[2].substr(report[2].size() - std::string(row.trials).size()),
              row.trials)
        << name << ": " << report[2];
    // The seed, to be typed back.
    EXPECT_NE(run.out.find(" 1234567\n"), std::string::npos) << name;
    EXPECT_EQ(run.out.find("1,234,567"), std::string::npos) << name;
    EXPECT_EQ(withoutTimes(runDicelab(row.environment, json).out),
              withoutTimes(plainJson.out))
        << name;
    EXPECT_EQ(runDicelab(row.environment, csv).out, plainCsv.out) << name;
  }
}

}  // namespace
