#include "dice/class_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/testing/memory_file_system.h"
#include "dice/frequency_file.h"
#include "dice/frequency_table.h"

namespace dice {
namespace {

// A step-by-step run of dicetrial: d6, 3 dice, 1 extra die, the rule on, 3
// trials, as it left stat.dat and data.dat.
const std::string kStat =
    "3D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:1\r\n3.000000\r\n26.000000\r\n"
    "36.000000\r\n15.000000\r\n";
const std::string kData = "36.000000\r\n15.000000\r\n27.000000\r\n";

// s_data.dat as dicefreq writes it for kData in classes of `width`.
std::string tableOf(std::int32_t width) {
  FrequencyTable table(15, width, *classIndex(36, 15, width));
  for (double result : {36.0, 15.0, 27.0}) table.add(result);
  common::MemoryFileSystem files;
  common::OutputStream file = files.createTextFile("s_data.dat");
  writeFrequencyFile(file, table);
  file.close();
  return files.files["s_data.dat"];
}

ClassWidthFinding findIn(const std::string& stat, const std::string& data,
                         std::optional<std::string> classes) {
  common::MemoryFileSystem files;
  files.files["stat.dat"] = stat;
  files.files["data.dat"] = data;
  if (classes) files.files["s_data.dat"] = *classes;
  RunFolder run;
  EXPECT_FALSE(readRunFolder(files, "", RunReading::kResultsAndClasses, &run));
  return findClassWidth(run);
}

TEST(ClassWidthTest, TheOneWidthThatRebuildsTheTable) {
  // 17, 27 and 37 lie 10 apart, yet dicefreq was given 5.
  EXPECT_EQ(tableOf(5),
            "17.000000,1.000000\r\n27.000000,1.000000\r\n"
            "37.000000,1.000000\r\n");
  // The results 15, 16 and 17 in one class of 4 or of 5; 15 and 35 in
  // classes 17 and 37 of either width.
  const std::string kOneClassStat =
      "3D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:1\r\n3.000000\r\n16.000000\r\n"
      "17.000000\r\n15.000000\r\n";
  const std::string kApartStat =
      "3D6/\x92\xC7\x89\xC1:1/\x8F\x43\x90\xB3:1\r\n2.000000\r\n25.000000\r\n"
      "35.000000\r\n15.000000\r\n";
  struct Row {
    const char* what;
    std::string stat;
    std::string data;
    std::optional<std::string> classes;
    ClassTable table;
    std::vector<std::int32_t> widths;
  };
  const Row rows[] = {
      {"width 5", kStat, kData, tableOf(5), ClassTable::kWidthFound, {5}},
      {"width 1", kStat, kData, tableOf(1), ClassTable::kWidthFound, {1}},
      {"width 2", kStat, kData, tableOf(2), ClassTable::kWidthFound, {2}},
      {"no table", kStat, kData, std::nullopt, ClassTable::kAbsent, {}},
      {"a damaged table", kStat, kData, "17;3\r\n", ClassTable::kUnsound, {}},
      {"a table of another run of as many trials", kStat, kData,
       "17.000000,1.000000\r\n27.000000,1.000000\r\n38.000000,1.000000\r\n",
       ClassTable::kNoWidth, {}},
      {"one class", kOneClassStat, "15\r\n16\r\n17\r\n", "17.000000,3.000000\r\n",
       ClassTable::kSeveralWidths, {4, 5}},
      {"two classes", kApartStat, "15\r\n35\r\n",
       "17.000000,1.000000\r\n37.000000,1.000000\r\n",
       ClassTable::kSeveralWidths, {4, 5}},
  };
  for (const Row& row : rows) {
    ClassWidthFinding finding = findIn(row.stat, row.data, row.classes);
    EXPECT_EQ(finding.table, row.table) << row.what;
    EXPECT_EQ(finding.widths, row.widths) << row.what;
  }
}

// Whatever width dicefreq took, it is among those found, up to one class
// wider than the whole span.
TEST(ClassWidthTest, TheWidthDicefreqTookIsAlwaysFound) {
  for (std::int32_t width = 1; width <= 30; ++width) {
    ClassWidthFinding finding = findIn(kStat, kData, tableOf(width));
    EXPECT_NE(finding.table, ClassTable::kNoWidth) << width;
    EXPECT_NE(std::find(finding.widths.begin(), finding.widths.end(), width),
              finding.widths.end())
        << width;
  }
}

}  // namespace
}  // namespace dice
