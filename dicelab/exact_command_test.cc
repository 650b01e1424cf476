// dicelab exact run in this process, as the command line reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {

// 2d6 here has results from 3 upward. Each of 3 and 4 has probability 2/36, shown as 5.556% in the
// text and as 0.0555555555556 in the CSV.
TEST(ExactCommandTest, TextAndCsvOf2d6) {
  const CommandOutcome text = runDicelabWith({"exact", "2d6"});
  ASSERT_EQ(text.status, ExitStatus::kDone) << text.err;
  // The header is compared up to the line that starts with rho, whatever follows it.
  EXPECT_EQ(text.out.substr(0, text.out.find("rho")),
            "setting          2d6: no extra dice, correction rule off\n"
            "law              fair (every face 1/F)\n"
            "table            P(result = r and the trial is valid)\n"
            "P(fail)          0 (exact)\n"
            "mean             8.40000000000\n"
            "sd               4.33128156554\n"
            "percentiles      1%: 3   5%: 3   10%: 4   25%: 6   50%: 7\n"
            "                 75%: 10   90%: 13   95%: 18   99%: 24\n");
  EXPECT_NE(text.out.find("\n r       P(r)    P(result >= r)\n"
                          " 3     5.556%          100.000%\n"
                          " 4     5.556%           94.444%\n"),
            std::string::npos)
      << text.out;

  const CommandOutcome csv = runDicelabWith({"exact", "2d6", "--format", "csv"});
  ASSERT_EQ(csv.status, ExitStatus::kDone);
  // The CSV is compared up to the row for result 5: the header and the rows for 3 and 4. at_least
  // for 4 is 1 - 2/36, about 0.944.
  EXPECT_EQ(csv.out.substr(0, csv.out.find("5,")),
            "result,probability,at_least,at_most\n"
            "3,0.0555555555556,1.00000000000,0.0555555555556\n"
            "4,0.0555555555556,0.944444444444,0.111111111111\n");
}

// The text's table stops where P(result >= r) drops below 0.1% unless every
// row is asked for; the machine formats always have every row.
TEST(ExactCommandTest, TheShortTableEndsAtOneTrialInAThousand) {
  struct Row {
    std::vector<std::string> arguments;
    std::size_t rows;        // of the table, its heading left out
    const char* lastLines;   // the report's end
  };
  // 2d6's short table holds results 3 to 35, which is 33 rows, and its full table holds 3 to 144,
  // which is 142 rows. A short table ends with a line telling where the left-out rows start.
  const Row rows[] = {
      {{"exact", "2d6"}, 33,
       "35     0.025%            0.112%\n"
       "P(result >= r) is below 0.1% from 36 to 144 (R): --table full shows "
       "those rows\n"},
      {{"exact", "2d6", "--table", "short"}, 33, "--table full shows those rows\n"},
      {{"exact", "2d6", "--table", "full"}, 142,
       "144       7.98180810070e-15   5.08560951207e-14\n"},
      {{"exact", "4d6e1"}, 124, "from 134 to 573 (R): --table full shows those rows\n"},
      {{"exact", "4d6e1", "--table", "full"}, 564, "\n"},
  };
  for (const Row& row : rows) {
    const CommandOutcome run = runDicelabWith(row.arguments);
    ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
    // The table starts after the first blank line, which ends the header.
    const std::string table = run.out.substr(run.out.find("\n\n") + 2);
    std::size_t tableRows = 0;
    std::istringstream lines(table);
    // A table row is a line whose first non-space character is a digit; headings and notes start
    // otherwise.
    for (std::string line; std::getline(lines, line);) {
      if (line.find_first_not_of(' ') != std::string::npos &&
          std::isdigit(static_cast<unsigned char>(line[line.find_first_not_of(' ')]))) {
        ++tableRows;
      }
    }
    // Names the row by its setting and last argument, for example "2d6 full".
    const std::string name = row.arguments[1] + " " + row.arguments.back();
    EXPECT_EQ(tableRows, row.rows) << name;
    const std::string end = row.lastLines;
    // Asserted first, so that size() - end.size() below cannot wrap around.
    ASSERT_GE(run.out.size(), end.size()) << name;
    EXPECT_EQ(run.out.substr(run.out.size() - end.size()), end) << name;
  }
  // Whatever --table says, JSON and CSV must be byte for byte the same and must reach result 144,
  // the last row of 2d6.
  for (const char* format : {"json", "csv"}) {
    const CommandOutcome shortRun =
        runDicelabWith({"exact", "2d6", "--format", format});
    const CommandOutcome fullRun =
        runDicelabWith({"exact", "2d6", "--format", format, "--table", "full"});
    EXPECT_EQ(shortRun.out, fullRun.out) << format;
    EXPECT_NE(shortRun.out.find("144"), std::string::npos) << format;
  }
  // A length other than short or full is refused.
  EXPECT_EQ(runDicelabWith({"exact", "2d6", "--table", "long"}).status,
            ExitStatus::kUsageError);
}

