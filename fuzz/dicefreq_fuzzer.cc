// The whole input path of dicefreq in memory: stat.dat, data.dat and the
// answers of the width dialogue, with files that are missing, unreadable or
// cannot be written.
//
// Input: one byte of file conditions (kNo* below), then stat.dat, "|",
// data.dat, "|" and the answers. "|" means nothing to the readers, like any
// byte that is neither whitespace nor part of a number, so keeping it out of
// the two files loses no case.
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
#include "common/testing/memory_file_system.h"
#include "common/testing/test_console.h"
#include "common/text_input.h"
#include "dice/frequency_file.h"
#include "dice/result_files.h"
#include "dicefreq/analysis_run.h"
#include "dicefreq/frequency_analysis.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;
using namespace dicefreq;

namespace {

constexpr std::uint8_t kNoDataFile = 1;
constexpr std::uint8_t kNoStatFile = 2;
constexpr std::uint8_t kDataUnreadable = 4;
constexpr std::uint8_t kStatUnreadable = 8;
constexpr std::uint8_t kTableUncreatable = 16;
constexpr std::uint8_t kTableDiskFull = 32;

constexpr char kSeparator = '|';
constexpr std::string_view kOldTable = "1.000000,1.000000\r\n";

// The next piece of `rest` up to a separator; the last piece takes the rest.
std::string nextPiece(std::string_view* rest, bool last) {
  std::size_t end = last ? std::string_view::npos : rest->find(kSeparator);
  std::string piece(rest->substr(0, end));
  rest->remove_prefix(end == std::string_view::npos ? rest->size() : end + 1);
  return piece;
}

// The count of stat.dat as its reader finds it; empty when a field of the
// file cannot be read.
std::optional<double> recordedCount(const std::string& stat) {
  InputStream in(std::make_unique<StringSource>(stat));
  dice::StatFileContents contents = dice::readStatFile(in);
  if (!contents.complete()) return std::nullopt;
  return contents.count;
}

// The sum of the counts of s_data.dat, as its reader finds them.
double countedResults(const std::string& table) {
  InputStream in(std::make_unique<StringSource>(table));
  std::optional<std::vector<dice::FrequencyLine>> lines =
      dice::readFrequencyFile(in);
  FUZZ_CHECK(lines.has_value());
  double total = 0.0;
  for (const dice::FrequencyLine& line : *lines) {
    FUZZ_CHECK(line.count >= 1.0);
    total += line.count;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t conditions = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string stat = nextPiece(&rest, false);
  const std::string results = nextPiece(&rest, false);
  const std::string answers = nextPiece(&rest, true);

  MemoryFileSystem files;
  if (!(conditions & kNoDataFile)) files.files["data.dat"] = results;
  if (!(conditions & kNoStatFile)) files.files["stat.dat"] = stat;
  if (conditions & kDataUnreadable) files.unreadable.insert("data.dat");
  if (conditions & kStatUnreadable) files.unreadable.insert("stat.dat");
  files.files["s_data.dat"] = kOldTable;
  if (conditions & kTableUncreatable) files.uncreatable.insert("s_data.dat");
  if (conditions & kTableDiskFull) files.writeLimits["s_data.dat"] = 20;

  TestConsole console(answers);
  ExitStatus status = runDiceFreq(console.console, files);

  const int code = static_cast<int>(status);
  FUZZ_CHECK(code >= static_cast<int>(ExitStatus::kDamagedFile) &&
             code <= static_cast<int>(ExitStatus::kOutputNotWritten));
  bool missing = conditions & (kNoDataFile | kNoStatFile | kDataUnreadable |
                               kStatUnreadable);
  FUZZ_CHECK((status == ExitStatus::kMissingFile) == missing);
  std::optional<double> count = recordedCount(stat);
  if (!missing) {
    // stat.dat is refused exactly when it lacks a number or a count above 0.
    FUZZ_CHECK((status == ExitStatus::kDamagedFile) == !(count && *count > 0));
  }
  // Every way out ends its message with a line end, then waits for a key.
  FUZZ_CHECK(console.keys.pauses == 1);
  FUZZ_CHECK(console.text().ends_with("\r\n"));
  // The inputs are read, never changed.
  if (!(conditions & kNoDataFile))
    FUZZ_CHECK(files.files["data.dat"] == results);
  if (!(conditions & kNoStatFile)) FUZZ_CHECK(files.files["stat.dat"] == stat);
  if (status != ExitStatus::kCompleted && status != ExitStatus::kOutputNotWritten) {
    FUZZ_CHECK(files.files["s_data.dat"] == kOldTable);
  }
  if (status == ExitStatus::kCompleted) {
    // Every result read is in the table, once.
    FUZZ_CHECK(countedResults(files.files["s_data.dat"]) == std::ceil(*count));
  }
  return 0;
}
