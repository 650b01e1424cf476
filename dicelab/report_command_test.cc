// dicelab report as a user runs it: the page holds the command that makes
// it again, and that command does, byte for byte, simulated settings and a
// drawn seed included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dicelab/testing/command_run.h"
#include "tests/process_runner.h"

namespace dicelab {
namespace {

// The words of the page's command line, read back as a POSIX shell reads
// the single quotes the page writes.
std::vector<std::string> commandWords(const std::string& page) {
  const std::size_t start = page.find("<code>") + 6;
  std::string command = page.substr(start, page.find("</code>", start) - start);
  for (const auto& [entity, character] :
       std::vector<std::pair<std::string, std::string>>{
           {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}}) {
    for (std::size_t at; (at = command.find(entity)) != std::string::npos;) {
      command.replace(at, entity.size(), character);
    }
  }
  std::vector<std::string> words(1);
  bool quoted = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '\'') {
      quoted = !quoted;
    } else if (c == '\\' && !quoted && i + 1 < command.size()) {
      words.back() += command[++i];
    } else if (c == ' ' && !quoted) {
      words.emplace_back();
    } else {
      words.back() += c;
    }
  }
  return words;
}

TEST(ReportCommandTest, ThePagesCommandMakesThePageAgain) {
  TempDir dir;
  const std::string page = dir.file("my page.html");
  struct Case {
    std::vector<std::string> arguments;
    std::string commandStart;  // as the page shows it
  };
  const Case cases[] = {
      // Simulated (rho > 1) beside exact, the seed drawn by the program.
      {{"report", "4d6e4", "3d6e1", "--trials", "2_000", "--between", "10..20",
        "-o", page},
       "dicelab report 4d6e4 3d6e1 --between 10..20 --trials 2_000 --seed "},
      {{"report", "2d6", "--law", "engine", "--at-most", "5", "--seed", "9",
        "--title", "it's <mine> & \"yours\"", "-o", page},
       "dicelab report 2d6 --law engine --at-most 5 --seed 9 --title "
       "&apos;it&apos;\\&apos;&apos;s &lt;mine&gt; &amp; &quot;yours&quot;&apos; "
       "-o &apos;"},
      // The charts' options, which the pointer's frame follows.
      {{"report", "3d6", "4d6", "--x-range", "5..20", "--log", "--mark", "12",
        "-o", page},
       "dicelab report 3d6 4d6 --x-range 5..20 --log --mark 12 --seed "},
  };
  for (const Case& c : cases) {
    const CommandOutcome first = runDicelabWith(c.arguments);
    ASSERT_EQ(first.status, ExitStatus::kDone) << first.err;
    EXPECT_EQ(first.out, "");
    const std::string html = dir.read("my page.html");
    EXPECT_NE(html.find("<code>" + c.commandStart), std::string::npos) << html;
    std::vector<std::string> words = commandWords(html);
    ASSERT_GT(words.size(), 2u);
    ASSERT_EQ(words[0], "dicelab");
    EXPECT_EQ(words.back(), page);
    words.erase(words.begin());
    const CommandOutcome again = runDicelabWith(words);
    ASSERT_EQ(again.status, ExitStatus::kDone) << again.err;
    EXPECT_EQ(dir.read("my page.html"), html) << c.commandStart;
  }
}

TEST(ReportCommandTest, TheChartsDrawTheAskedRangeAndMark) {
  TempDir dir;
  const CommandOutcome run = runDicelabWith(
      {"report", "3d6", "4d6", "--x-range", "5..20", "--mark", "12", "-o",
       dir.file("page.html")});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const std::string html = dir.read("page.html");
  // Both charts, with the range's whole steps, so that the pointer finds
  // each result where it is drawn.
  const std::string frame = "data-x-min=\"4.5\" data-x-max=\"20.5\"";
  const std::size_t first = html.find(frame);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(html.find(frame, first + 1), std::string::npos);
  EXPECT_NE(html.find("P(result \xe2\x89\xa5 12) = "), std::string::npos);
}

TEST(ReportCommandTest, ASimulatedSettingShowsItsErrorsTrialsAndSeed) {
  TempDir dir;
  const CommandOutcome run = runDicelabWith(
      {"report", "4d6e4", "3d6e1", "--trials", "2000", "--seed", "3", "-o",
       dir.file("page.html")});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const std::string html = dir.read("page.html");
  for (const std::string& text :
       {std::string("<td>simulation</td><td>15.21 ± 0.31</td>"),
        std::string("<dd>71.3% ± 1.0% (simulation; ± is the standard error)</dd>"),
        std::string("<dd>1.700: 1 or above: groups can grow without end"),
        std::string("<p>seed 3: 2,000 trials of each simulated setting (4d6e4)</p>"),
        std::string("<td>exact</td><td>19.4541</td>"),
        std::string("<dd>0.4689: below 1: groups die out"),
        std::string("<dd>the 1,426 trials of 2,000 played that ended in the "
                    "capacity error</dd>")}) {
    EXPECT_NE(html.find(text), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace dicelab
