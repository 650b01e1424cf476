// dicelab's command line as a whole: what every command reads alike.
#include "dicelab/dicelab_main.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

// Everything before the first newline; text without one is returned whole, since find gives npos
// and substr stops at the end.
std::string firstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// A script's unset variable is no option left out: it must not draw a fresh
// seed, write no folder or draw no chart.
TEST(DicelabMainTest, AnEmptyValueIsAUsageErrorNamingIt) {
  struct Row {
    std::vector<std::string> arguments;
    const char* named;
  };
  // Every option that takes a value gets an empty one, in both spellings where there are two. -s
  // and -o are named by their long forms --seed and --output, --extra= empties the value through
  // '=', and bare positionals are named by their role: setting, source, folder.
  const Row rows[] = {
      {{"simulate", "2d6", "--seed", ""}, "dicelab simulate: --seed: "},
      {{"simulate", "2d6", "-s", ""}, "dicelab simulate: --seed: "},
      {{"simulate", "2d6", "--data-dir", ""}, "dicelab simulate: --data-dir: "},
      {{"simulate", "2d6", "--plot", ""}, "dicelab simulate: --plot: "},
      {{"simulate", "2d6", "--trials", ""}, "dicelab simulate: --trials: "},
      {{"simulate", "2d6", "--threads", ""}, "dicelab simulate: --threads: "},
      {{"simulate", "2d6", "--law", ""}, "dicelab simulate: --law: "},
      {{"simulate", "2d6", "--format", ""}, "dicelab simulate: --format: "},
      {{"simulate", "2d6", "--extra="}, "dicelab simulate: --extra: "},
      {{"simulate", ""}, "dicelab simulate: setting: "},
      {{"exact", "2d6", "--tail", ""}, "dicelab exact: --tail: "},
      {{"exact", "2d6", "--plot", ""}, "dicelab exact: --plot: "},
      {{"plot", "2d6", "-o", ""}, "dicelab plot: --output: "},
      {{"plot", "2d6", "--title", ""}, "dicelab plot: --title: "},
      {{"plot", ""}, "dicelab plot: source: "},
      {{"check", ""}, "dicelab check: folder: "},
      {{"sweep", "--faces", "", "--dice", "1"}, "dicelab sweep: --faces: "},
      {{"sweep", "--faces", "6", "--dice", "1", "--seed", ""},
       "dicelab sweep: --seed: "},
  };
  // Only the first line of standard error is compared, so whatever follows it may change; standard
  // output must stay empty.
  for (const Row& row : rows) {
    CommandOutcome run = runDicelabWith(row.arguments);
    // Streaming the expected prefix tells which row failed.
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.named;
    EXPECT_EQ(run.out, "") << row.named;
    EXPECT_EQ(firstLine(run.err),
              std::string(row.named) +
                  "an empty value is no value: give one, or leave the option "
                  "out");
  }
}

