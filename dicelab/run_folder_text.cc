/*
 * Turns dice's run-folder faults and class-width findings into one-line messages in the user's
 * language, each naming the file by its path in the folder. It also converts a read run's
 * per-result counts into the study's histogram. runFolderFaultText picks the wording by fault kind
 * and fills in the line, value and expected figures the fault carries. Cannot-open faults are
 * split further by the cause of the open failure. classTableText sends an unsound table back
 * through runFolderFaultText using the run's classes fault.
 */
#include "dicelab/run_folder_text.h"

#include <cstring>

#include "dicelab/translation.h"

namespace dicelab {

namespace {

using dice::RunFault;
using dice::RunFile;

// Missing, no-permission and not-a-regular-file causes get fixed wording. Any other cause falls
// through to the C library's text for the stored error number.
std::string cannotOpenText(const dice::RunFolderFault& fault,
                           const std::string& path) {
  switch (fault.openFailure.cause) {
    case common::OpenFailure::Cause::kMissing:
      // A missing file points to the programs that make one.
      return trFormat(
          "there is no {}: a run of dicetrial or of dicelab simulate "
          "--data-dir makes it",
          path);
    case common::OpenFailure::Cause::kNoPermission:
      return trFormat("cannot open {}: permission denied", path);
    case common::OpenFailure::Cause::kNotRegularFile:
      return trFormat("cannot open {}: it is not a regular file", path);
    case common::OpenFailure::Cause::kOther:
      break;
  }
  return trFormat("cannot open {}: {}", path,
                  std::strerror(fault.openFailure.systemError));
}

}  // namespace

std::string runFolderFaultText(const dice::RunFolderFault& fault,
                               const std::string& folder) {
  // runFilePath joins folder and name: "run" gives run/stat.dat, and an empty folder gives the
  // bare stat.dat.
  const std::string path = dice::runFilePath(folder, fault.file);
  // Every listed fault kind returns from its own case. The empty string after the switch is
  // reached only for a value outside those kinds.
  switch (fault.fault) {
    case RunFault::kBusy:
      return trFormat(
          "another run is writing {} (dicetrial or dicelab simulate "
          "--data-dir): try again once it has finished",
          path);
    case RunFault::kCannotOpen:
      return cannotOpenText(fault, path);
    case RunFault::kReadFailed:
      return trFormat("{} could not be read to its end: the system failed",
                      path);
    case RunFault::kUnfinished:
      return trFormat(
          "{} is empty: the run that writes it did not finish, or is still "
          "going",
          path);
    case RunFault::kNoSettingsLine:
      return trFormat(
          "{} is damaged: its first line is not a settings line such as "
          "4D6/追加:1/修正:0",
          path);
    case RunFault::kTooShort:
      return trFormat(
          "{} is damaged: it ends before line {}; it needs a count, a mean, "
          "a maximum and a minimum after the settings line",
          path, fault.line);
    case RunFault::kNoValidTrial:
      return trFormat("{} records no valid trial: there is no result to read",
                      path);
    case RunFault::kBadCount:
      return trFormat(
          "{} is damaged: its count, {}, is not a whole number from 1 to 2^53",
          path, fault.value);
    case RunFault::kBadExtreme:
      return fault.line == 4
                 ? trFormat("{} is damaged: its maximum, {}, is not a whole "
                            "result from 0 to 2^53",
                            path, fault.value)
                 : trFormat("{} is damaged: its minimum, {}, is not a whole "
                            "result from 0 to 2^53",
                            path, fault.value);
    case RunFault::kReversedExtremes:
      // value carries the maximum and expected the minimum, so a maximum of 14 against a minimum
      // of 25 reads in that order.
      return trFormat(
          "{} is damaged: its maximum, {}, is below its minimum, {}", path,
          fault.value, fault.expected);
    case RunFault::kMeanOutsideExtremes:
      return trFormat(
          "{} is damaged: its mean, {}, is not between its minimum and its "
          "maximum",
          path, fault.value);
    case RunFault::kTooSpread:
      // value here is the spread, maximum minus minimum, not either extreme.
      return trFormat(
          "{}: the maximum is {} above the minimum, more than the 2^26 "
          "results dicelab counts one by one",
          path, fault.value);
    case RunFault::kNotANumber:
      // s_data.dat lines are class,count pairs, while data.dat lines are single records, so the
      // same fault gets different wording.
      return fault.file == RunFile::kClasses
                 ? trFormat("{} is damaged: line {} is not a class and its "
                            "count joined by a comma",
                            path, fault.line)
                 : trFormat("{} is damaged: record {} is not a number", path,
                            fault.line);
    case RunFault::kNotAResult:
      return trFormat(
          "{} is damaged: record {}, {}, is not a whole number between the "
          "minimum and the maximum of stat.dat",
          path, fault.line, fault.value);
    case RunFault::kFewerResults:
      // value is the number of results data.dat held and expected is the count from stat.dat.
      return trFormat(
          "{} holds {} results where stat.dat counts {}: the files are not "
          "from one finished run",
          path, fault.value, fault.expected);
    case RunFault::kMoreResults:
      return trFormat(
          "{} holds more results than the {} stat.dat counts: the files are "
          "not from one finished run",
          path, fault.expected);
    case RunFault::kMeanDiffers:
      return trFormat(
          "the mean of {}, {}, is not the mean in stat.dat, {}: the files "
          "are not from one run",
          path, fault.value, fault.expected);
    case RunFault::kExtremeMissing:
      // The same line-4 rule decides whether the missing extreme is the maximum or the minimum.
      return fault.line == 4
                 ? trFormat("{} holds no result equal to the maximum of "
                            "stat.dat, {}: the files are not from one run",
                            path, fault.expected)
                 : trFormat("{} holds no result equal to the minimum of "
                            "stat.dat, {}: the files are not from one run",
                            path, fault.expected);
    case RunFault::kBadClass:
      return trFormat(
          "{} is damaged: the class of line {}, {}, is not a whole number "
          "above the one before and from the minimum of stat.dat on",
          path, fault.line, fault.value);
    case RunFault::kBadClassCount:
      return trFormat(
          "{} is damaged: the count of line {}, {}, is not a whole number; "
          "its lines need a class and a whole count",
          path, fault.line, fault.value);
    case RunFault::kClassesOfAnotherRun:
      // value is the s_data.dat total and expected is the stat.dat count.
      return trFormat(
          "{} counts {} results where stat.dat counts {}: it belongs to "
          "another run",
          path, fault.value, fault.expected);
  }
  return "";
}

std::string classTableText(const dice::ClassWidthFinding& finding,
                           const dice::RunFolder& run,
                           const std::string& folder) {
  const std::string path = dice::runFilePath(folder, RunFile::kClasses);
  switch (finding.table) {
    case dice::ClassTable::kWidthFound:
      // The first entry of widths is the width that was found.
      return trFormat("{} in classes of {}", path, finding.widths.front());
    case dice::ClassTable::kUnsound:
      // This dereferences run.classesFault, so an unsound finding must come with that fault set.
      return runFolderFaultText(*run.classesFault, folder);
    case dice::ClassTable::kNoWidth:
      return trFormat(
          "{} is not a table of data.dat in classes of any width: it belongs "
          "to another run",
          path);
    case dice::ClassTable::kSeveralWidths:
      return trFormat(
          "{} is the table of data.dat in classes of {} and of {} alike: its "
          "width cannot be told",
          path, finding.widths.front(), finding.widths.back());
    case dice::ClassTable::kAbsent:
      // kAbsent has no wording; the header's precondition excludes it, and it yields the empty
      // string.
      break;
  }
  return "";
}

// Slot i of resultCounts counts the result minimum + i, and zero slots are skipped. Example:
// minimum 14 with 12 slots covers results 14..25.
study::ResultHistogram resultHistogramOf(const dice::RunFolder& run) {
  study::ResultHistogram results;
  for (std::size_t i = 0; i < run.resultCounts.size(); ++i) {
    if (run.resultCounts[i] != 0) {
      results.add(run.minimum + static_cast<std::int64_t>(i),
                  run.resultCounts[i]);
    }
  }
  return results;
}

}  // namespace dicelab
