/*
 * Runs readRecordedRun on folders held in memory: one good pair, a table of damaged pairs each
 * with its exact message, and files that are missing or cannot be opened.
 */
#include "dicelab/recorded_run.h"

#include <gtest/gtest.h>

#include "common/testing/memory_file_system.h"

namespace dicelab {
namespace {

// "4D6/追加:1/修正:0" as dicetrial writes it, in code page 932.
const std::string kSettingsLine = "4D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:0\r\n";

// Places both files under run/, the folder each test passes.
struct Folder {
  common::MemoryFileSystem files;
  Folder(const std::string& stat, const std::string& data) {
    files.files["run/stat.dat"] = stat;
    files.files["run/data.dat"] = data;
  }
};

TEST(RecordedRunTest, ReadsTheSettingsAndEveryResult) {
  // Count 3, mean 18.666667, maximum 25 and minimum 14 agree with the records 17, 25 and 14, whose
  // sum of 56 over 3 rounds to that mean.
  Folder folder(kSettingsLine +
                    "3.000000\r\n18.666667\r\n25.000000\r\n14.000000\r\n",
                "17.000000\r\n25.000000\r\n14.000000\r\n");
  RecordedRun run;
  std::string error;
  ASSERT_TRUE(readRecordedRun(folder.files, "run", &run, &error)) << error;
  EXPECT_EQ(run.entered, (dice::StatSettings{4, 6, 1, 0}));
  EXPECT_EQ(run.results.total(), 3u);
  EXPECT_EQ(run.results.minimum(), 14);
  EXPECT_EQ(run.results.maximum(), 25);
}

TEST(RecordedRunTest, UnusableFilesAreNamedWithWhatIsWrong) {
  const std::string stat3 =
      kSettingsLine + "3.000000\r\n18.666667\r\n25.000000\r\n14.000000\r\n";
  const std::string data3 = "17.000000\r\n25.000000\r\n14.000000\r\n";
  struct Row {
    std::string stat;
    std::string data;
    const char* error;
  };
  // Rows follow the order of the checks. First come an empty stat.dat, no settings line, missing
  // figures, a fractional count and a count of 0. Then come a data.dat with too few or too many
  // records, an unparsable, fractional or negative record, and a mismatched mean. The count-0 row
  // has a not-a-number mean and an empty data.dat, and still gets the no-trial message because the
  // count is checked first.
  const Row rows[] = {
      {"", data3, "run/stat.dat is empty: the run did not finish"},
      {"4D6\r\n3\r\n1\r\n1\r\n1\r\n", data3,
       "run/stat.dat is damaged: its first line is not a settings line such "
       "as 4D6/追加:1/修正:0"},
      {kSettingsLine + "3.000000\r\n18.666667\r\n", data3,
       "run/stat.dat is damaged: it ends before the count, mean, maximum and "
       "minimum"},
      {kSettingsLine + "2.500000\r\n18.666667\r\n25.000000\r\n14.000000\r\n",
       data3, "run/stat.dat is damaged: its count 2.5 is not a whole number"},
      {kSettingsLine + "0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n", "",
       "run/stat.dat records no valid trial: there is nothing to check"},
      {stat3, "17.000000\r\n25.000000\r\n",
       "run/data.dat holds 2 results where stat.dat counts 3: the files are "
       "not from one finished run"},
      {stat3, data3 + "9.000000\r\n",
       "run/data.dat holds 4 results where stat.dat counts 3: the files are "
       "not from one finished run"},
      {stat3, "17.000000\r\nxx\r\n14.000000\r\n",
       "run/data.dat is damaged: record 2 is not a number"},
      {stat3, "17.000000\r\n25.500000\r\n14.000000\r\n",
       "run/data.dat is damaged: record 2, 25.5, is not a result of a trial"},
      {stat3, "17.000000\r\n-25.000000\r\n14.000000\r\n",
       "run/data.dat is damaged: record 2, -25, is not a result of a trial"},
      {stat3, "17.000000\r\n26.000000\r\n14.000000\r\n",
       "the mean of run/data.dat, 19, is not the mean in stat.dat, 18.666667: "
       "the files are not from one run"},
  };
  for (const Row& row : rows) {
    // A fresh folder is built for each row, so no row sees another's files.
    Folder folder(row.stat, row.data);
    RecordedRun run;
    std::string error;
    EXPECT_FALSE(readRecordedRun(folder.files, "run", &run, &error)) << row.error;
    EXPECT_EQ(error, row.error);
  }
}

TEST(RecordedRunTest, MissingOrUnreadableFilesAreNamed) {
  Folder noStat("", "");
  noStat.files.files.erase("run/stat.dat");
  // This stat.dat is valid with one trial, so the failure can only come from data.dat.
  Folder noData(kSettingsLine + "1.000000\r\n4.000000\r\n4.000000\r\n4.000000\r\n", "");
  noData.files.files.erase("run/data.dat");
  Folder locked(kSettingsLine + "1.000000\r\n4.000000\r\n4.000000\r\n4.000000\r\n",
                "4.000000\r\n");
  // An unreadable data.dat gets the same message as a missing one.
  locked.files.unreadable.insert("run/data.dat");
  // run and error are reused across calls; each failing call rewrites error.
  RecordedRun run;
  std::string error;
  EXPECT_FALSE(readRecordedRun(noStat.files, "run", &run, &error));
  EXPECT_EQ(error, "cannot open run/stat.dat");
  EXPECT_FALSE(readRecordedRun(noData.files, "run", &run, &error));
  EXPECT_EQ(error, "cannot open run/data.dat");
  EXPECT_FALSE(readRecordedRun(locked.files, "run", &run, &error));
  EXPECT_EQ(error, "cannot open run/data.dat");
}

}  // namespace
}  // namespace dicelab