// Every whole number is read alike: digit groups and the 1e6 forms are taken
// everywhere, hexadecimal nowhere, and a refusal names the option and its
// limits.
TEST(DicelabMainTest, OneGrammarForEveryWholeNumber) {
  struct Row {
    std::vector<std::string> arguments;
    const char* error;
  };
  // Ten trials and seed 1 keep every accepted run short and its figures fixed.
  const std::vector<std::string> simulate = {"simulate", "2d6", "-t", "10",
                                             "-s", "1"};
  // `more` is taken by value and appended to a copy of the base, so the base is unchanged for the
  // next row.
  auto simulateWith = [&](std::vector<std::string> more) {
    std::vector<std::string> arguments = simulate;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
  };
  // The --extra limit is the faces less 2: 4 for d6, 6 for d8. -2147483649 is one below the lowest
  // int and 99999999999999999999 is above every 64-bit value, so both must be refused rather than
  // wrapped.
  const Row rows[] = {
      {{"simulate", "2d6", "--trials", "0x10"},
       "dicelab simulate: --trials must be a whole number from 1 to 10^15, "
       "not '0x10'"},
      {{"simulate", "2d6", "--seed", "0x10"},
       "dicelab simulate: --seed must be a whole number from 0 to "
       "18446744073709551615, not '0x10'"},
      {simulateWith({"--threads", "0x2"}),
       "dicelab simulate: --threads must be a whole number from 1 to 1024, "
       "not '0x2'"},
      {simulateWith({"--threads", "-1"}),
       "dicelab simulate: --threads must be a whole number from 1 to 1024, "
       "not '-1'"},
      {simulateWith({"--extra", "0x1"}),
       "dicelab simulate: --extra must be a whole number from -2147483648 to "
       "the faces less 2 (4 for d6), not '0x1'"},
      {simulateWith({"--extra", "99999999999999999999"}),
       "dicelab simulate: --extra must be a whole number from -2147483648 to "
       "the faces less 2 (4 for d6), not '99999999999999999999'"},
      {simulateWith({"--extra", "-2147483649"}),
       "dicelab simulate: --extra must be a whole number from -2147483648 to "
       "the faces less 2 (4 for d6), not '-2147483649'"},
      {simulateWith({"--extra", "1.5"}),
       "dicelab simulate: --extra must be a whole number from -2147483648 to "
       "the faces less 2 (4 for d6), not '1.5'"},
      {{"exact", "4d8", "--extra", "x"},
       "dicelab exact: --extra must be a whole number from -2147483648 to the "
       "faces less 2 (6 for d8), not 'x'"},
      {{"plot", "4d6", "--extra", "0x1"},
       "dicelab plot: --extra must be a whole number from -2147483648 to the "
       "faces less 2 (4 for d6), not '0x1'"},
      // The setting is told first: without it the limit is unknown.
      {{"exact", "4x8", "--extra", "x"},
       "dicelab exact: '4x8' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
      {{"sweep", "--faces", "0x6", "--dice", "1"},
       "dicelab sweep: --faces must be a whole number from 2 to 100, not "
       "'0x6'"},
      {{"sweep", "--faces", "6", "--dice", "0x1"},
       "dicelab sweep: --dice must be a whole number or a range A..B from 0 "
       "to 10000, not '0x1'"},
      {{"sweep", "--faces", "6", "--dice", "1", "--extra", "-0x1"},
       "dicelab sweep: --extra must be a whole number or a range A..B from -1 "
       "to 4, not '-0x1'"},
      {{"sweep", "--faces", "6", "--dice", "1", "--trials", "1e13"},
       "dicelab sweep: --trials must be a whole number from 1 to 10^12, not "
       "'1e13'"},
  };
  // The first line of standard error must be the whole message, the option's range included.
  for (const Row& row : rows) {
    CommandOutcome run = runDicelabWith(row.arguments);
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.error;
    EXPECT_EQ(firstLine(run.err), row.error);
  }

  // Forms that must be taken: 1e0 is 1, 2e0 is 2, -1_0 is -10, 1_0 is 10, and 1.5e1 is 15, a whole
  // number though written with a point. In sweep, 1e0..2 is the range 1 to 2 and 1e1 is 10; 1.5
  // alone is refused above.
  const std::vector<std::string> taken[] = {
      simulateWith({"--extra", "1e0", "--threads", "2e0"}),
      {"simulate", "2d6", "--extra", "-1_0", "--trials", "1_0", "-s", "1.5e1"},
      {"sweep", "--faces", "6e0", "--dice", "1e0..2", "--extra", "-1..0",
       "-t", "1e1", "-s", "1_0"},
  };
  for (const auto& arguments : taken) {
    CommandOutcome run = runDicelabWith(arguments);
    EXPECT_EQ(run.status, ExitStatus::kDone) << run.err;
  }
}

TEST(DicelabMainTest, AShortOptionTakesNoEqualsSign) {
  struct Row {
    std::vector<std::string> arguments;
    const char* error;
  };
  // The last row has no subcommand, so the message carries only the program's name. The hint
  // rewrites the argument as the option and its value apart.
  const Row rows[] = {
      {{"simulate", "2d6", "-e=1"},
       "dicelab simulate: -e=1: a short option takes its value without '=': "
       "-e 1"},
      {{"sweep", "--faces", "6", "--dice", "1", "-t=10"},
       "dicelab sweep: -t=10: a short option takes its value without '=': "
       "-t 10"},
      {{"-e=1"},
       "dicelab: -e=1: a short option takes its value without '=': -e 1"},
  };
  for (const Row& row : rows) {
    CommandOutcome run = runDicelabWith(row.arguments);
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.error;
    EXPECT_EQ(firstLine(run.err), row.error);
  }
  // After "--" it is no option: a folder may have that name.
  CommandOutcome folder = runDicelabWith({"check", "--", "-e=1"});
  EXPECT_EQ(folder.err.find("short option"), std::string::npos) << folder.err;
  EXPECT_NE(folder.err.find("-e=1"), std::string::npos) << folder.err;
}

// --help and --version are output like any other: one that cannot be
// written is a failed write.
TEST(DicelabMainTest, HelpAndVersionThatCannotBeWritten) {
  // These rows are argv as the program gets it, with the program's name first, since runDicelab is
  // called directly here.
  struct Row {
    std::vector<const char*> arguments;
    const char* error;
  };
  const Row rows[] = {
      {{"dicelab", "--help"},
       "dicelab: the help could not be written to standard output\n"},
      {{"dicelab", "sweep", "--help"},
       "dicelab: the help could not be written to standard output\n"},
      {{"dicelab", "--version"},
       "dicelab: the version could not be written to standard output\n"},
  };
  for (const Row& row : rows) {
    std::ostringstream out;
    // The bad bit makes every write to `out` fail, as a closed standard output would.
    out.setstate(std::ios::badbit);
    std::ostringstream err;
    ProgramStreams streams{out, err, 0};
    EXPECT_EQ(runDicelab(static_cast<int>(row.arguments.size()),
                         row.arguments.data(), streams),
              ExitStatus::kOutputFailed);
    // Standard error must hold this one line and nothing more, and the status must be
    // kOutputFailed, not kDone.
    EXPECT_EQ(err.str(), row.error);
  }
}

// What the user typed is echoed in messages; on a terminal it must not drive
// the terminal (a title set, the screen cleared), redirected it keeps its
// bytes.
TEST(DicelabMainTest, EchoedInputShowsItsControlsOnATerminal) {
  struct Row {
    std::vector<std::string> arguments;
    const char* typed;
    const char* shown;
  };
  // Each row gives the typed text and how a terminal must show it: ESC as ^[, BEL as ^G and DEL as
  // ^?, with every other byte as typed.
  const Row rows[] = {
      {{"check", "\x1b]2;PWNED\a"}, "\x1b]2;PWNED\a", "^[]2;PWNED^G"},
      {{"plot", "\x1b]2;PWNED\a"}, "\x1b]2;PWNED\a", "^[]2;PWNED^G"},
      {{"simulate", "\x1b[2J4d6"}, "\x1b[2J4d6", "^[[2J4d6"},
      {{"simulate", "4d6", "--seed", "1\x7f\x1b"}, "1\x7f\x1b", "1^?^["},
      {{"simulate", "4d6", "\x1b[31m"}, "\x1b[31m", "^[[31m"},
      {{"sweep", "--faces", "6", "--dice", "\x1b[H"}, "\x1b[H", "^[[H"},
  };
  for (const Row& row : rows) {
    // A width of 80 runs as on a terminal, and 0 runs as redirected.
    std::string onTerminal = runDicelabWith(row.arguments, 80).err;
    EXPECT_NE(onTerminal.find(row.shown), std::string::npos) << onTerminal;
    // No raw ESC, BEL or DEL byte may be left anywhere in the terminal's text.
    EXPECT_EQ(onTerminal.find_first_of("\x1b\x07\x7f"), std::string::npos)
        << onTerminal;
    std::string redirected = runDicelabWith(row.arguments, 0).err;
    // Redirected, the typed bytes pass through unchanged.
    EXPECT_NE(redirected.find(row.typed), std::string::npos) << redirected;
  }
}

}  // namespace
}  // namespace dicelab
