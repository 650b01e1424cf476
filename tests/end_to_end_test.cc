// The built programs, run with redirected standard input and no terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/testing/text_search.h"
#include "tests/process_runner.h"

namespace {

using common::countOf;

// Runs `program` with no arguments in `dir`, with `input` as its standard input.
ProcessResult runIn(const TempDir& dir, const char* program, std::string input) {
  ProcessOptions options;
  options.input = std::move(input);
  options.workDir = dir.path();
  return runProgram(program, options);
}

// With every answer given on a pipe and no terminal, dicetrial must finish on its own and leave
// data.dat and stat.dat.
TEST(EndToEndTest, DicetrialLeavesBothFilesAndEndsWithoutATerminal) {
  TempDir dir;
  // The last of the six answers is the number of trials, 100, which the counts below rely on.
  ProcessResult run = runIn(dir, DICETRIAL_PATH, "6\r\n4\r\n1\r\n2\r\n0\r\n100\r\n");
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 0);
  // Redirected output keeps the code page 932 bytes and CR LF line ends.
  EXPECT_EQ(run.output.substr(0, 25), "\x81\x9CKorvanda (Ver. 1.0)\x81\x9C\r\n");
  // Each of the 100 trials prints one "No. " line.
  EXPECT_EQ(countOf(run.output, "No. "), 100);
  // Every line feed must be part of a CR LF pair.
  EXPECT_EQ(countOf(run.output, "\n"), countOf(run.output, "\r\n"));
  EXPECT_TRUE(run.output.ends_with("\r\n\r\n[ Press Any Key to EXIT. ]\r\n"));
  // data.dat holds one CR LF line per result: 100 in all.
  EXPECT_EQ(countOf(dir.read("data.dat"), "\r\n"), 100);
  // The second line of stat.dat is the trial count in its 6-decimal form.
  EXPECT_TRUE(dir.read("stat.dat").starts_with("4D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:0\r\n100.000000\r\n"));
}

TEST(EndToEndTest, DicefreqCountsWhatDicetrialLeft) {
  TempDir dir;
  // Answers separated by spaces on one line work as well; this run leaves 500 results for
  // dicefreq.
  ASSERT_EQ(runIn(dir, DICETRIAL_PATH, "8 5 0 2 0 500\n").exitStatus, 0);
  // A class width of 0 is refused and asked again, so the 1 on the next line is the width used.
  ProcessResult freq = runIn(dir, DICEFREQ_PATH, "0\n1\n");
  ASSERT_FALSE(freq.timedOut);
  EXPECT_EQ(freq.signal, 0);
  EXPECT_EQ(freq.exitStatus, 0);
  EXPECT_TRUE(freq.output.starts_with("\x90\xDD\x92\xE8\x81\x46" "5D8/"));
  EXPECT_EQ(countOf(freq.output, "Warning"), 0);
  EXPECT_TRUE(freq.output.ends_with("\r\n[ Press Any Key to EXIT. ]\r\n"));

  // Every result lands in exactly one class.
  const std::string table = dir.read("s_data.dat");
  // Each line of s_data.dat is "class,count". Summing the counts must give the 500 results, and
  // every line, the last included, must end with CR LF.
  double counted = 0;
  std::size_t lines = 0;
  for (std::size_t start = 0; start < table.size();) {
    std::size_t end = table.find("\r\n", start);
    ASSERT_NE(end, std::string::npos);
    std::string line = table.substr(start, end - start);
    counted += std::stod(line.substr(line.find(',') + 1));
    ++lines;
    start = end + 2;
  }
  EXPECT_EQ(counted, 500);
  EXPECT_GT(lines, 1u);
}

// --help, --version and any other argument: an answer, a status, and no
// question asked or file touched, though answers wait on standard input.
TEST(EndToEndTest, CommandLineIsAnsweredWithoutTouchingAFile) {
  const std::string usage = "\x8E\x67\x82\xA2\x95\xFB: ";  // "使い方: "
  const std::string unknown =
      ": \x95\x73\x96\xBE\x82\xC8\x88\xF8\x90\x94\x82\xC5\x82\xB7: ";  // "不明な引数です"
  struct Row {
    const char* program;
    std::vector<std::string> arguments;
    int status;
    std::string outputStart;
    std::string errors;
  };
  const Row rows[] = {
      {DICETRIAL_PATH,
       {"--help"},
       0,
       usage + "dicetrial [--help | --version]\r\n\r\n",
       ""},
      {DICEFREQ_PATH,
       {"--help"},
       0,
       usage + "dicefreq [--help | --version]\r\n\r\n",
       ""},
      {DICETRIAL_PATH, {"--version"}, 0, "dicetrial 1.0\r\n", ""},
      {DICEFREQ_PATH, {"--version"}, 0, "dicefreq 1.0\r\n", ""},
      {DICETRIAL_PATH,
       {"--trials", "5"},
       2,
       "",
       "dicetrial" + unknown + "--trials\r\n" + usage +
           "dicetrial [--help | --version]\r\n"},
      {DICEFREQ_PATH,
       {"-h"},
       2,
       "",
       "dicefreq" + unknown + "-h\r\n" + usage +
           "dicefreq [--help | --version]\r\n"},
      {DICEFREQ_PATH,
       {"--help", "--version"},
       2,
       "",
       "dicefreq" + unknown + "--help\r\n" + usage +
           "dicefreq [--help | --version]\r\n"},
  };
  // Each row gets its own folder with a known data.dat and answers for a whole run on standard
  // input, so a program that went on to its questions would change the files checked below.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.program) + " " + row.arguments[0]);
    TempDir dir;
    dir.write("data.dat", "3.000000\r\n");
    ProcessOptions options;
    options.arguments = row.arguments;
    options.input = "6 4 1 2 0 5\n3\n";
    options.workDir = dir.path();
    options.stderrFile = dir.file("errors");
    ProcessResult run = runProgram(row.program, options);
    ASSERT_FALSE(run.timedOut);
    EXPECT_EQ(run.exitStatus, row.status);
    EXPECT_TRUE(run.output.starts_with(row.outputStart)) << run.output;
    // An error row prints nothing on standard output; its text goes to standard error alone.
    EXPECT_EQ(row.outputStart.empty(), run.output.empty());
    EXPECT_EQ(countOf(run.output, "\n"), countOf(run.output, "\r\n"));
    EXPECT_EQ(dir.read("errors"), row.errors);
    EXPECT_EQ(dir.read("data.dat"), "3.000000\r\n");
    EXPECT_FALSE(dir.exists("stat.dat"));
    EXPECT_FALSE(dir.exists("s_data.dat"));
  }
}

}  // namespace
