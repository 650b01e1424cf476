// dicelab check on folders written by dicelab simulate --data-dir, whose files
// are dicetrial's byte for byte (see the end-to-end tests), with fixed seeds.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "dicelab/testing/command_run.h"

namespace dicelab {
namespace {


// Returns the first line that begins with `label` right after a newline, or "" when there is none.
// A label on the very first line is therefore never found, which is why the folder test prepends
// "\n".
std::string line(const std::string& text, const std::string& label) {
  std::size_t at = text.find("\n" + label);
  if (at == std::string::npos) return "";
  std::size_t end = text.find('\n', at + 1);
  return text.substr(at + 1, end - at - 1);
}

class CheckCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps concurrent test processes from sharing a root;
    // TearDown removes the whole tree.
    root_ = std::filesystem::temp_directory_path() /
            ("dicelab-check-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // A folder of 100000 trials of `setting` under the engine's law.
  std::string simulated(const char* name, std::vector<std::string> setting) {
    // Builds "simulate <setting...> --law engine --seed 20261213 --trials 100000 --format csv
    // --data-dir <folder>". For {"3d6"} the setting words come first, right after "simulate".
    std::string folder = (root_ / name).string();
    setting.insert(setting.begin(), "simulate");
    for (const char* argument : {"--law", "engine", "--seed", "20261213",
                                 "--trials", "100000", "--format", "csv",
                                 "--data-dir"}) {
      setting.push_back(argument);
    }
    // The vector holds std::string, so it keeps its own copy of the folder's characters.
    setting.push_back(folder.c_str());
    EXPECT_EQ(runDicelabWith(setting).status, ExitStatus::kDone);
    return folder;
  }
  static std::string read(const std::string& path) {
    // Read in binary so stat.dat's CRLF line ends and raw bytes reach the test unchanged.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // Puts `to` for `from` in the settings line of stat.dat (code page 932).
  static void relabel(const std::string& folder, const std::string& from,
                      const std::string& to) {
    // Replaces only the first occurrence; the assertion stops the test when `from` is not in the
    // file.
    std::string stat = read(folder + "/stat.dat");
    std::size_t at = stat.find(from);
    ASSERT_NE(at, std::string::npos);
    stat.replace(at, from.size(), to);
    // Written back in binary, so every byte other than the replaced ones stays as simulate wrote
    // it.
    std::ofstream(folder + "/stat.dat", std::ios::binary) << stat;
  }

  std::filesystem::path root_;
};

// The rule field of stat.dat's settings line as its bytes stand; the two constants differ only in
// the final digit that relabel swaps.
const std::string kRuleOn = "/\x8F\x43\x90\xB3:1";
const std::string kRuleOff = "/\x8F\x43\x90\xB3:0";

TEST_F(CheckCommandTest, AMatchingRunAgrees) {
  // Each setting is simulated into its own folder and must be judged as agreeing, with nothing
  // written to the error stream.
  const std::vector<std::vector<std::string>> settings = {
      {"4d6", "--extra", "1"},
      {"4d6", "--extra", "1", "--rule"},
      {"3d10"},
      {"5d6", "--extra", "-1"},
      {"4d6", "--extra", "3"}};  // critical: capacity errors are common
  int index = 0;
  for (const auto& setting : settings) {
    std::string name = "run" + std::to_string(index++);
    std::string folder = simulated(name.c_str(), setting);
    CommandOutcome check = runDicelabWith({"check", folder.c_str()});
    EXPECT_EQ(check.status, ExitStatus::kDone) << check.out << check.err;
    // Report labels are padded so that values start in column 18.
    EXPECT_EQ(line(check.out, "verdict"),
              "verdict          the run agrees with the exact law (p >= "
              "0.001, |z| < 4)")
        << check.out;
    EXPECT_EQ(check.err, "");
  }
}

TEST_F(CheckCommandTest, RuleOnDataAgainstTheRuleOffLawIsRejected) {
  std::string folder = simulated("on", {"4d6", "--extra", "1", "--rule"});
  // The data were played with the rule on, but check reads the setting from stat.dat, so it now
  // tests them against the rule-off law.
  relabel(folder, kRuleOn, kRuleOff);
  CommandOutcome check = runDicelabWith({"check", folder.c_str()});
  EXPECT_EQ(check.status, ExitStatus::kDisagrees);
  // Only the first 61 characters are compared, because the p-value that follows depends on the
  // simulated data.
  EXPECT_EQ(line(check.out, "verdict").substr(0, 61),
            "verdict          the run does not agree with the exact law: p")
      << check.out;
  // Nothing of the generator's cycles for faces that are no power of two.
  EXPECT_EQ(check.out.find("to be expected"), std::string::npos);
  // And the other way round, with the text of each reason.
  std::string off = simulated("off", {"4d6"});
  relabel(off, kRuleOff, kRuleOn);
  CommandOutcome json = runDicelabWith({"check", off.c_str(), "--format", "json"});
  EXPECT_EQ(json.status, ExitStatus::kDisagrees);
  nlohmann::json report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["agrees"], false);
  EXPECT_LT(report["p_value"].get<double>(), 1e-3);
  EXPECT_GE(std::abs(report["mean_z"].get<double>()), 4.0);
  EXPECT_EQ(report["setting"]["rule"], true);
  // The files keep valid trials only, so the observed failure rate is always null in the JSON
  // report.
  EXPECT_EQ(report["p_fail_observed"], nullptr);
}

// The engine's faces of a power of two are not independent (see
// facesRepeatInShortCycles): a long run is rightly rejected, and the verdict
// says why in both wordings.
TEST_F(CheckCommandTest, ARejectedRunOfFacesOfAPowerOfTwoIsExplained) {
  const std::string note =
      " (to be expected of d2 with the engine's generator: its draws repeat "
      "their lowest bit every 2^17 draws, and faces that are a power of two "
      "come from the lowest bits alone, so they are not independent)";
  // Two d2 with the rule, played for 100000 trials: faces that are a power of two, whose run this
  // test expects to be rejected.
  std::string folder = simulated("d2", {"2d2", "--rule"});
  CommandOutcome check = runDicelabWith({"check", folder.c_str()});
  EXPECT_EQ(check.status, ExitStatus::kDisagrees) << check.out;
  std::string verdict = line(check.out, "verdict");
  EXPECT_EQ(verdict.substr(0, 61),
            "verdict          the run does not agree with the exact law: p")
      << check.out;
  // The note must end the verdict, after all the reasons.
  EXPECT_EQ(verdict.substr(verdict.size() - note.size()), note);
  CommandOutcome json =
      runDicelabWith({"check", folder.c_str(), "--format", "json"});
  // The JSON verdict uses the English wording and must carry the same note.
  std::string english = nlohmann::json::parse(json.out)["verdict"];
  EXPECT_EQ(english.substr(english.size() - note.size()), note);
}

TEST_F(CheckCommandTest, TheEnginesCorrectionsAreAppliedAndTold) {
  // 2d100 played, entered as 2d250 with the rule answered 2 (off).
  std::string folder = simulated("faces", {"2d100"});
  // Only stat.dat is changed: the data stay those of 2d100, so once check applies the engine's
  // corrections the run agrees.
  relabel(folder, "2D100/", "2D250/");
  relabel(folder, kRuleOff, "/\x8F\x43\x90\xB3:2");
  CommandOutcome check = runDicelabWith({"check", folder.c_str()});
  EXPECT_EQ(check.status, ExitStatus::kDone) << check.out;
  EXPECT_EQ(line(check.out, "corrections"),
            "corrections      faces 250 played as 100; correction rule 2 "
            "played as off (only 1 turns it on)");
  EXPECT_EQ(line(check.out, "setting"),
            "setting          2d100: no extra dice, correction rule off "
            "(stat.dat: 2D250/追加:0/修正:2)");
}

TEST_F(CheckCommandTest, MachineFormats) {
  std::string folder = simulated("formats", {"2d6", "--extra", "-1"});
  CommandOutcome json = runDicelabWith({"check", folder.c_str(), "--format", "json"});
  nlohmann::json report = nlohmann::json::parse(json.out);
  EXPECT_EQ(report["trials"], 100000);
  // The engine's law makes faces 1 and 2 a little more likely.
  EXPECT_NEAR(report["exact_mean"].get<double>(), 7.0, 1e-3);
  EXPECT_NE(report["exact_mean"].get<double>(), 7.0);
  EXPECT_EQ(report["p_fail_method"], "exact");
  // An exact method with a rate of exactly 0 is reported as the number 0.0, not as bounds.
  EXPECT_EQ(report["p_fail"], 0.0);
  EXPECT_EQ(report["classes"].size(), 11u);
  // The last class has no upper end, which the JSON gives as null.
  EXPECT_EQ(report["classes"][10][1], nullptr);
  CommandOutcome csv = runDicelabWith({"check", folder.c_str(), "--format", "csv"});
  EXPECT_EQ(csv.out.substr(0, csv.out.find('\n')), "low,high,observed,expected");
  // 12 line ends: the header and one line for each of the 11 classes.
  EXPECT_EQ(std::count(csv.out.begin(), csv.out.end(), '\n'), 12);
  // The open last class starts at 12 and has an empty high field.
  EXPECT_NE(csv.out.find("\n12,,"), std::string::npos) << csv.out;
}

TEST_F(CheckCommandTest, UnusableFilesEndWithStatus2AndNameTheFile) {
  std::string missing = (root_ / "nowhere").string();
  CommandOutcome none = runDicelabWith({"check", missing.c_str()});
  EXPECT_EQ(none.status, ExitStatus::kUnusableInput);
  EXPECT_EQ(none.out, "");
  EXPECT_EQ(none.err, "dicelab: there is no " + missing +
                          "/stat.dat: a run of dicetrial or of dicelab "
                          "simulate --data-dir makes it\n");

  std::string folder = simulated("short", {"2d6"});
  std::string data = read(folder + "/data.dat");
  std::size_t half = 0;
  // Each pass moves past one more line end, so `half` ends just after the 50000th record and the
  // file is cut to half of stat.dat's count.
  for (int records = 0; records < 50000; ++records) half = data.find('\n', half) + 1;
  std::ofstream(folder + "/data.dat", std::ios::binary) << data.substr(0, half);
  CommandOutcome shortData = runDicelabWith({"check", folder.c_str()});
  EXPECT_EQ(shortData.status, ExitStatus::kUnusableInput);
  EXPECT_EQ(shortData.err, "dicelab: " + folder +
                               "/data.dat holds 50000 results where stat.dat "
                               "counts 100000: the files are not from one "
                               "finished run\n");
}

// check judges s_data.dat as plot does (see ClassWidthTest), and checks the
// run whatever the table: a step-by-step run of dicetrial and dicefreq's
// table of it in classes of 5.
TEST_F(CheckCommandTest, TellsTheClassesOfTheTableAsTheChartTakesThem) {
  // A run written by hand: the settings line's bytes stand as stat.dat has them, with CRLF line
  // ends.
  std::string folder = (root_ / "table").string();
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/stat.dat", std::ios::binary)
      << "3D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:1\r\n3.000000\r\n"
         "26.000000\r\n36.000000\r\n15.000000\r\n";
  std::ofstream(folder + "/data.dat", std::ios::binary)
      << "36.000000\r\n15.000000\r\n27.000000\r\n";
  const std::string table = folder + "/s_data.dat";
  struct Row {
    const char* sDataDat;
    std::string line;
    const char* code;
    std::vector<int> widths;
  };
  // The first table is expected to be read as classes of width 5; the second joins its fields with
  // a semicolon and is expected to be judged unsound.
  const Row rows[] = {
      {"17.000000,1.000000\r\n27.000000,1.000000\r\n37.000000,1.000000\r\n",
       table + " in classes of 5", "width-found", {5}},
      {"17.000000;3.000000\r\n",
       table + " is damaged: line 1 is not a class and its count joined by "
               "a comma",
       "unsound", {}},
  };
  for (const Row& row : rows) {
    std::ofstream(table, std::ios::binary) << row.sDataDat;
    CommandOutcome check = runDicelabWith({"check", folder.c_str()});
    // Whatever the table is judged to be, the run itself is checked and agrees.
    EXPECT_EQ(check.status, ExitStatus::kDone) << check.err;
    EXPECT_EQ(line(check.out, "frequency table"),
              "frequency table  " + row.line);
    CommandOutcome json =
        runDicelabWith({"check", folder.c_str(), "--format", "json"});
    nlohmann::json report = nlohmann::json::parse(json.out);
    EXPECT_EQ(report["s_data"], row.code);
    EXPECT_EQ(report["s_data_widths"], row.widths);
  }
  // With s_data.dat removed, the JSON reports the table as absent.
  std::filesystem::remove(table);
  CommandOutcome none =
      runDicelabWith({"check", folder.c_str(), "--format", "json"});
  EXPECT_EQ(nlohmann::json::parse(none.out)["s_data"], "absent");
}

TEST_F(CheckCommandTest, TheCurrentFolderUnlessGiven) {
  std::string folder = simulated("here", {"3d6"});
  std::filesystem::path before = std::filesystem::current_path();
  // The working directory is restored right after the run, before any expectation is checked.
  std::filesystem::current_path(folder);
  CommandOutcome check = runDicelabWith({"check"});
  std::filesystem::current_path(before);
  EXPECT_EQ(check.status, ExitStatus::kDone) << check.err;
  // "folder" is the report's first line, so a newline is prepended for line() to find it.
  EXPECT_EQ(line("\n" + check.out, "folder"), "folder           .");
}

}  // namespace
}  // namespace dicelab
