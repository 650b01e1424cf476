// Every dicelab command refuses a bad command line alike: status 2, nothing
// on standard output, and on standard error what is wrong, in the program's
// own words, then a hint at --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

// One bad command line and the whole first line it must print on standard error. That line also
// names the command for the --help hint: the test takes the text before its first colon, so the
// prefix ("dicelab" or "dicelab <command>") must hold no colon of its own.
struct UsageErrorRow {
  // Arguments after the program's name; runDicelabWith puts "dicelab" in front, so the empty list
  // runs the program with no subcommand at all.
  std::vector<std::string> arguments;
  const char* firstLine;
};

// The rows cover three places a command line can fail: the choice of subcommand, the option
// parsing CLI11 would otherwise word, and dicelab's own checks of values. Limits differ by
// command: --trials runs to 10^15 for simulate but to 10^12 for sweep, and both "1.5e0" (not
// whole) and "2e15" (too large) get the same message. The bound of --extra is the faces less 2, so
// 6 - 2 = 4 for d6: simulate refuses 5, and sweep's "2..5" falls outside -1 to 4.
const UsageErrorRow kUsageErrors[] = {
    {{}, "dicelab: A subcommand is required"},
    {{"roll", "4d6"},
     "dicelab: 'roll' is not a dicelab command; the commands are: simulate, "
     "merge, exact, plot, check, compare, sweep, find, report"},
    // A slip of the keyboard gets the command it was likely meant to be.
    {{"simulat", "4d6"},
     "dicelab: 'simulat' is not a dicelab command; did you mean simulate? The "
     "commands are: simulate, merge, exact, plot, check, compare, sweep, find, "
     "report"},
    {{"sweeep"},
     "dicelab: 'sweeep' is not a dicelab command; did you mean sweep? The "
     "commands are: simulate, merge, exact, plot, check, compare, sweep, find, "
     "report"},
    // Words CLI11 would say itself, said by dicelab.
    {{"simulate"}, "dicelab simulate: setting is required"},
    {{"simulate", "4d6", "7"}, "dicelab simulate: not expected: 7"},
    {{"simulate", "4d6", "--frobnicate"},
     "dicelab simulate: not expected: --frobnicate"},
    {{"simulate", "4d6", "--seed"}, "dicelab simulate: --seed needs a value"},
    {{"simulate", "4d6", "--law", "loaded"},
     "dicelab simulate: --law must be one of fair, engine, not 'loaded'"},
    {{"simulate", "4d6", "--format", "xml"},
     "dicelab simulate: --format must be one of text, json, csv, state, not "
     "'xml'"},
    {{"merge"}, "dicelab merge: PART is required"},
    {{"merge", "part-1", "--format", "state"},
     "dicelab merge: --format must be one of text, json, csv, not 'state'"},
    {{"exact"}, "dicelab exact: setting is required"},
    {{"exact", "2d6", "--tail", "x"},
     "dicelab exact: --tail takes a number, not 'x'"},
    {{"check", "run", "other"}, "dicelab check: not expected: other"},
    {{"sweep", "--dice", "1..3"}, "dicelab sweep: --faces is required"},
    {{"sweep", "--faces", "6"}, "dicelab sweep: --dice is required"},
    {{"sweep", "--faces", "6", "--dice", "1", "--rule", "maybe"},
     "dicelab sweep: --rule must be one of off, on, both, not 'maybe'"},
    {{"sweep", "--faces", "6", "--dice", "1", "--rule="},
     "dicelab sweep: --rule: an empty value is no value: give one, or leave "
     "the option out"},
    {{"sweep", "--faces", "6", "--dice", "1", "--at-least", "many"},
     "dicelab sweep: --at-least must be a whole number from 0 to 2147483647, "
     "not 'many'"},
    {{"sweep", "--faces", "6", "--dice", "1", "--between", "9..3"},
     "dicelab sweep: --between runs from low to high: 3..9, not '9..3'"},
    {{"sweep", "--faces", "1", "--dice", "1"},
     "dicelab sweep: --faces must be a whole number from 2 to 100, not '1'"},
    {{"report", "4d6"}, "dicelab report: --output is required"},
    {{"report", "-o", "page.html"}, "dicelab report: settings is required"},
    // The program's own checks.
    {{"simulate", "4d6", "--extra", "one"},
     "dicelab simulate: --extra must be a whole number from -2147483648 to "
     "the faces less 2 (4 for d6), not 'one'"},
    {{"simulate", "4d6", "--threads", "0"},
     "dicelab simulate: --threads must be a whole number from 1 to 1024, not "
     "'0'"},
    {{"simulate", "4x6"},
     "dicelab simulate: '4x6' is not a setting such as 4d6, 4d6e1 or 4d6e1r"},
    {{"simulate", "10001d6"},
     "dicelab simulate: the number of dice must be from 0 to 10000, not 10001"},
    {{"simulate", "4d101"},
     "dicelab simulate: the number of faces must be from 2 to 100, not 101"},
    {{"simulate", "4d6", "--extra", "5"},
     "dicelab simulate: --extra must be at most the faces less 2 (4 for d6), "
     "not 5"},
    {{"simulate", "4d6", "--trials", "0"},
     "dicelab simulate: --trials must be a whole number from 1 to 10^15, not "
     "'0'"},
    {{"simulate", "4d6", "--trials", "1.5e0"},
     "dicelab simulate: --trials must be a whole number from 1 to 10^15, not "
     "'1.5e0'"},
    {{"simulate", "4d6", "--trials", "2e15"},
     "dicelab simulate: --trials must be a whole number from 1 to 10^15, not "
     "'2e15'"},
    {{"simulate", "4d6", "--seed", "-1"},
     "dicelab simulate: --seed must be a whole number from 0 to "
     "18446744073709551615, not '-1'"},
    {{"simulate", "4d6", "--law", "engine", "--threads", "2"},
     "dicelab simulate: --law engine plays one stream on one thread; leave "
     "out --threads"},
    {{"exact", "4d101"},
     "dicelab exact: the number of faces must be from 2 to 100, not 101"},
    {{"exact", "2d6", "--tail", "0"},
     "dicelab exact: --tail must be from 1e-15 to 0.1, not 0"},
    {{"exact", "2d6", "--tail", "0.5"},
     "dicelab exact: --tail must be from 1e-15 to 0.1, not 0.5"},
    {{"sweep", "--faces", "6", "--dice", "1..x"},
     "dicelab sweep: --dice must be a whole number or a range A..B from 0 to "
     "10000, not '1..x'"},
    {{"sweep", "--faces", "6", "--dice", "0..10001"},
     "dicelab sweep: --dice must lie from 0 to 10000, not '0..10001'"},
    {{"sweep", "--faces", "6", "--dice", "1", "--extra", "2..5"},
     "dicelab sweep: --extra must lie from -1 to 4, not '2..5'"},
    {{"plot", "2d6", "--x-range", "9..3"},
     "dicelab plot: --x-range runs from low to high: 3..9, not '9..3'"},
    {{"plot", "2d6", "--x-range", "3..x"},
     "dicelab plot: --x-range must be a whole number or a range A..B from "
     "-2147483648 to 2147483647, not '3..x'"},
    {{"plot", "2d6", "--x-range", "2..12", "--mark", "13"},
     "dicelab plot: --mark 13 lies outside --x-range 2..12"},
    {{"plot", "2d6", "--mark", "1.5"},
     "dicelab plot: --mark must be a whole number from -2147483648 to "
     "2147483647, not '1.5'"},
    {{"plot", "2d6", "--width", "99"},
     "dicelab plot: --width must be a whole number from 100 to 10000, not "
     "'99'"},
    {{"plot", "2d6", "--scale", "4.5"},
     "dicelab plot: --scale must be a number from 1 to 4, not '4.5'"},
    {{"plot", "2d6", "--scale", "2x"},
     "dicelab plot: --scale must be a number from 1 to 4, not '2x'"},
    {{"compare", "2d6", "3d6", "--mark", "7"},
     "dicelab compare: --mark goes with --plot"},
    {{"compare", "2d6", "3d6", "--plot", "c.svg", "--x-range", "12..2"},
     "dicelab compare: --x-range runs from low to high: 2..12, not '12..2'"},
    {{"sweep", "--faces", "6", "--dice", "1", "--trials", "0"},
     "dicelab sweep: --trials must be a whole number from 1 to 10^12, not "
     "'0'"},
    {{"report", "1d6", "2d6", "3d6", "4d6", "5d6", "6d6", "7d6", "8d6", "9d6",
      "10d6", "11d6", "-o", "page.html"},
     "dicelab report: report takes from 1 to 10 settings, not 11"},
    {{"report", "4d6", "-o", "-"},
     "dicelab report: --output needs a file: a page is not for a terminal"},
    {{"report", "4d6", "--at-least", "x", "-o", "page.html"},
     "dicelab report: --at-least must be a whole number from 0 to "
     "2147483647, not 'x'"},
};

// Each row runs in this process through runDicelabWith with the default width 0, so standard error
// is not a terminal.
TEST(UsageErrorTest, EveryCommandSaysWhatIsWrongAndRunsNothing) {
  for (const UsageErrorRow& row : kUsageErrors) {
    CommandOutcome run = runDicelabWith(row.arguments);
    // The row's first line tells which row failed.
    EXPECT_EQ(run.status, ExitStatus::kUsageError) << row.firstLine;
    // A refused command line must write nothing to standard output, so no part of the command's
    // work is seen.
    EXPECT_EQ(run.out, "") << row.firstLine;
    // The command is firstLine up to its first colon: "dicelab sweep: --faces is required" gives
    // "dicelab sweep", while "dicelab: A subcommand is required" gives "dicelab". The hint
    // therefore names a subcommand only when the program recognised one. Every row's first line
    // holds a colon, so find never returns npos here.
    std::string command = row.firstLine;
    command.erase(command.find(':'));
    // Standard error must be exactly the message and the hint, each ending in a newline, with
    // nothing before or after; any extra line of detail fails the row.
    EXPECT_EQ(run.err, std::string(row.firstLine) + "\nRun '" + command +
                           " --help' for the usage.\n");
  }
}

}  // namespace
}  // namespace dicelab
