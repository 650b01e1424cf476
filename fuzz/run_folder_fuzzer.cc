// dice's reader of a run's folder, on files that are missing, unreadable or
// locked, with the three files as the fuzzer makes them.
//
// Input: one byte of conditions (k* below), then stat.dat, "|", data.dat,
// "|" and s_data.dat. "|" means nothing to the readers, like any byte that is
// neither whitespace nor part of a number, so keeping it out of the files
// loses no case.
//
// Properties: a folder is either read or refused with a fault that fits its
// file, s_data.dat's kept apart; what is read keeps every rule the reader
// states; a width found for the classes makes them of the results; a run
// read from data.dat, written back by the writer, reads again as the same
// run.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

#include "common/testing/memory_file_system.h"
#include "dice/class_width.h"
#include "dice/frequency_table.h"
#include "dice/run_folder.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;
using namespace dice;

namespace {

constexpr std::uint8_t kNoStat = 1;
constexpr std::uint8_t kNoData = 2;
constexpr std::uint8_t kNoClasses = 4;
constexpr std::uint8_t kDataUnreadable = 8;
constexpr std::uint8_t kClassesUnreadable = 16;
constexpr std::uint8_t kLocked = 32;
constexpr std::uint8_t kClassesAsked = 64;

constexpr char kSeparator = '|';

std::string nextPiece(std::string_view* rest, bool last) {
  std::size_t end = last ? std::string_view::npos : rest->find(kSeparator);
  std::string piece(rest->substr(0, end));
  rest->remove_prefix(end == std::string_view::npos ? rest->size() : end + 1);
  return piece;
}

bool fitsItsFile(const RunFolderFault& fault) {
  switch (fault.fault) {
    case RunFault::kBusy:
      return fault.file != RunFile::kClasses;
    case RunFault::kCannotOpen:
    case RunFault::kReadFailed:
      return true;
    case RunFault::kUnfinished:
    case RunFault::kNoSettingsLine:
    case RunFault::kTooShort:
    case RunFault::kNoValidTrial:
    case RunFault::kBadCount:
    case RunFault::kBadExtreme:
    case RunFault::kReversedExtremes:
    case RunFault::kMeanOutsideExtremes:
    case RunFault::kTooSpread:
      return fault.file == RunFile::kStat;
    case RunFault::kNotANumber:
      return fault.file != RunFile::kStat && fault.line >= 1;
    case RunFault::kNotAResult:
    case RunFault::kMoreResults:
      return fault.file == RunFile::kData && fault.line >= 1;
    case RunFault::kFewerResults:
    case RunFault::kMeanDiffers:
    case RunFault::kExtremeMissing:
      return fault.file == RunFile::kData;
    case RunFault::kBadClass:
    case RunFault::kBadClassCount:
      return fault.file == RunFile::kClasses && fault.line >= 1;
    case RunFault::kClassesOfAnotherRun:
      return fault.file == RunFile::kClasses;
  }
  return false;
}

void checkRules(const RunFolder& run) {
  FUZZ_CHECK(run.count >= 1);
  FUZZ_CHECK(run.minimum >= 0 && run.minimum <= run.maximum);
  FUZZ_CHECK(run.maximum - run.minimum <= kWidestResultSpan);
  // Six decimals, and a sum rounded at each step once beyond 2^53.
  double slack = 5e-7 + (1e-15 + static_cast<double>(run.count) * 0x1p-53) *
                            std::abs(run.mean);
  FUZZ_CHECK(run.mean >= static_cast<double>(run.minimum) - slack &&
             run.mean <= static_cast<double>(run.maximum) + slack);
  FUZZ_CHECK(std::accumulate(run.resultCounts.begin(), run.resultCounts.end(),
                             std::uint64_t{0}) == run.count);
  FUZZ_CHECK(run.resultCounts.front() != 0 && run.resultCounts.back() != 0);
  FUZZ_CHECK(run.resultCounts.size() ==
             static_cast<std::size_t>(run.maximum - run.minimum) + 1);
  FUZZ_CHECK(!run.classesFault || run.classes.empty());
  double previous = -1;
  double counted = 0;
  for (const FrequencyLine& line : run.classes) {
    FUZZ_CHECK(line.midpoint > previous &&
               line.midpoint >= static_cast<double>(run.minimum));
    FUZZ_CHECK(std::floor(line.count) == line.count && line.count >= 0);
    previous = line.midpoint;
    counted += line.count;
  }
  if (!run.classes.empty()) {
    FUZZ_CHECK(counted == static_cast<double>(run.count));
  }
}

void checkWidth(const RunFolder& run) {
  ClassWidthFinding finding = findClassWidth(run);
  FUZZ_CHECK((finding.table == ClassTable::kAbsent) ==
             (run.classes.empty() && !run.classesFault));
  if (finding.table != ClassTable::kWidthFound) return;
  // The classes of that width, counted again one result at a time.
  std::int32_t width = finding.widths.front();
  std::size_t line = 0;
  for (std::size_t i = 0; i < run.resultCounts.size(); ++i) {
    if (run.resultCounts[i] == 0) continue;
    double midpoint = classMidpoint(static_cast<std::int32_t>(i) / width,
                                    static_cast<double>(run.minimum), width);
    while (line < run.classes.size() && run.classes[line].midpoint < midpoint) {
      ++line;
    }
    FUZZ_CHECK(line < run.classes.size() &&
               run.classes[line].midpoint == midpoint);
  }
}

// Writes `run`'s results back, in ascending order, and reads them again.
void checkRoundTrip(const RunFolder& run) {
  MemoryFileSystem files;
  RunFolderWriter writer(files, "", RunWriting::kReplacing);
  FUZZ_CHECK(writer.lock());
  writer.create();
  for (std::size_t i = 0; i < run.resultCounts.size(); ++i) {
    for (std::uint64_t n = 0; n < run.resultCounts[i]; ++n) {
      writer.addResult(static_cast<double>(run.minimum) + static_cast<double>(i));
    }
  }
  writer.writeStat(run.settings);
  FUZZ_CHECK(writer.finish(true));
  RunFolder again;
  FUZZ_CHECK(!readRunFolder(files, "", RunReading::kResults, &again));
  FUZZ_CHECK(again.settings == run.settings && again.count == run.count);
  FUZZ_CHECK(again.resultCounts == run.resultCounts);
  FUZZ_CHECK(again.minimum == run.minimum);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size == 0) return 0;
  std::uint8_t conditions = data[0];
  std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string stat = nextPiece(&rest, false);
  const std::string results = nextPiece(&rest, false);
  const std::string classes = nextPiece(&rest, true);

