// The answers of a dicetrial run in memory, with result files that cannot be
// created or fill up. Whatever the answers, the run ends, and data.dat and
// stat.dat agree with each other unless the user was told that one of them
// could not be written.
//
// Input: one byte of file conditions (kData*, kStat* below; the high bits
// seed the dice), then the answers. Runs of more than kMaxDice dice or
// kMaxTrials trials are turned away: they take longer without reaching any
// code that a smaller run does not.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/byte_channel.h"
#include "common/input_stream.h"
#include "common/number_parse.h"
#include "common/number_text.h"
#include "common/testing/memory_file_system.h"
#include "common/testing/test_console.h"
#include "common/testing/text_search.h"
#include "common/text_input.h"
#include "dice/result_files.h"
#include "dicetrial/experiment_run.h"
#include "dicetrial/experiment_settings.h"
#include "dicetrial/testing/fixed_clock.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;
using dicetrial::ExitStatus;

namespace {

constexpr std::uint8_t kDataUncreatable = 1;
constexpr std::uint8_t kStatUncreatable = 2;
constexpr std::uint8_t kDataDiskFull = 4;
constexpr std::uint8_t kStatDiskFull = 8;

constexpr std::int32_t kMaxDice = 64;
constexpr double kMaxTrials = 64;

constexpr std::string_view kOldData = "7.000000\r\n";
constexpr std::string_view kOldStat = "old\r\n";

// The answers as the run will take them, one number per question; empty
// past the end of the input.
std::vector<double> answersOf(const std::string& input) {
  InputStream in(std::make_unique<StringSource>(input));
  std::vector<double> answers;
  Token token;
  while (answers.size() < 6 && readToken(in, &token)) {
    answers.push_back(token.number().value());
  }
  return answers;
}

// Whether the run asks the correction-rule question, by the driver's own
// rule. REQUIRES: at least three answers.
bool ruleAsked(const std::vector<double>& answers) {
  return dicetrial::asksCorrectionRule(truncateToInt(answers[0]),
                                       truncateToInt(answers[1]),
                                       truncateToInt(answers[2]));
}

// Where the trial count stands among the answers: the correction-rule
// question comes before it when it is asked. REQUIRES: three answers.
std::size_t trialCountIndex(const std::vector<double>& answers) {
  return ruleAsked(answers) ? 5 : 4;
}

// Whether a run of these answers is small enough to be worth fuzzing.
bool smallRun(const std::vector<double>& answers) {
  if (answers.size() >= 2 && truncateToInt(answers[1]) > kMaxDice) return false;
  if (answers.size() < 3) return true;
  std::size_t trials = trialCountIndex(answers);
  return answers.size() <= trials || answers[trials] <= kMaxTrials;
}

std::vector<std::string> linesOf(const std::string& file) {
  bool complete;
  std::vector<std::string> lines = crlfLines(file, &complete);
  FUZZ_CHECK(complete);  // every line is complete
  return lines;
}

// stat.dat holds the count, mean and extremes of exactly the results of
// data.dat, as its reader finds them.
void checkFilesAgree(const std::string& dataFile, const std::string& statFile) {
  std::vector<std::string> records = linesOf(dataFile);
  std::vector<std::string> stat = linesOf(statFile);
  FUZZ_CHECK(stat.size() == 5);
  InputStream data(std::make_unique<StringSource>(dataFile));
  double sum = 0.0;
  double maximum = 0.0;
  double minimum = 0.0;
  std::size_t count = 0;
  double result = 0.0;
  while (dice::readResultRecord(data, &result)) {
    FUZZ_CHECK(count < records.size());
    FUZZ_CHECK(formatFixed(result) == records[count]);
    FUZZ_CHECK(result >= 0.0);
    sum += result;
    if (count == 0 || result > maximum) maximum = result;
    if (count == 0 || result < minimum) minimum = result;
    ++count;
  }
  FUZZ_CHECK(count == records.size());
  InputStream statIn(std::make_unique<StringSource>(statFile));
  dice::StatFileContents contents = dice::readStatFile(statIn);
  FUZZ_CHECK(contents.count == static_cast<double>(count));
  if (count == 0) {
    // The mean of no results is not-a-number, stored as text that no
    // reader takes past its "-1".
    FUZZ_CHECK(stat[2] == "-1.#IND00");
    FUZZ_CHECK(contents.mean == -1.0 && !contents.maximum);
    return;
  }
  FUZZ_CHECK(contents.complete());
  // The mean as stored, six decimals.
  FUZZ_CHECK(stat[2] == formatFixed(sum / static_cast<double>(count)));
  FUZZ_CHECK(*contents.maximum == maximum);
  FUZZ_CHECK(*contents.minimum == minimum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t conditions = data[0];
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  if (!smallRun(answersOf(input))) return -1;

  MemoryFileSystem files;
  files.files["data.dat"] = kOldData;
  files.files["stat.dat"] = kOldStat;
  if (conditions & kDataUncreatable) files.uncreatable.insert("data.dat");
  if (conditions & kStatUncreatable) files.uncreatable.insert("stat.dat");
  if (conditions & kDataDiskFull) files.writeLimits["data.dat"] = 40;
  if (conditions & kStatDiskFull) files.writeLimits["stat.dat"] = 30;
  TestConsole console(input);
  dicetrial::FixedClock clock(conditions >> 4);

  ExitStatus status = dicetrial::runDiceTrial(console.console, files, clock);
  const std::string& screen = console.text();

  if (status == ExitStatus::kInputEnded) {
    // Nothing is touched before every answer is in.
    FUZZ_CHECK(files.files["data.dat"] == kOldData);
    FUZZ_CHECK(files.files["stat.dat"] == kOldStat);
    FUZZ_CHECK(console.keys.pauses == 1);
    return 0;
  }
  FUZZ_CHECK(status == ExitStatus::kCompleted ||
             status == ExitStatus::kResultNotSaved);
  FUZZ_CHECK(screen.ends_with("[ Press Any Key to EXIT. ]\r\n"));
  // Every trial has its line: a result or an error.
  int trialLines =
      countOf(screen, "No.") - countOf(screen, "Group No.");
  int errors = countOf(screen, "\t-> ERROR.");
  std::vector<double> answers = answersOf(input);
  // The question is on the screen exactly when the rule says it is asked.
  FUZZ_CHECK((screen.find("ダイス修正ルールを採用しますか") != std::string::npos) ==
             ruleAsked(answers));
  double trialCount = answers[trialCountIndex(answers)];
  FUZZ_CHECK(trialLines ==
             (trialCount >= 1 ? static_cast<int>(trialCount) : 0));

  // A file the user was not warned about holds every result.
  bool dataSaved = screen.find("data.dat ") == std::string::npos;
  bool statSaved = screen.find("stat.dat ") == std::string::npos;
  // A warning also goes to standard error, and the status tells of it.
  FUZZ_CHECK((status == ExitStatus::kCompleted) == (dataSaved && statSaved));
  FUZZ_CHECK(console.errorScreen.empty() == (dataSaved && statSaved));
  FUZZ_CHECK(dataSaved || (conditions & (kDataUncreatable | kDataDiskFull)));
  FUZZ_CHECK(statSaved || (conditions & (kStatUncreatable | kStatDiskFull)));
  if (dataSaved) {
    FUZZ_CHECK(static_cast<int>(linesOf(files.files["data.dat"]).size()) ==
               trialLines - errors);
  }
  if (dataSaved && statSaved) {
    checkFilesAgree(files.files["data.dat"], files.files["stat.dat"]);
  }
  return 0;
}
