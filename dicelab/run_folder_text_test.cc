/*
 * Checks the message for a spread of fault kinds using the folder "run", so paths read run/name.
 * It also checks that an empty folder gives the bare file name. A second test checks that a run's
 * per-result counts become a histogram with the right total and extremes.
 */
#include "dicelab/run_folder_text.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace dicelab {
namespace {

using common::OpenFailure;
using dice::RunFault;
using dice::RunFile;

// Builds a fault with only the fields the wording reads. line, value and expected default to 0 for
// kinds that never print them.
dice::RunFolderFault faultOf(RunFault fault, RunFile file,
                             std::uint64_t line = 0, double value = 0,
                             double expected = 0) {
  dice::RunFolderFault found;
  found.fault = fault;
  found.file = file;
  found.line = line;
  found.value = value;
  found.expected = expected;
  return found;
}

// A cannot-open fault on `file` with the given cause. The error number matters only for kOther,
// whose text comes from the system.
dice::RunFolderFault cannotOpen(RunFile file, OpenFailure::Cause cause,
                                int error = 0) {
  dice::RunFolderFault fault = faultOf(RunFault::kCannotOpen, file);
  fault.openFailure = {cause, error};
  return fault;
}

TEST(RunFolderTextTest, SaysWhatIsWrongAndWhatHelps) {
  struct Row {
    dice::RunFolderFault fault;
    const char* text;
  };
  const Row rows[] = {
      {cannotOpen(RunFile::kStat, OpenFailure::Cause::kMissing),
       "there is no run/stat.dat: a run of dicetrial or of dicelab simulate "
       "--data-dir makes it"},
      {cannotOpen(RunFile::kData, OpenFailure::Cause::kNoPermission),
       "cannot open run/data.dat: permission denied"},
      {cannotOpen(RunFile::kClasses, OpenFailure::Cause::kNotRegularFile),
       "cannot open run/s_data.dat: it is not a regular file"},
      {cannotOpen(RunFile::kStat, OpenFailure::Cause::kOther, ENOTDIR),
       "cannot open run/stat.dat: Not a directory"},
      {faultOf(RunFault::kBusy, RunFile::kData),
       "another run is writing run/data.dat (dicetrial or dicelab simulate "
       "--data-dir): try again once it has finished"},
      {faultOf(RunFault::kTooShort, RunFile::kStat, 4),
       "run/stat.dat is damaged: it ends before line 4; it needs a count, a "
       "mean, a maximum and a minimum after the settings line"},
      {faultOf(RunFault::kBadExtreme, RunFile::kStat, 5, -1),
       "run/stat.dat is damaged: its minimum, -1, is not a whole result from "
       "0 to 2^53"},
      {faultOf(RunFault::kReversedExtremes, RunFile::kStat, 4, 14, 25),
       "run/stat.dat is damaged: its maximum, 14, is below its minimum, 25"},
      {faultOf(RunFault::kNotANumber, RunFile::kData, 2),
       "run/data.dat is damaged: record 2 is not a number"},
      {faultOf(RunFault::kNotANumber, RunFile::kClasses, 2),
       "run/s_data.dat is damaged: line 2 is not a class and its count "
       "joined by a comma"},
      {faultOf(RunFault::kMeanDiffers, RunFile::kData, 0, 19, 18.666667),
       "the mean of run/data.dat, 19, is not the mean in stat.dat, "
       "18.666667: the files are not from one run"},
      {faultOf(RunFault::kBadClassCount, RunFile::kClasses, 1, 999.5),
       "run/s_data.dat is damaged: the count of line 1, 999.5, is not a "
       "whole number; its lines need a class and a whole count"},
      {faultOf(RunFault::kClassesOfAnotherRun, RunFile::kClasses, 0, 999, 1000),
       "run/s_data.dat counts 999 results where stat.dat counts 1000: it "
       "belongs to another run"},
  };
  // Every row uses the folder "run", so each expected text starts with run/ and the file's name.
  for (const Row& row : rows) {
    EXPECT_EQ(runFolderFaultText(row.fault, "run"), row.text);
  }
  // In the current folder the name stands alone.
  EXPECT_EQ(runFolderFaultText(faultOf(RunFault::kUnfinished, RunFile::kStat), ""),
            "stat.dat is empty: the run that writes it did not finish, or is "
            "still going");
}

// Slots 0 and 11 become results 14 and 25 from minimum 14. The ten zero slots add nothing, so the
// total is 2 + 1 = 3.
TEST(RunFolderTextTest, TheHistogramHoldsEveryResult) {
  dice::RunFolder run;
  run.minimum = 14;
  run.maximum = 25;
  run.resultCounts.assign(12, 0);
  run.resultCounts[0] = 2;
  run.resultCounts[11] = 1;
  study::ResultHistogram results = resultHistogramOf(run);
  EXPECT_EQ(results.total(), 3u);
  EXPECT_EQ(results.minimum(), 14);
  EXPECT_EQ(results.maximum(), 25);
}

}  // namespace
}  // namespace dicelab