  MemoryFileSystem files;
  if (!(conditions & kNoStat)) files.files["run/stat.dat"] = stat;
  if (!(conditions & kNoData)) files.files["run/data.dat"] = results;
  if (!(conditions & kNoClasses)) files.files["run/s_data.dat"] = classes;
  if (conditions & kDataUnreadable) files.unreadable.insert("run/data.dat");
  if (conditions & kClassesUnreadable) files.unreadable.insert("run/s_data.dat");
  if (conditions & kLocked) files.lockedElsewhere.insert("run/stat.dat");
  RunReading reading = (conditions & kClassesAsked)
                           ? RunReading::kResultsAndClasses
                           : RunReading::kResults;

  RunFolder run;
  std::optional<RunFolderFault> fault =
      readRunFolder(files, "run", reading, &run);
  if (conditions & kLocked) {
    FUZZ_CHECK(fault && fault->fault == RunFault::kBusy);
  }
  if (fault) {
    FUZZ_CHECK(fitsItsFile(*fault) && fault->file != RunFile::kClasses);
    return 0;
  }
  if (run.classesFault) {
    FUZZ_CHECK(fitsItsFile(*run.classesFault) &&
               run.classesFault->file == RunFile::kClasses);
    FUZZ_CHECK(reading == RunReading::kResultsAndClasses);
  }
  checkRules(run);
  if (reading == RunReading::kResultsAndClasses) checkWidth(run);
  checkRoundTrip(run);
  // The reader reads; it never changes a file.
  if (!(conditions & kNoStat)) FUZZ_CHECK(files.files["run/stat.dat"] == stat);
  if (!(conditions & kNoData)) FUZZ_CHECK(files.files["run/data.dat"] == results);
  return 0;
}
