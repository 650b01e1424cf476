// dicelab plot and simulate --plot, run in this process as the command line
// reaches them; the charts are looked at as rsvg-convert draws them.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "chart/chart_layout.h"
#include "chart/testing/rendered_chart.h"
#include "chart/testing/svg_elements.h"
#include "common/file_system.h"
#include "dice/result_files.h"
#include "dicelab/dicelab_main.h"
#include "dicelab/result_chart.h"
#include "dicelab/testing/command_run.h"
#include "exact/exact_law.h"
#include "tests/process_runner.h"

namespace dicelab {
namespace {

using Outcome = CommandOutcome;

// Runs a dicelab command line in this process and returns its status together with the text it
// wrote to standard output and to the error stream.
Outcome runWith(std::vector<std::string> arguments) {
  return runDicelabWith(std::move(arguments));
}

// stat.dat and data.dat as dicetrial leaves them for these results of 2D6
// with one extra die.
void writeRun(const TempDir& dir, const std::vector<double>& results) {
  // data.dat gets one record per result. stat.dat is built from a RunningStats fed the same
  // results, so its figures agree with the records.
  common::DirectoryFileSystem files;
  common::OutputStream data = files.createTextFile(dir.file("data.dat"));
  data.setFixedNotation();
  dice::RunningStats stats;
  for (double result : results) {
    dice::writeResultRecord(data, result);
    stats.add(result);
  }
  common::OutputStream stat = files.createTextFile(dir.file("stat.dat"));
  dice::writeStatFile(stat, dice::StatSettings{2, 6, 1, 0}, stats);
}

// Each channel may differ by up to 30 from the bars' colour, so slight rendering differences still
// count as bar pixels.
bool isBar(chart::testing::Rgb pixel) {
  return std::abs(pixel.red - 0x5b) <= 30 &&
         std::abs(pixel.green - 0x8f) <= 30 &&
         std::abs(pixel.blue - 0xc7) <= 30;
}

// The rows of column x, from `top` down to `bottom`, in the colour of the bars.
int barRowsIn(const chart::testing::Picture& picture, int x, int top,
              double bottom) {
  int rows = 0;
  // Each matching pixel adds 1 through the bool's conversion. Rows run from `top` up to, but not
  // including, `bottom`.
  for (int y = top; y < bottom; ++y) rows += isBar(picture.at(x, y));
  return rows;
}

TEST(PlotCommandTest, BarsOfAFolderStandWhereItsResultsAre) {
  TempDir dir;
  writeRun(dir, {3, 7, 7, 5, 7, 3, 12, 7});
  // "-o -" sends the SVG document to standard output, so outcome.out holds the chart and nothing
  // is reported on err.
  Outcome outcome = runWith({"plot", dir.path(), "-o", "-"});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
  EXPECT_EQ(outcome.err, "");
  EXPECT_NE(outcome.out.find("<title>2d6e1: 8 trials</title>"),
            std::string::npos);

  // The layout of the chart of these counts, to find the columns; beside
  // the middle of each class, where the percentile markers stand.
  study::ResultHistogram results;
  // The same results go into a histogram so that layOutChart gives the geometry the command used,
  // placing each result's column in pixels.
  for (std::int64_t result : {3, 7, 7, 5, 7, 3, 12, 7}) results.add(result);
  chart::ChartLayout layout =
      chart::layOutChart(chartOfResults(results, "2d6e1: 8 trials"));
  chart::testing::Picture picture =
      chart::testing::renderSvgPicture(outcome.out);
  // This is the bar height of one trial: the plot's height divided by the y axis's top. For
  // example, 300 pixels over a top of 4 gives 75 pixels a trial.
  double pixelsPerTrial = (layout.plot.bottom - layout.plot.top) / layout.y.max;
  for (int result = 3; result <= 12; ++result) {
    // The counts of the eight results are 3 twice, 5 once and 7 four times. The last branch turns
    // the bool into 1 for 12 and 0 for 4, 6 and 8 to 11.
    int count = result == 3   ? 2
                : result == 5 ? 1
                : result == 7 ? 4
                              : result == 12;
    int x = static_cast<int>(layout.xPixel(result + 0.3));
    // Below the mean's label.
    int top = static_cast<int>(layout.plot.top) + 20;
    int barRows = barRowsIn(picture, x, top, layout.plot.bottom);
    // A bar taller than the span below `top` shows only that span, so the expected height is
    // capped there, within 1.5 pixels.
    EXPECT_NEAR(barRows,
                std::min(count * pixelsPerTrial, layout.plot.bottom - top), 1.5)
        << "result " << result;
  }
}

// Each s_data.dat line is a class's middle and its count.
TEST(PlotCommandTest, AFrequencyTableIsDrawnInItsClasses) {
  TempDir dir;
  writeRun(dir, {4, 9, 14, 11, 10});
  // As dicefreq writes it for a width of 3: classes from 4, 7, 10 and 13.
  dir.write("s_data.dat",
            "5.000000,1.000000\r\n8.000000,1.000000\r\n11.000000,2.000000\r\n"
            "14.000000,1.000000\r\n");
  Outcome outcome = runWith({"plot", dir.path(), "-o", "-"});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
  EXPECT_NE(outcome.out.find("<title>2d6e1: 5 trials, classes of 3</title>"),
            std::string::npos);
  std::vector<dice::FrequencyLine> lines = {{5, 1}, {8, 1}, {11, 2}, {14, 1}};
  chart::ChartLayout layout = chart::layOutChart(
      chartOfClasses(lines, 3, 9.6, "2d6e1: 5 trials, classes of 3"));
  // The middles 5 and 14 with a width of 3 give 5 - 1.5 = 3.5 and 14 + 1.5 = 15.5 as the edges of
  // the x axis.
  EXPECT_EQ(layout.x.min, 3.5);
  EXPECT_EQ(layout.x.max, 15.5);
  chart::testing::Picture picture =
      chart::testing::renderSvgPicture(outcome.out);
  // Below the legend, which keeps clear of the bars.
  int top = static_cast<int>(layout.legendBox.bottom) + 1;
  double pixelsPerTrial = (layout.plot.bottom - layout.plot.top) / layout.y.max;
  // Each bar spans its three results, from the lower to the upper.
  for (auto [result, count] : {std::pair{4.0, 1},
                               {6.4, 1},
                               {7.0, 1},
                               {9.4, 1},
                               {10.0, 2},
                               {12.4, 2},
                               {13.0, 1},
                               {15.4, 1}}) {
    int x = static_cast<int>(layout.xPixel(result));
    int barRows = barRowsIn(picture, x, top, layout.plot.bottom);
    EXPECT_NEAR(barRows,
                std::min(count * pixelsPerTrial, layout.plot.bottom - top), 1.5)
        << "result " << result;
  }
}

// A step-by-step run of dicetrial (d6, 3 dice, 1 extra die, the rule on, 3
// trials) and dicefreq's table of it in classes of 5, whose lines lie 10
// apart. A table whose width is not certain gives way to data.dat.
TEST(PlotCommandTest, ATableIsDrawnInClassesOnlyOfTheOneWidthThatMakesIt) {
  TempDir dir;
  const std::string settings =
      "3D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:1\r\n";
  // The first number after the settings line is the trial count, 3, matching data.dat's three
  // records. 26 is the mean of 36, 15 and 27.
  const std::string stat =
      settings + "3.000000\r\n26.000000\r\n36.000000\r\n15.000000\r\n";
  const std::string data = "36.000000\r\n15.000000\r\n27.000000\r\n";
  const std::string table = dir.file("s_data.dat");
  // One case: the three files as written, with the title and the error text expected for them.
  struct Row {
    std::string statDat;
    std::string dataDat;
    std::string sDataDat;
    std::string title;
    std::string message;
  };
  const std::string kAsData = "3d6e1r: 3 trials";
  const Row rows[] = {
      {stat, data,
       "17.000000,1.000000\r\n27.000000,1.000000\r\n37.000000,1.000000\r\n",
       kAsData + ", classes of 5", ""},
      // As many trials, another run: no width makes it of data.dat.
      {stat, data,
       "17.000000,1.000000\r\n27.000000,1.000000\r\n38.000000,1.000000\r\n",
       kAsData,
       "dicelab: " + table +
           " is not a table of data.dat in classes of any width: it belongs "
           "to another run; the chart shows data.dat\n"},
      // 15 and 35 fall in classes 17 and 37 of 4 and of 5.
      {settings + "2.000000\r\n25.000000\r\n35.000000\r\n15.000000\r\n",
       "15.000000\r\n35.000000\r\n",
       "17.000000,1.000000\r\n37.000000,1.000000\r\n",
       "3d6e1r: 2 trials",
       "dicelab: " + table +
           " is the table of data.dat in classes of 4 and of 5 alike: its "
           "width cannot be told; the chart shows data.dat\n"},
      {stat, data, "17.000000,2.000000\r\n", kAsData,
       "dicelab: " + table +
           " counts 2 results where stat.dat counts 3: it belongs to another "
           "run; the chart shows data.dat\n"},
      {stat, data, "17.000000;3.000000\r\n", kAsData,
       "dicelab: " + table +
           " is damaged: line 1 is not a class and its count joined by a "
           "comma; the chart shows data.dat\n"},
  };
  // All rows share one folder, and each row overwrites the three files before running.
  for (const Row& row : rows) {
    dir.write("stat.dat", row.statDat);
    dir.write("data.dat", row.dataDat);
    dir.write("s_data.dat", row.sDataDat);
    Outcome outcome = runWith({"plot", dir.path(), "-o", "-"});
    // Every case ends in kDone: an unusable table is only reported, and the chart falls back to
    // data.dat.
    EXPECT_EQ(outcome.status, ExitStatus::kDone) << row.sDataDat;
    EXPECT_EQ(outcome.err, row.message) << row.sDataDat;
    EXPECT_NE(outcome.out.find("<title>" + row.title + "</title>"),
              std::string::npos)
        << row.sDataDat;
  }
}

TEST(PlotCommandTest, WritesTheFileAndDrawsAtLeastOnRequest) {
  TempDir dir;
  writeRun(dir, {3, 4, 4, 6});
  // With a file as the output, standard output stays empty and only the written path is reported.
  std::string file = dir.file("mine.svg");
  Outcome outcome = runWith({"plot", dir.path(), "-o", file, "--at-least",
                             "--title", "Two dice & one more"});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "dicelab: chart written to " + file + "\n");
  std::string svg = dir.read("mine.svg");
  // The & in the title reaches the SVG escaped as &amp;.
  EXPECT_NE(svg.find("<title>Two dice &amp; one more</title>"),
            std::string::npos);
  EXPECT_NE(svg.find(">P(result \u2265 r)</text>"), std::string::npos);
  EXPECT_NE(svg.find("<path d="), std::string::npos);  // a step line
}

TEST(PlotCommandTest, UnusableFoldersAndOptionsAreRefused) {
  TempDir dir;
  struct Row {
    const char* what;
    std::string statDat;  // empty: no stat.dat
    std::string dataDat;
    std::string sDataDat;  // empty: no s_data.dat
    std::vector<std::string> options;
    ExitStatus status;
    std::string message;
  };
  // A run of three trials whose results are data.dat's 3, 4 and 5. Each row changes one file or
  // option from these.
  const std::string stat =
      "2D6/\x92\xc7\x89\xc1:1/\x8f\x43\x90\xb3:0\r\n3.000000\r\n"
      "4.000000\r\n5.000000\r\n3.000000\r\n";
  const std::string data = "3.000000\r\n4.000000\r\n5.000000\r\n";
  // A chart path under stat.dat, which is a file, cannot have its folder made. A path ending in
  // "/" names the folder itself, so writing to it fails.
  const Row rows[] = {
      {"no stat.dat",
       "",
       "",
       "",
       {},
       ExitStatus::kUsageError,
       "dicelab: there is no " + dir.file("stat.dat") +
           ": a run of dicetrial or of dicelab simulate --data-dir makes "
           "it\n"},
      {"too few results",
       stat,
       "3.000000\r\n4.000000\r\n",
       "",
       {},
       ExitStatus::kUsageError,
       "dicelab: " + dir.file("data.dat") +
           " holds 2 results where stat.dat counts 3: the files are not from "
           "one finished run\n"},
      {"a result outside the extremes",
       stat,
       "3.000000\r\n4.000000\r\n9.000000\r\n",
       "",
       {},
       ExitStatus::kUsageError,
       "dicelab: " + dir.file("data.dat") +
           " is damaged: record 3, 9, is not a whole number between the "
           "minimum and the maximum of stat.dat\n"},
      {"a count of 0",
       "2D6/\x92\xc7\x89\xc1:1/\x8f\x43\x90\xb3:0\r\n0.000000\r\n"
       "-1.#IND00\r\n0.000000\r\n0.000000\r\n",
       "",
       "",
       {},
       ExitStatus::kUsageError,
       "dicelab: " + dir.file("stat.dat") +
           " records no valid trial: there is no result to read\n"},
      {"--extra with a folder",
       stat,
       data,
       "",
       {"--extra", "1"},
       ExitStatus::kUsageError,
       "dicelab plot: --extra goes with a setting, not with a folder\n"
       "Run 'dicelab plot --help' for the usage.\n"},
      {"a chart in a folder that cannot be made",
       stat,
       data,
       "",
       {"-o", dir.file("stat.dat/chart.svg")},
       ExitStatus::kOutputFailed,
       "dicelab: cannot make the folder " + dir.file("stat.dat") +
           " (Not a directory)\n"},
      {"an unwritable chart",
       stat,
       data,
       "",
       {"-o", dir.path() + "/"},
       ExitStatus::kOutputFailed,
       "dicelab: could not write the chart to " + dir.path() +
           "/ (Is a directory)\n"},
  };
  for (const Row& row : rows) {
    // Each file is removed first and written only when it has bytes, so an empty string means the
    // file is absent and nothing from an earlier row is left.
    for (auto [name, bytes] : {std::pair{"stat.dat", &row.statDat},
                               {"data.dat", &row.dataDat},
                               {"s_data.dat", &row.sDataDat}}) {
      std::remove(dir.file(name).c_str());
      if (!bytes->empty()) dir.write(name, *bytes);
    }
    std::vector<std::string> arguments = {"plot", dir.path()};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    Outcome outcome = runWith(arguments);
    EXPECT_EQ(outcome.status, row.status) << row.what;
    EXPECT_EQ(outcome.err, row.message) << row.what;
    // No refusal writes to standard output.
    EXPECT_EQ(outcome.out, "") << row.what;
  }
}

// This matches reddish pixels. The bars' red channel is 0x5b, or 91, so no bar pixel passes.
bool isOverlay(chart::testing::Rgb pixel) {
  return pixel.red > 150 && pixel.green < 120 && pixel.blue < 120;
}

// The tail matches kChartTail in plot_command.cc, so this law is the one the command draws.
exact::ExactLaw lawOf(exact::Setting setting) {
  exact::Options options;
  options.tailEps = 1e-9;
  return *exact::computeExactLaw(setting, options);
}

TEST(PlotCommandTest, ASettingIsDrawnByItsExactLaw) {
  Outcome outcome = runWith({"plot", "3d6", "--extra", "1", "-o", "-"});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
  EXPECT_NE(outcome.out.find("<title>3d6e1: exact law, fair dice</title>"),
            std::string::npos);
  // The law of 3d6 with one extra die is computed here to rebuild the drawn chart: one class per
  // result from firstResult, in probability units.
  exact::ExactLaw law = lawOf({.faces = 6, .dice = 3, .extra = 1});
  chart::DistributionChart expected;
  expected.unit = chart::Unit::kProbability;
  for (std::size_t i = 0; i < law.probability.size(); ++i) {
    expected.classes.push_back(
        {static_cast<double>(law.firstResult + i), law.probability[i]});
  }
  chart::ChartLayout layout = chart::layOutChart(expected);
  chart::testing::Picture picture =
      chart::testing::renderSvgPicture(outcome.out);
  int top = static_cast<int>(layout.plot.top) + 20;
  double pixelsPerUnit = (layout.plot.bottom - layout.plot.top) / layout.y.max;
  // Every third result across the first 31 results is checked.
  for (std::int64_t result = law.firstResult; result <= law.firstResult + 30;
       result += 3) {
    if (result == 7) continue;  // the 5th percentile's marker
    int x = static_cast<int>(layout.xPixel(result));
    int barRows = barRowsIn(picture, x, top, layout.plot.bottom);
    // Results are indexed from firstResult, so the result firstResult + i reads probability[i].
    double probability = law.probability[result - law.firstResult];
    EXPECT_NEAR(barRows,
                std::min(probability * pixelsPerUnit, layout.plot.bottom - top),
                1.5)
        << "result " << result;
  }

  // This second run uses engine faces with --at-least. The title's apostrophe comes out as &apos;
  // in the SVG.
  Outcome engine =
      runWith({"plot", "3d6", "--law", "engine", "--at-least", "-o", "-"});
  ASSERT_EQ(engine.status, ExitStatus::kDone) << engine.err;
  EXPECT_NE(
      engine.out.find("<title>3d6: exact law, dicetrial&apos;s dice</title>"),
      std::string::npos);
  EXPECT_NE(engine.out.find(">P(result \u2265 r)</text>"), std::string::npos);

  // Both refusals are usage errors. starts_with allows for a usage line following the message.
  // With d6, --extra may be at most 6 - 2 = 4, so 5 is refused.
  for (auto [arguments, message] :
       {std::pair{std::vector<std::string>{"plot", "4d6", "--exact"},
                  "dicelab plot: --exact goes with a folder: a setting is "
                  "drawn by its "
                  "exact law already\n"},
        {std::vector<std::string>{"plot", "4d6", "--extra", "5"},
         "dicelab plot: --extra must be at most the faces less 2 (4 for d6), "
         "not 5\n"}}) {
    Outcome refused = runWith(arguments);
    EXPECT_EQ(refused.status, ExitStatus::kUsageError);
    EXPECT_TRUE(refused.err.starts_with(message)) << refused.err;
    EXPECT_EQ(refused.out, "");
  }
}

TEST(PlotCommandTest, TheExactLawOverARunFollowsItsLawScaledToTheTrials) {
  TempDir dir;
  // A run of 20000 trials with engine faces and a fixed seed goes into the folder, and plot
  // --exact then draws the matching law over it.
  Outcome simulated =
      runWith({"simulate", "3d6", "--extra", "1", "--law", "engine", "--trials",
               "20000", "--seed", "11", "--data-dir", dir.path()});
  ASSERT_EQ(simulated.status, ExitStatus::kDone) << simulated.err;
  Outcome outcome = runWith({"plot", dir.path(), "--exact", "-o", "-"});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;

  study::ResultHistogram results;
  common::DirectoryFileSystem files;
  common::InputStream data = files.openTextFileForReading(dir.file("data.dat"));
  // data.dat is read back into a histogram so that the rebuilt chart has the same y axis as the
  // drawn one.
  for (double result; dice::readResultRecord(data, &result);)
    results.add(result);
  chart::DistributionChart expected = chartOfResults(results, "");
  exact::ExactLaw law = lawOf(
      {.faces = 6, .dice = 3, .extra = 1, .law = exact::FaceLaw::kEngine});
  // valid is the law's total probability over its results; dividing by it rescales each result's
  // share to the recorded trials.
  double valid = 0;
  for (double p : law.probability) valid += p;
  expected.overlay = {{0, 0}};  // an overlay, for the legend's height
  expected.overlayLabel = "exact law";
  chart::ChartLayout layout = chart::layOutChart(expected);
  chart::testing::Picture picture =
      chart::testing::renderSvgPicture(outcome.out);
  for (std::int64_t result = law.firstResult + 1;
       result <= law.firstResult + 41; result += 4) {
    auto trialsAt = [&](std::int64_t r) {
      // For example, a probability of 0.1 with valid at 0.98 gives 20000 × 0.1 / 0.98 ≈ 2040.8
      // trials.
      return 20000 * law.probability[r - law.firstResult] / valid;
    };
    double expectedTrials = trialsAt(result);
    // The column holds the line up to a pixel beside the result: as much as
    // the line climbs over one pixel.
    double climb = std::max(std::abs(trialsAt(result + 1) - expectedTrials),
                            std::abs(expectedTrials - trialsAt(result - 1))) *
                   (layout.plot.bottom - layout.plot.top) / layout.y.max /
                   (layout.xPixel(1) - layout.xPixel(0));
    int x = static_cast<int>(layout.xPixel(result));
    std::vector<int> rows;
    // Every overlay-coloured row of the column is collected, from the plot's top to its bottom.
    for (int y = static_cast<int>(layout.plot.top); y < layout.plot.bottom;
         ++y) {
      if (isOverlay(picture.at(x, y))) rows.push_back(y);
    }
    ASSERT_FALSE(rows.empty()) << "result " << result;
    // The middle of the line's run of rows, plus half a pixel to land on the pixel's centre.
    double middle = (rows.front() + rows.back()) / 2.0 + 0.5;
    EXPECT_NEAR(middle, layout.yPixel(expectedTrials), 2 + climb)
        << "result " << result;
  }
}

// The chart beside a report is the one plot draws of the same trials: of the
// run's folder, or of the setting's exact law.
TEST(PlotCommandTest, SimulateAndExactDrawAfterTheReport) {
  TempDir dir;
  Outcome outcome =
      runWith({"simulate", "2d6", "--trials", "2000", "--seed", "5", "--format",
               "csv", "--plot", dir.file("run.svg"), "--data-dir",
               dir.file("run")});
  ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
  // rfind at 0 checks that the CSV report begins with its header row.
  EXPECT_EQ(outcome.out.rfind("result,count,probability,at_least\n", 0), 0u);
  // The title is given to match simulate's own chart title, so the two documents can be compared
  // byte for byte.
  Outcome folder = runWith({"plot", dir.file("run"), "--title",
                            "2d6: 2000 trials, fair dice", "-o", "-"});
  ASSERT_EQ(folder.status, ExitStatus::kDone) << folder.err;
  EXPECT_EQ(dir.read("run.svg"), folder.out);

  // exact --plot draws what plot draws for the setting.
  Outcome exact = runWith({"exact", "2d6", "--plot", dir.file("law.svg")});
  ASSERT_EQ(exact.status, ExitStatus::kDone) << exact.err;
  Outcome plot = runWith({"plot", "2d6", "-o", "-"});
  ASSERT_EQ(plot.status, ExitStatus::kDone) << plot.err;
  EXPECT_EQ(dir.read("law.svg"), plot.out);

  // simulate refuses "--plot -" as a usage error and writes nothing to standard output.
  Outcome toStandardOutput =
      runWith({"simulate", "2d6", "--trials", "10", "--plot", "-"});
  EXPECT_EQ(toStandardOutput.status, ExitStatus::kUsageError);
  EXPECT_EQ(toStandardOutput.out, "");
}


struct PngRow {
  std::string path;  // under the test's folder
  std::vector<std::string> options;
  png_uint_32 width;
  png_uint_32 height;
};

TEST(PlotCommandTest, APngWhereTheNameEndsInPngInAFolderMadeForIt) {
  // The default size is 800 by 500. A width of 400 at scale 2 gives the same 800 by 500, and a
  // width of 320 at scale 1.5 gives 480 by 300. In every row the height is 0.625 of the width. The
  // upper-case .PNG still gives a PNG, and the folders new/deeper are made.
  const PngRow rows[] = {
      {"chart.png", {}, 800, 500},
      {"new/deeper/Chart.PNG", {"--width", "400", "--scale", "2"}, 800, 500},
      {"small.png", {"--width", "320", "--scale", "1.5"}, 480, 300},
  };
  for (const PngRow& row : rows) {
    SCOPED_TRACE(row.path);
    TempDir dir;
    std::vector<std::string> arguments = {"plot", "2d6", "-o", dir.file(row.path)};
    arguments.insert(arguments.end(), row.options.begin(), row.options.end());
    Outcome outcome = runWith(arguments);
    ASSERT_EQ(outcome.status, ExitStatus::kDone) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "dicelab: chart written to " + dir.file(row.path) + "\n");
    const std::string png = dir.read(row.path);
    // The PNG read structure is zeroed and given its version before the header is read from
    // memory, and freed after the size is checked.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()))
        << image.message;
    EXPECT_EQ(image.width, row.width);
    EXPECT_EQ(image.height, row.height);
    png_image_free(&image);
  }
  // Any other name gets the SVG document.
  TempDir dir;
  // A name ending in .svg after .png gets SVG, which is checked by the document starting with
  // "<?xml".
  ASSERT_EQ(runWith({"plot", "2d6", "-o", dir.file("chart.png.svg")}).status,
            ExitStatus::kDone);
  EXPECT_EQ(dir.read("chart.png.svg").rfind("<?xml", 0), 0u);
}