// Where more than 1% of trials fail, the figures of valid trials say so.
TEST(ExactCommandTest, ValidTrialsNoteWherePFailIsAboveOnePercent) {
  struct Row {
    const char* setting;
    const char* note;  // null: none
  };
  const Row rows[] = {
      {"2d6e3", "P(fail) is 13.02%."},  // exact
      {"2d3e1", nullptr},               // 0.14%
      {"4d6e1", nullptr},               // bounds below 1e-14
  };
  for (const Row& row : rows) {
    const CommandOutcome run = runDicelabWith({"exact", row.setting});
    ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
    // The note's fixed wording up to the percentage; each row's own text then follows it.
    const std::size_t note = run.out.find(
        "\nnote             Mean, sd and percentiles are of valid trials only: ");
    if (row.note == nullptr) {
      EXPECT_EQ(note, std::string::npos) << run.out;
      continue;
    }
    ASSERT_NE(note, std::string::npos) << run.out;
    // Before the mean, which it speaks of.
    EXPECT_LT(note, run.out.find("\nmean "));
    EXPECT_NE(run.out.find(std::string("only: ") + row.note + "\n"), std::string::npos)
        << run.out;
  }
}

// The setting is named in its notation in both forms, however it was typed,
// and a rule that cannot act is said to be idle, with why.
TEST(ExactCommandTest, TheSettingIsNamedAsItCanBeTypedBack) {
  struct Row {
    std::vector<std::string> arguments;
    const char* line;  // the text report's first line
    const char* json;  // its "setting"
  };
  // 3d2r and 2d6e-1 --rule ask for the rule where it cannot act. The name then drops the r, and
  // JSON gives rule false together with the reason.
  const Row rows[] = {
      {{"2d6e1r"},
       "setting          2d6e1r: 1 extra die per surviving group, correction "
       "rule on",
       R"({"name":"2d6e1r","dice":2,"faces":6,"extra":1,"rule":true})"},
      {{"2d6", "--extra", "1", "--rule"},
       "setting          2d6e1r: 1 extra die per surviving group, correction "
       "rule on",
       R"({"name":"2d6e1r","dice":2,"faces":6,"extra":1,"rule":true})"},
      {{"3d2r"},
       "setting          3d2: no extra dice; correction rule not applied: with "
       "more dice than faces the first roll always holds a pair",
       R"({"name":"3d2","dice":3,"faces":2,"extra":0,"rule":false,)"
       R"("rule_not_applied":"more_dice_than_faces"})"},
      {{"2d6e-1", "--rule"},
       "setting          2d6e-1: one roll without matching; correction rule "
       "not applied: with negative extra dice there is one roll and no "
       "matching",
       R"({"name":"2d6e-1","dice":2,"faces":6,"extra":-1,"rule":false,)"
       R"("rule_not_applied":"no_matching"})"},
  };
  // Each row is typed after exact, then run again with --format json.
  for (const Row& row : rows) {
    std::vector<std::string> arguments = {"exact"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const CommandOutcome text = runDicelabWith(arguments);
    ASSERT_EQ(text.status, ExitStatus::kDone) << text.err;
    EXPECT_EQ(text.out.substr(0, text.out.find('\n')), row.line);
    arguments.insert(arguments.end(), {"--format", "json"});
    const CommandOutcome json = runDicelabWith(arguments);
    ASSERT_EQ(json.status, ExitStatus::kDone) << json.err;
    // Parsed JSON is compared, so the order and spacing of the keys do not matter.
    EXPECT_EQ(nlohmann::json::parse(json.out)["setting"],
              nlohmann::json::parse(row.json))
        << row.line;
  }
}

// 2d6 without extra dice ends at 3 for a first roll of 1 and 2 (2/36), at 4
// for 1 and 3 (2/36): its chances are these fractions in every form.
TEST(ExactCommandTest, ChancesOfTargetsInEveryForm) {
  // From 2/36 at 3 and 2/36 at 4: at least 4 is 1 - 2/36 = 17/18, at most 3 is 2/36 = 1/18, and
  // 3..4 is 4/36 = 1/9.
  const std::vector<std::string> arguments = {
      "exact", "2d6", "--at-least", "4", "--at-most", "3", "--between", "3..4"};
  const CommandOutcome text = runDicelabWith(arguments);
  ASSERT_EQ(text.status, ExitStatus::kDone) << text.err;
  // Each chance is also given as one in N: 18/17 is about 1.1, 36/2 is 18, and 36/4 is 9.0.
  EXPECT_NE(text.out.find("chance           at least 4: 94.44% (1 in 1.1)\n"
                          "chance           at most 3: 5.556% (1 in 18)\n"
                          "chance           from 3 to 4: 11.11% (1 in 9.0)\n"),
            std::string::npos)
      << text.out;

  std::vector<std::string> json = arguments;
  json.insert(json.end(), {"--format", "json"});
  const CommandOutcome jsonRun = runDicelabWith(json);
  ASSERT_EQ(jsonRun.status, ExitStatus::kDone);
  const nlohmann::json chances = nlohmann::json::parse(jsonRun.out)["chances"];
  ASSERT_EQ(chances.size(), 3u);
  const double expected[] = {17.0 / 18, 1.0 / 18, 1.0 / 9};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(chances[i]["probability"].get<double>(), expected[i], 1e-14);
    // An exact chance has no sampling interval, so ci95 is null.
    EXPECT_TRUE(chances[i]["ci95"].is_null());
  }
  EXPECT_EQ(chances[2]["from"], 3);
  EXPECT_EQ(chances[2]["to"], 4);

  std::vector<std::string> csv = arguments;
  csv.insert(csv.end(), {"--format", "csv"});
  const CommandOutcome csvRun = runDicelabWith(csv);
  ASSERT_EQ(csvRun.status, ExitStatus::kDone);
  // The same numbers, to the rounding of the last digit.
  std::istringstream lines(csvRun.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "target,from,to,probability,stderr,ci95_low,ci95_high");
  // The column a target does not use stays empty: at_least has no to, and at_most has no from.
  const char* starts[] = {"at_least,4,,", "at_most,,3,", "between,3,4,"};
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(std::getline(lines, line));
    ASSERT_TRUE(line.starts_with(starts[i])) << line;
    // stderr, ci95_low and ci95_high are empty for an exact chance.
    EXPECT_TRUE(line.ends_with(",,,")) << line;
    // stod reads the probability right after the prefix and stops at the next comma.
    EXPECT_NEAR(std::stod(line.substr(std::string(starts[i]).size())), expected[i], 1e-14);
  }
}

