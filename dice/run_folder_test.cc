/*
 * Exercises readRunFolder and RunFolderWriter against an in-memory file system that holds one run
 * folder: stat.dat, data.dat and, when given, the classes table s_data.dat. Folder seeds whichever
 * files a case supplies and reads them back, and the table-driven tests give each broken input the
 * fault, file, line, value and expected value it must produce. The writer tests write the
 * three-trial run of kStat and kData. They then check the bytes written, that the reader accepts
 * them, and that a replacing write which fails or is not kept leaves the earlier files exactly as
 * they were.
 */
#include "dice/run_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "common/testing/memory_file_system.h"

namespace dice {
namespace {

using common::MemoryFileSystem;
using common::OpenFailure;

// "4D6/追加:1/修正:0" as dicetrial writes it, in code page 932.
const std::string kSettingsLine =
    "4D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:0\r\n";
// A run of three trials: 17, 25 and 14.
const std::string kStat =
    kSettingsLine + "3.000000\r\n18.666667\r\n25.000000\r\n14.000000\r\n";
// The results of each trial in order. Their mean (17 + 25 + 14) / 3 = 56 / 3 ≈ 18.666667 is the
// second figure of kStat, and 25 and 14 are its third and fourth figures, the maximum and the
// minimum.
const std::string kData = "17.000000\r\n25.000000\r\n14.000000\r\n";

// Prefixes the valid settings line, so that a row can break one figure of stat.dat while the rest
// of the file stays as dicetrial writes it.
std::string statOf(const std::string& figures) { return kSettingsLine + figures; }

// A nullopt leaves that file absent, which differs from "", an empty file. The test rows expect
// kCannotOpen for the first and kUnfinished for the second.
struct Folder {
  MemoryFileSystem files;
  Folder(std::optional<std::string> stat, std::optional<std::string> data,
         std::optional<std::string> classes = std::nullopt) {
    if (stat) files.files["run/stat.dat"] = *stat;
    if (data) files.files["run/data.dat"] = *data;
    if (classes) files.files["run/s_data.dat"] = *classes;
  }
  // The returned fault concerns the results; a fault in the classes table does not come back here
  // but is left in run->classesFault.
  std::optional<RunFolderFault> read(RunReading reading, RunFolder* run) {
    return readRunFolder(files, "run", reading, run);
  }
};

TEST(RunFolderTest, ReadsAFinishedRun) {
  Folder folder(kStat, kData);
  RunFolder run;
  std::optional<RunFolderFault> fault = folder.read(RunReading::kResults, &run);
  // The streamed message is built only when the assertion fails, that is only when fault holds a
  // value, so the dereference always has something to read.
  ASSERT_FALSE(fault) << static_cast<int>(fault->fault);
  // The four numbers the settings line of kStat carries.
  EXPECT_EQ(run.settings, (StatSettings{4, 6, 1, 0}));
  EXPECT_EQ(run.count, 3u);
  EXPECT_EQ(run.mean, 18.666667);
  EXPECT_EQ(run.minimum, 14);
  EXPECT_EQ(run.maximum, 25);
  // One counter per whole value from the minimum 14 to the maximum 25, 25 - 14 + 1 = 12 of them,
  // indexed by result - 14: 14 → 0, 17 → 3, 25 → 11.
  std::vector<std::uint64_t> counts(12, 0);
  counts[0] = counts[3] = counts[11] = 1;
  EXPECT_EQ(run.resultCounts, counts);
  // A kResults reading never reads s_data.dat, so classes stay empty.
  EXPECT_TRUE(run.classes.empty());
}

TEST(RunFolderTest, TakesTheClassesBesideTheResultsWhenAskedAndThere) {
  // Lines of "value,count": 15 twice and 25 once, whose counts sum to 3, the count in stat.dat.
  const std::string classes = "15.000000,2.000000\r\n25.000000,1.000000\r\n";
  Folder folder(kStat, kData, classes);
  RunFolder run;
  ASSERT_FALSE(folder.read(RunReading::kResultsAndClasses, &run));
  EXPECT_EQ(run.classes, (std::vector<FrequencyLine>{{15, 2}, {25, 1}}));
  // The per-value counts are filled alongside the table, not instead of it.
  EXPECT_EQ(run.resultCounts.size(), 12u);
  EXPECT_FALSE(run.classesFault);

  // The table does not stand in for data.dat.
  Folder noData(kStat, std::nullopt, classes);
  // The classes file is ignored when data.dat is missing; the fault names kData.
  EXPECT_EQ(noData.read(RunReading::kResultsAndClasses, &run)->file,
            RunFile::kData);
  // Without it, no fault; and a reader of results never looks at it.
  Folder noClasses(kStat, kData);
  ASSERT_FALSE(noClasses.read(RunReading::kResultsAndClasses, &run));
  EXPECT_TRUE(run.classes.empty());
  EXPECT_FALSE(run.classesFault);
  // "junk" is no valid table, yet a kResults reading does not open it and reports no fault.
  Folder damagedClasses(kStat, kData, "junk");
  ASSERT_FALSE(damagedClasses.read(RunReading::kResults, &run));
  EXPECT_TRUE(run.classes.empty());
  EXPECT_FALSE(run.classesFault);
  // A damaged one asked for is a fault of its own: the run stands.
  ASSERT_FALSE(damagedClasses.read(RunReading::kResultsAndClasses, &run));
  EXPECT_TRUE(run.classes.empty());
  ASSERT_TRUE(run.classesFault);
  EXPECT_EQ(run.classesFault->file, RunFile::kClasses);
  EXPECT_EQ(run.resultCounts.size(), 12u);
}

TEST(RunFolderTest, TheFirstBrokenRuleIsTheFault) {
  struct Row {
    std::optional<std::string> stat;
    std::optional<std::string> data;
    std::optional<std::string> classes;  // read only when given
    RunFault fault;
    RunFile file;
    std::uint64_t line;
    double value;
    double expected;
  };
  const double kWidest = kWidestResultSpan;
  const std::string kWide = std::to_string(kWidest + 1) + "\r\n";
  const Row rows[] = {
      {std::nullopt, kData, {}, RunFault::kCannotOpen, RunFile::kStat, 0, 0, 0},
      {"", kData, {}, RunFault::kUnfinished, RunFile::kStat, 0, 0, 0},
      {" \r\n", kData, {}, RunFault::kUnfinished, RunFile::kStat, 0, 0, 0},
      {"4D6\r\n3\r\n18\r\n25\r\n14\r\n", kData, {}, RunFault::kNoSettingsLine,
       RunFile::kStat, 1, 0, 0},
      {kSettingsLine, kData, {}, RunFault::kTooShort, RunFile::kStat, 2, 0, 0},
      {statOf("3\r\n18.666667\r\n"), kData, {}, RunFault::kTooShort,
       RunFile::kStat, 4, 0, 0},
      {statOf("3\r\n18.666667\r\n25\r\n"), kData, {}, RunFault::kTooShort,
       RunFile::kStat, 5, 0, 0},
      {statOf("0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n"), "", {},
       RunFault::kNoValidTrial, RunFile::kStat, 2, 0, 0},
      {statOf("2.5\r\n18\r\n25\r\n14\r\n"), kData, {}, RunFault::kBadCount,
       RunFile::kStat, 2, 2.5, 0},
      {statOf("-3\r\n18\r\n25\r\n14\r\n"), kData, {}, RunFault::kBadCount,
       RunFile::kStat, 2, -3, 0},
      {statOf("3\r\n18\r\n25.5\r\n14\r\n"), kData, {}, RunFault::kBadExtreme,
       RunFile::kStat, 4, 25.5, 0},
      {statOf("3\r\n18\r\n25\r\n-1\r\n"), kData, {}, RunFault::kBadExtreme,
       RunFile::kStat, 5, -1, 0},
      // check took this one: a maximum below the minimum.
      {statOf("3\r\n18.666667\r\n14\r\n25\r\n"), kData, {},
       RunFault::kReversedExtremes, RunFile::kStat, 4, 14, 25},
      {statOf("3\r\n30\r\n25\r\n14\r\n"), kData, {},
       RunFault::kMeanOutsideExtremes, RunFile::kStat, 3, 30, 0},
      {statOf("3\r\n1\r\n" + kWide + "0\r\n"), kData, {}, RunFault::kTooSpread,
       RunFile::kStat, 0, kWidest + 1, 0},

      {kStat, std::nullopt, {}, RunFault::kCannotOpen, RunFile::kData, 0, 0, 0},
      {kStat, "17\r\n25\r\n", {}, RunFault::kFewerResults, RunFile::kData, 0, 2,
       3},
      // plot took these: a record beyond the count, a mean that is not
      // stat.dat's.
      {kStat, kData + "9\r\n", {}, RunFault::kMoreResults, RunFile::kData, 4, 0,
       3},
      {kStat, "17\r\n25\r\n15\r\n", {}, RunFault::kMeanDiffers, RunFile::kData,
       0, 19, 18.666667},
      // check took this one: results outside the extremes (with the mean
      // of stat.dat).
      {kStat, "17\r\n26\r\n13\r\n", {}, RunFault::kNotAResult, RunFile::kData,
       2, 26, 0},
      // Each extreme must occur: a count, a mean and a table of classes may
      // agree by chance, and never the two.
      {statOf("3\r\n18.666667\r\n26\r\n14\r\n"), kData, {},
       RunFault::kExtremeMissing, RunFile::kData, 4, 0, 26},
      {statOf("3\r\n18.666667\r\n25\r\n13\r\n"), kData, {},
       RunFault::kExtremeMissing, RunFile::kData, 5, 0, 13},
      // Room made ahead of the results reaches the maximum, none of them.
      {statOf("3\r\n16.666667\r\n21\r\n14\r\n"), "14\r\n17\r\n19\r\n",
       {}, RunFault::kExtremeMissing, RunFile::kData, 4, 0, 21},
      {kStat, "17\r\n25.5\r\n14\r\n", {}, RunFault::kNotAResult,
       RunFile::kData, 2, 25.5, 0},
      {kStat, "17\r\nxx\r\n14\r\n", {}, RunFault::kNotANumber, RunFile::kData,
       2, 0, 0},

      {kStat, kData, "15;3\r\n", RunFault::kNotANumber, RunFile::kClasses, 1,
       0, 0},
      {kStat, kData, "15,2 x\r\n", RunFault::kNotANumber, RunFile::kClasses, 1,
       0, 0},
      {kStat, kData, "20,1\r\n15,2\r\n", RunFault::kBadClass,
       RunFile::kClasses, 2, 15, 0},
      {kStat, kData, "13,3\r\n", RunFault::kBadClass, RunFile::kClasses, 1, 13,
       0},
      {kStat, kData, "15.5,3\r\n", RunFault::kBadClass, RunFile::kClasses, 1,
       15.5, 0},
      {kStat, kData, "15,1.5\r\n20,1.5\r\n", RunFault::kBadClassCount,
       RunFile::kClasses, 1, 1.5, 0},
      {kStat, kData, "15,2\r\n", RunFault::kClassesOfAnotherRun,
       RunFile::kClasses, 0, 2, 3},
      {kStat, kData, "", RunFault::kClassesOfAnotherRun, RunFile::kClasses, 0,
       0, 3},
  };
  // A classes table is read only in rows that give one, through kResultsAndClasses.
  for (const Row& row : rows) {
    Folder folder(row.stat, row.data, row.classes);
    RunFolder run;
    std::optional<RunFolderFault> fault = folder.read(
        row.classes ? RunReading::kResultsAndClasses : RunReading::kResults,
        &run);
    // A fault in the table arrives in run.classesFault rather than as the return value, so each
    // row is checked against whichever of the two is set.
    if (!fault) fault = run.classesFault;
    // The texts of the three files, with "(none)" for an absent one, identify the failing row.
    std::string where = row.stat.value_or("(none)") + " | " +
                        row.data.value_or("(none)") + " | " +
                        row.classes.value_or("(none)");
    ASSERT_TRUE(fault) << where;
    EXPECT_EQ(fault->fault, row.fault) << where;
    EXPECT_EQ(fault->file, row.file) << where;
    EXPECT_EQ(fault->line, row.line) << where;
    EXPECT_EQ(fault->value, row.value) << where;
    EXPECT_EQ(fault->expected, row.expected) << where;
  }
}

// A file marked unreadable must give kCannotOpen with cause kNoPermission, and one locked
// elsewhere must give kBusy, each naming the right file.
TEST(RunFolderTest, AFileThatCannotBeOpenedOrIsLockedIsNamed) {
  struct Row {
    const char* unreadable;
    const char* locked;
    RunFault fault;
    RunFile file;
    OpenFailure::Cause cause;
  };
  const Row rows[] = {
      {"run/data.dat", nullptr, RunFault::kCannotOpen, RunFile::kData,
       OpenFailure::Cause::kNoPermission},
      {"run/stat.dat", nullptr, RunFault::kCannotOpen, RunFile::kStat,
       OpenFailure::Cause::kNoPermission},
      // Unlike a missing table, one that is there must be read.
      {"run/s_data.dat", nullptr, RunFault::kCannotOpen, RunFile::kClasses,
       OpenFailure::Cause::kNoPermission},
      {nullptr, "run/data.dat", RunFault::kBusy, RunFile::kData, {}},
      {nullptr, "run/stat.dat", RunFault::kBusy, RunFile::kStat, {}},
  };
  for (const Row& row : rows) {
    // Each row starts from a valid folder with a good table, so only the file that row marks can
    // fail.
    Folder folder(kStat, kData, "15,2\r\n25,1\r\n");
    if (row.unreadable) folder.files.unreadable.insert(row.unreadable);
    if (row.locked) folder.files.lockedElsewhere.insert(row.locked);
    RunFolder run;
    std::optional<RunFolderFault> fault =
        folder.read(row.file == RunFile::kClasses
                        ? RunReading::kResultsAndClasses
                        : RunReading::kResults,
                    &run);
    if (!fault) fault = run.classesFault;
    ASSERT_TRUE(fault) << (row.unreadable ? row.unreadable : row.locked);
    EXPECT_EQ(fault->fault, row.fault);
    EXPECT_EQ(fault->file, row.file);
    // Busy rows carry no cause, so the cause is compared only for kCannotOpen.
    if (row.fault == RunFault::kCannotOpen) {
      EXPECT_EQ(fault->openFailure.cause, row.cause);
    }
  }
  // A stat.dat that is simply absent is told apart from a denied one by the cause kMissing.
  Folder missing(std::nullopt, kData);
  RunFolder run;
  EXPECT_EQ(missing.read(RunReading::kResults, &run)->openFailure.cause,
            OpenFailure::Cause::kMissing);
}

TEST(RunFolderTest, PathsInAFolderAndInTheCurrentOne) {
  // An empty folder gives the bare file name, and a folder that already ends in "/" gets no second
  // separator.
  EXPECT_EQ(runFilePath("", RunFile::kStat), "stat.dat");
  EXPECT_EQ(runFilePath("run", RunFile::kData), "run/data.dat");
  EXPECT_EQ(runFilePath("run/", RunFile::kClasses), "run/s_data.dat");
}

// The run 17, 25, 14 of kStat and kData, through a writer.
bool writeTheRun(RunFolderWriter& writer) {
  // The order is lock, create, one addResult per trial, then writeStat. The result is false only
  // when the lock is refused, and nothing is written in that case.
  if (!writer.lock()) return false;
  writer.create();
  for (double result : {17.0, 25.0, 14.0}) writer.addResult(result);
  // The same settings as kSettingsLine, so that stat.dat can be compared byte for byte with kStat.
  writer.writeStat({4, 6, 1, 0});
  return true;
}

TEST(RunFolderWriterTest, WritesWhatTheReaderReadsInEitherWay) {
  // Both modes must leave identical files once finish(true) keeps the run.
  for (RunWriting writing : {RunWriting::kInPlace, RunWriting::kReplacing}) {
    MemoryFileSystem files;
    RunFolderWriter writer(files, "run", writing);
    ASSERT_TRUE(writeTheRun(writer));
    EXPECT_TRUE(writer.finish(true));
    EXPECT_EQ(files.files["run/stat.dat"], kStat);
    EXPECT_EQ(files.files["run/data.dat"], kData);
    RunFolder run;
    EXPECT_FALSE(readRunFolder(files, "run", RunReading::kResults, &run));
    EXPECT_EQ(files.files.size(), 2u);  // nothing left beside them
  }
}

TEST(RunFolderWriterTest, InPlaceTheRecordsAreThereAsTheTrialsEnd) {
  MemoryFileSystem files;
  files.files["data.dat"] = "old";
  files.files["stat.dat"] = "old";
  RunFolderWriter writer(files, "", RunWriting::kInPlace);
  ASSERT_TRUE(writer.lock());
  writer.create();
  // create empties the earlier stat.dat at once, so an interrupted in-place run never shows the
  // old figures.
  EXPECT_EQ(files.files["stat.dat"], "");
  writer.addResult(17);
  // The "old" content is gone and each record is in data.dat as soon as addResult returns.
  EXPECT_EQ(files.files["data.dat"], "17.000000\r\n");
}

TEST(RunFolderWriterTest, ReplacingAFailedOrAbandonedRunKeepsTheEarlierOne) {
  const std::string earlierStat =
      kSettingsLine + "1.000000\r\n9.000000\r\n9.000000\r\n9.000000\r\n";
  enum class Ending { kWriteFails, kNotKept, kNeverFinished };
  for (Ending ending :
       {Ending::kWriteFails, Ending::kNotKept, Ending::kNeverFinished}) {
    MemoryFileSystem files;
    files.files["run/data.dat"] = "9.000000\r\n";
    files.files["run/stat.dat"] = earlierStat;
    // The three records take 33 bytes, more than the limit of 15 set on data.dat, and the writer
    // is expected to report that file as failed.
    if (ending == Ending::kWriteFails) files.writeLimits["run/data.dat"] = 15;
    {
      RunFolderWriter writer(files, "run", RunWriting::kReplacing);
      ASSERT_TRUE(writeTheRun(writer));
      // While a replacing writer works, the folder's data.dat still holds the earlier run.
      EXPECT_EQ(files.files["run/data.dat"], "9.000000\r\n");
      if (ending == Ending::kWriteFails) {
        EXPECT_TRUE(writer.failed(RunFile::kData));
        // After a failed write, finish refuses to keep the run even when asked to.
        EXPECT_FALSE(writer.finish(true));
      }
      if (ending == Ending::kNotKept) {
        // finish(false) abandons the run and reports it as not kept.
        EXPECT_FALSE(writer.finish(false));
      }
    }
    // Whether the writer failed, was abandoned or was destroyed without finish, the earlier files
    // remain and nothing else is left beside them.
    EXPECT_EQ(files.files["run/data.dat"], "9.000000\r\n");
    EXPECT_EQ(files.files["run/stat.dat"], earlierStat);
    EXPECT_EQ(files.files.size(), 2u);
  }
}

// A lock on either file refuses both modes before anything is created: stat.dat never appears and
// data.dat keeps kData.
TEST(RunFolderWriterTest, ALockHeldElsewhereIsARefusalThatTouchesNothing) {
  for (const char* locked : {"data.dat", "stat.dat"}) {
    for (RunWriting writing : {RunWriting::kInPlace, RunWriting::kReplacing}) {
      MemoryFileSystem files;
      files.files["data.dat"] = kData;
      files.lockedElsewhere.insert(locked);
      RunFolderWriter writer(files, "", writing);
      EXPECT_FALSE(writer.lock()) << locked;
      EXPECT_EQ(files.files.size(), 1u);
      EXPECT_EQ(files.files["data.dat"], kData);
    }
  }
}

}  // namespace
}  // namespace dice