// Collects the text of labels with the given anchor whose coordinate attribute equals `at`
// exactly, so the position must match the SVG's number.
std::vector<std::string> tickLabels(const std::string& svg, const char* anchor,
                                    const char* attribute, double at) {
  std::vector<std::string> labels;
  for (const chart::testing::SvgElement& text :
       chart::testing::svgElements(svg, "text")) {
    if (text.has("text-anchor", anchor) && text.number(attribute) == at) {
      labels.push_back(text.text);
    }
  }
  return labels;
}

bool holdsText(const std::string& svg, const std::string& text) {
  for (const chart::testing::SvgElement& element :
       chart::testing::svgElements(svg, "text")) {
    if (element.text == text) return true;
  }
  return false;
}

TEST(PlotCommandTest, ChartOptionsShapeTheChart) {
  // The mark's chance is the one --at-least prints.
  Outcome exact = runWith({"exact", "3d6", "--at-least", "12"});
  ASSERT_EQ(exact.status, ExitStatus::kDone) << exact.err;
  const std::size_t from = exact.out.find("at least 12: ");
  ASSERT_NE(from, std::string::npos) << exact.out;
  // The 13 characters of "at least 12: " are skipped, and the chance is taken up to and including
  // its '%'.
  const std::string chance = exact.out.substr(
      from + 13, exact.out.find('%', from) + 1 - (from + 13));
  Outcome marked = runWith({"plot", "3d6", "--mark", "12", "-o", "-"});
  ASSERT_EQ(marked.status, ExitStatus::kDone) << marked.err;
  EXPECT_TRUE(holdsText(marked.out, "P(result \u2265 12) = " + chance));

  // From a folder, the share of its results.
  TempDir dir;
  writeRun(dir, {3, 7, 7, 5, 7, 3, 12, 7});
  Outcome folder = runWith({"plot", dir.path(), "--mark", "7", "-o", "-"});
  ASSERT_EQ(folder.status, ExitStatus::kDone) << folder.err;
  // Five of the eight results (7 four times, and 12) are at least 7, so 5/8 = 62.50%.
  EXPECT_TRUE(holdsText(folder.out, "P(result \u2265 7) = 62.50%")) << folder.out;

  // The test takes the plot's left edge and bottom at 80 and 420 pixels. The y labels end 8 pixels
  // left of the plot, and the x labels sit 19 pixels below it.
  const double plotLeft = 80;
  const double plotBottom = 420;
  Outcome log = runWith({"plot", "3d6", "--log", "-o", "-"});
  ASSERT_EQ(log.status, ExitStatus::kDone) << log.err;
  const std::vector<std::string> powers = tickLabels(log.out, "end", "x", plotLeft - 8);
  ASSERT_GE(powers.size(), 3u);
  for (const std::string& label : powers) {
    // A log axis label is either 1e- followed by digits or a plain power of ten. For example,
    // "0.001" passes: after "0." the first non-zero character is the last one, and it is '1'.
    const bool small = label.starts_with("1e-") &&
                       label.find_first_not_of("0123456789", 3) == std::string::npos;
    const bool plain = label == "1" || (label.starts_with("0.") &&
                                        label.find_first_not_of('0', 2) == label.size() - 1 &&
                                        label.back() == '1');
    EXPECT_TRUE(small || plain) << label;
  }

  Outcome range = runWith({"plot", "3d6", "--x-range", "8..12", "-o", "-"});
  ASSERT_EQ(range.status, ExitStatus::kDone) << range.err;
  const std::vector<std::string> results =
      tickLabels(range.out, "middle", "y", plotBottom + 19);
  ASSERT_FALSE(results.empty());
  for (const std::string& label : results) {
    EXPECT_GE(std::stoi(label), 8);
    EXPECT_LE(std::stoi(label), 12);
  }
  // Results outside 8..12 are left out of the chart and noted with their probability.
  EXPECT_NE(range.out.find(">Not shown: results below 8 and above 12 (probability "),
            std::string::npos);

  // P(fail) where it is above 0.1%.
  Outcome failing = runWith({"plot", "3d6e2r", "-o", "-"});
  // The failing share of 3d6e2r is above 0.1%, so its P(fail) is shown. The marked 3d6 chart shows
  // none.
  ASSERT_EQ(failing.status, ExitStatus::kDone) << failing.err;
  EXPECT_TRUE(holdsText(failing.out, "P(fail) = 2.555%"));
  EXPECT_EQ(marked.out.find("P(fail)"), std::string::npos);
}

}  // namespace
}  // namespace dicelab