TEST(ExactCommandTest, JsonCarriesTheLawAndTheCapacityError) {
  struct Row {
    std::vector<std::string> arguments;
    double mean;
    const char* method;
    const char* basis;
  };
  // 1211/90 is about 13.456.
  const Row rows[] = {
      {{"exact", "2d6", "--rule", "--format", "json"}, 1211.0 / 90, "exact", "valid"},
      // The capacity error ends an eighth of these trials.
      {{"exact", "2d6", "--extra", "3", "--format", "json"}, 9.0495921337, "exact", "valid"},
      // P(fail) is far below what the law resolves: bounds, no chain.
      {{"exact", "4d6", "--extra", "1", "--law", "engine", "--format", "json"}, 30.54, "bounds",
       "without_limit"},
  };
  for (const Row& row : rows) {
    const CommandOutcome run = runDicelabWith(row.arguments);
    ASSERT_EQ(run.status, ExitStatus::kDone) << run.err;
    const nlohmann::json report = nlohmann::json::parse(run.out);
    EXPECT_NEAR(report["mean"].get<double>(), row.mean, 1e-2) << run.out.substr(0, 200);
    EXPECT_EQ(report["p_fail_method"], row.method);
    EXPECT_EQ(report["basis"], row.basis);
    // The dropped tail, P(fail) and every row of the distribution must add up to 1 within 1e-9.
    double total = report["dropped_tail"].get<double>() + report["p_fail"].get<double>();
    std::int64_t previous = -1;
    for (const auto& pair : report["distribution"]) {
      // Results must be listed in strictly increasing order.
      EXPECT_GT(pair[0].get<std::int64_t>(), previous);
      previous = pair[0].get<std::int64_t>();
      total += pair[1].get<double>();
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
    // Nine percentiles, the same 1% to 99% as the text's percentiles line.
    EXPECT_EQ(report["percentiles"].size(), 9u);
  }
  const nlohmann::json engine = nlohmann::json::parse(runDicelabWith(
      {"exact", "4d6", "--extra", "1", "--law", "engine", "--format", "json"}).out);
  const nlohmann::json fair = nlohmann::json::parse(runDicelabWith(
      {"exact", "4d6", "--extra", "1", "--format", "json"}).out);
  // The generator favours the low faces: a slightly smaller mean.
  EXPECT_LT(engine["mean"].get<double>(), fair["mean"].get<double>());
  // The engine law's mean must lie below the fair one, but by less than 0.01.
  EXPECT_GT(engine["mean"].get<double>(), fair["mean"].get<double>() - 0.01);
}

TEST(ExactCommandTest, TooLargeSaysSoAndGivesTheCheapFigures) {
  const CommandOutcome run = runDicelabWith({"exact", "300d6", "--format", "json"});
  EXPECT_EQ(run.status, ExitStatus::kDone);
  // rfind from position 0 returns 0 only when standard error starts with this message, the
  // "dicelab: " prefix included.
  EXPECT_EQ(run.err.rfind("dicelab: 300d6 is too large to compute exactly within about a minute", 0), 0u)
      << run.err;
  EXPECT_NE(run.err.find("dicelab simulate gives the shape"), std::string::npos);
  const nlohmann::json report = nlohmann::json::parse(run.out);
  // Only the cheap figures are given: computed is false, yet P(fail) is still exact and the mean
  // is present.
  EXPECT_EQ(report["computed"], false);
  EXPECT_EQ(report["p_fail_method"], "exact");
  EXPECT_NEAR(report["mean"].get<double>(), 4201.64772563, 1e-6);
}

// The corners where sums once overflowed or had nothing to sum: a figure
// that cannot be given says why, never nan, inf or a null, in every format.
TEST(ExactCommandTest, FiguresWithoutAValueSayWhyInEveryFormat) {
  struct Corner {
    std::vector<std::string> setting;
    const char* missing;  // moments_missing in JSON, or null when known
  };
  // Each corner is run in all three formats. `missing` is the JSON reason when the moments cannot
  // be given, and null when a mean must appear.
  for (const Corner& corner :
       {Corner{{"2d100", "--extra", "13", "--rule"}, "no_valid_trial"},
        Corner{{"1030d2"}, nullptr},
        Corner{{"3d6", "--extra", "3", "--tail", "1e-3"}, nullptr},
        Corner{{"1d6"}, nullptr},
        Corner{{"0d2"}, nullptr},
        Corner{{"10000d100", "--extra", "1"}, nullptr},
        Corner{{"10000d100", "--extra", "98"}, "no_end_without_limit"},
        Corner{{"3d100", "--extra", "-1", "--rule"}, nullptr},
        Corner{{"7d12", "--extra", "1", "--rule", "--law", "engine", "--tail", "1e-6"}, nullptr}}) {
    std::vector<std::string> arguments = {"exact"};
    arguments.insert(arguments.end(), corner.setting.begin(), corner.setting.end());
    const std::string name = corner.setting.front();
    for (const char* format : {"text", "json", "csv"}) {
      std::vector<std::string> withFormat = arguments;
      withFormat.insert(withFormat.end(), {"--format", format});
      const CommandOutcome run = runDicelabWith(withFormat);
      ASSERT_EQ(run.status, ExitStatus::kDone) << name << " " << format << run.err;
      // Searched as plain substrings, so these letters may not appear anywhere in the output, not
      // even inside another word.
      for (const char* bad : {"nan", "inf", "null", "-nan"}) {
        EXPECT_EQ(run.out.find(bad), std::string::npos) << name << " " << format << "\n" << run.out;
      }
      if (std::string(format) == "json") {
        const nlohmann::json report = nlohmann::json::parse(run.out);
        // When the moments are missing there must be no mean key at all, rather than a null.
        if (corner.missing) {
          EXPECT_EQ(report.value("moments_missing", ""), corner.missing) << name;
          EXPECT_FALSE(report.contains("mean")) << name;
        } else {
          EXPECT_TRUE(report["mean"].is_number()) << name;
        }
      }
      if (std::string(format) == "csv") {
        // The commas in the header set the column count, and every line must have the same number
        // of commas.
        std::size_t columns = std::count(run.out.begin(), run.out.begin() + run.out.find('\n'), ',');
        std::size_t start = 0;
        // Counts commas from each line's start to its newline; a last line without a newline is
        // not checked.
        for (std::size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1) {
          EXPECT_EQ(std::count(run.out.begin() + start, run.out.begin() + end, ','), columns) << name;
        }
      }
    }
  }
  // 2d100 with 13 extra dice and the rule fails every trial. The text must say so and print no
  // mean line.
  const CommandOutcome allFail = runDicelabWith({"exact", "2d100", "--extra", "13", "--rule"});
  EXPECT_NE(allFail.out.find("valid trials     none: every trial ends in the capacity error"),
            std::string::npos) << allFail.out;
  EXPECT_EQ(allFail.out.find("\nmean "), std::string::npos) << allFail.out;
}

}  // namespace
}  // namespace dicelab
