// dicelab compare run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chart/testing/svg_elements.h"
#include "dicelab/testing/command_run.h"
#include "tests/process_runner.h"

namespace dicelab {
namespace {

// 2d6 and 2d6r are computed exactly (their means are 42/5 and 1211/90, and
// 2d6 ends at 3 or below for a first roll of 1 and 2, 1/18); 3d6e4 is
// critical, so it is simulated, and most of its trials fail.
const std::vector<std::string> kArguments = {
    "compare", "2d6", "2d6r", "3d6e4", "--at-most", "3",
    "--trials", "2000", "--seed", "5"};

// Appends only --format to the shared arguments, so every format reports the same settings, trials
// and seed.
CommandOutcome compareAs(const char* format) {
  std::vector<std::string> arguments = kArguments;
  arguments.insert(arguments.end(), {"--format", format});
  return runDicelabWith(arguments);
}

TEST(CompareCommandTest, JsonHoldsEachSettingsObjectWithItsChances) {
  const CommandOutcome run = compareAs("json");
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  const nlohmann::json rows = nlohmann::json::parse(run.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]["setting"]["name"], "2d6");
  // The rows keep the order the settings were given in.
  EXPECT_EQ(rows[0]["method"], "exact");
  EXPECT_NEAR(rows[0]["mean"].get<double>(), 42.0 / 5, 1e-10);
  // The chance is checked more tightly than the mean, since 1/18 is a single probability with no
  // sum of results behind it.
  EXPECT_NEAR(rows[0]["chances"][0]["probability"].get<double>(), 1.0 / 18, 1e-13);
  EXPECT_EQ(rows[1]["setting"]["name"], "2d6r");
  EXPECT_NEAR(rows[1]["mean"].get<double>(), 1211.0 / 90, 1e-10);
  // The simulated row is simulate's object: its counts and errors.
  EXPECT_EQ(rows[2]["setting"]["name"], "3d6e4");
  EXPECT_EQ(rows[2]["method"], "simulation");
  EXPECT_EQ(rows[2]["trials"], 2000);
  EXPECT_EQ(rows[2]["seed"], 5);
  // With 2000 seeded trials, only a lower bound on the failing share is asserted, not its exact
  // value.
  EXPECT_GT(rows[2]["p_fail"].get<double>(), 0.3);
  EXPECT_TRUE(rows[2]["chances"][0]["ci95"].is_array());
}

TEST(CompareCommandTest, CsvHasOneRowPerSettingAndTheTablesAgree) {
  const CommandOutcome csv = compareAs("csv");
  ASSERT_EQ(csv.status, ExitStatus::kDone) << csv.err;
  std::vector<std::string> lines;
  // Each pass takes the text up to the next newline, so output that ends in a newline gives one
  // entry per line.
  for (std::size_t start = 0; start < csv.out.size();) {
    std::size_t end = csv.out.find('\n', start);
    lines.push_back(csv.out.substr(start, end - start));
    start = end + 1;
  }
  // The four lines are the header and one row for each of the three settings.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0],
            "setting,dice,faces,extra,rule,law,method,trials,mean,mean_stderr,"
            "sd,sd_stderr,median,p_fail,p_fail_stderr,p_fail_method,p_fail_low,"
            "p_fail_high,rho,at_most_3,"
            "at_most_3_stderr,at_most_3_ci95_low,at_most_3_ci95_high");
  // An exact row leaves trials and mean_stderr empty, and its mean 42/5 is written as the shortest
  // form, 8.4.
  EXPECT_TRUE(lines[1].starts_with("2d6,2,6,0,0,fair,exact,,8.4,,")) << lines[1];
  EXPECT_TRUE(lines[3].starts_with("3d6e4,3,6,4,0,fair,simulation,2000,")) << lines[3];

  const CommandOutcome text = compareAs("text");
  ASSERT_EQ(text.status, ExitStatus::kDone);
  // This heading line appears only because one row is simulated.
  EXPECT_NE(text.out.find("simulated settings: 2,000 trials each, seed 5\n"),
            std::string::npos)
      << text.out;
  // The setting column is as wide as its heading "setting", which is 7 columns. "2d6" therefore
  // gets 4 spaces of padding plus the 2-space separator. "exact" is then padded toward the width
  // of "simulation".
  EXPECT_NE(text.out.find("\n2d6      exact "), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("3d6e4: "), std::string::npos);
  // This foot line appears for 3d6e4 because its failing share is large enough to note.
  EXPECT_NE(text.out.find(" of the trials end in the capacity error; its mean, "
                          "sd, median and chances are of the valid trials only"),
            std::string::npos);

  const CommandOutcome markdown = compareAs("markdown");
  ASSERT_EQ(markdown.status, ExitStatus::kDone);
  // In Markdown the first two columns are left-aligned and the rest right-aligned with "---:". The
  // exact mean is printed with six significant digits.
  EXPECT_TRUE(markdown.out.starts_with(
      "| setting | method | mean | sd | median | P(fail) | rho | at most 3 |\n"
      "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |\n"
      "| 2d6 | exact | 8.40000 | "))
      << markdown.out;
}

// An exact P(fail) too small for the chain is only bounded: the tables say
// so as exact does, and the machine formats keep exact's method and bounds.
TEST(CompareCommandTest, ABoundedPFailReadsAsABound) {
  // The argument list ends with "--format", so the lambda only appends the format's name.
  const std::vector<std::string> settings = {"compare", "4d6e1", "2d6", "--format"};
  auto run = [&settings](const char* format) {
    std::vector<std::string> arguments = settings;
    arguments.push_back(format);
    const CommandOutcome outcome = runDicelabWith(arguments);
    EXPECT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
    return outcome.out;
  };
  // 4d6e1 lies between 1.945e-15 and 5.655e-15, 2d6 cannot fail.
  const std::string text = run("text");
  // The text table shows percentages: 1.945e-15 as a fraction is 1.945e-13%.
  EXPECT_NE(text.find("  between 1.945e-13% and 5.655e-13%  "), std::string::npos) << text;
  EXPECT_NE(run("markdown").find("| between 1.945e-13% and 5.655e-13% |"), std::string::npos);

  const std::string csv = run("csv");
  const std::size_t second = csv.find("\n4d6e1,");
  ASSERT_NE(second, std::string::npos) << csv;
  // Takes the text from just after the newline before "4d6e1," up to the next newline.
  const std::string row = csv.substr(second + 1, csv.find('\n', second + 1) - second - 1);
  EXPECT_NE(row.find(",5.6552700226"), std::string::npos) << row;
  // CSV keeps the bounds as unscaled fractions. The empty cell before "bounds" is p_fail_stderr,
  // which has no value for an exact row.
  EXPECT_NE(row.find(",,bounds,1.9451909697"), std::string::npos) << row;
  EXPECT_NE(csv.find("\n2d6,2,6,0,0,fair,exact,,8.4,,"), std::string::npos) << csv;
  // 2d6 cannot fail: p_fail 0, an empty stderr, method "exact" and both bounds 0.
  EXPECT_NE(csv.find(",0,,exact,0,0,"), std::string::npos) << csv;

  const nlohmann::json rows = nlohmann::json::parse(run("json"));
  EXPECT_EQ(rows[0]["p_fail_method"], "bounds");
  EXPECT_EQ(rows[0]["p_fail_bounds"].size(), 2u);
  EXPECT_EQ(rows[1]["p_fail_method"], "exact");
}

TEST(CompareCommandTest, RefusesWhatItCannotCompare) {
  struct Row {
    std::vector<std::string> arguments;
    const char* message;
  };
  // The count is checked before any setting is parsed, so "4d6+1" is reached only in the
  // two-setting case.
  const Row rows[] = {
      {{"compare", "4d6"}, "compare takes from 2 to 10 settings, not 1"},
      {{"compare", "4d6", "4d6+1"},
       "'4d6+1' is not a setting: a bonus is no part of the method; extra "
       "dice per surviving group are written 4d6e1"},
      {{"compare", "1d2", "2d2", "3d2", "4d2", "5d2", "6d2", "7d2", "8d2",
        "9d2", "10d2", "11d2"},
       "compare takes from 2 to 10 settings, not 11"},
  };
  for (const Row& row : rows) {
    const CommandOutcome run = runDicelabWith(row.arguments);
    EXPECT_EQ(run.status, ExitStatus::kUsageError);
    // Each refusal goes to standard error, prefixed with the command's name, and leaves standard
    // output empty.
    EXPECT_TRUE(run.err.starts_with(std::string("dicelab compare: ") + row.message))
        << run.err;
    EXPECT_EQ(run.out, "");
  }
}

// Collects the text content of every text element of an SVG, in document order.
std::vector<std::string> textsOf(const std::string& svg) {
  std::vector<std::string> texts;
  for (const chart::testing::SvgElement& text : chart::testing::svgElements(svg, "text")) {
    texts.push_back(text.text);
  }
  return texts;
}

bool holds(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// The chart options reach the lines as they reach plot's chart: the same
// mark label per setting, P(fail) in the legend where it is above 0.1%.
TEST(CompareCommandTest, PlotTakesTheChartOptions) {
  TempDir dir;
  // Each mark label of compare's chart must equal plot's own label for that setting, prefixed with
  // the setting's name.
  const CommandOutcome run =
      runDicelabWith({"compare", "2d6", "3d6e2r", "--plot", dir.file("c.svg"), "--mark", "7",
                      "--log", "--x-range", "2..40"});
  ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
  // The only thing on standard error is the notice that the chart was written.
  EXPECT_EQ(run.err, "dicelab: chart written to " + dir.file("c.svg") + "\n");
  const std::vector<std::string> texts = textsOf(dir.read("c.svg"));
  for (const char* setting : {"2d6", "3d6e2r"}) {
    const CommandOutcome plot = runDicelabWith({"plot", setting, "--mark", "7", "-o", "-"});
    ASSERT_EQ(plot.status, ExitStatus::kDone) << plot.err;
    std::string label;
    for (const std::string& text : textsOf(plot.out)) {
      // plot's mark label is the text that starts with "P(result ≥ 7) = "; it is taken here and
      // searched for in compare's chart.
      if (text.starts_with("P(result \u2265 7) = ")) label = text;
    }
    ASSERT_FALSE(label.empty()) << setting;
    EXPECT_TRUE(holds(texts, std::string(setting) + ": " + label)) << label;
  }
  EXPECT_TRUE(holds(texts, "2d6 (exact)"));
  // Only 3d6e2r's legend shows P(fail), because its share is above 0.1% and 2d6 cannot fail.
  EXPECT_TRUE(holds(texts, "3d6e2r (exact), P(fail) = 2.555%"));
  EXPECT_TRUE(holds(texts, "0.01"));  // a power of ten of the log axis
  EXPECT_TRUE(holds(texts, "40"));    // the end of the range

  const CommandOutcome png =
      runDicelabWith({"compare", "2d6", "3d6", "--plot", dir.file("c.png"), "--width", "400"});
  ASSERT_EQ(png.status, ExitStatus::kDone) << png.err;
  // The .png suffix chooses PNG, which is recognised by the format's standard eight-byte
  // signature.
  EXPECT_EQ(dir.read("c.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

}  // namespace
}  // namespace dicelab
