/*
 * Checks writeFrequencyFile and readFrequencyFile through in-memory string sinks and sources:
 * which classes get lines, that a table reads back as its non-empty classes, and which inputs are
 * refused.
 */
#include "dice/frequency_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/byte_channel.h"
#include "common/input_stream.h"
#include "common/output_stream.h"
#include "dice/frequency_table.h"

namespace dice {
namespace {

std::string fileOf(const FrequencyTable& table) {
  std::string bytes;
  common::OutputStream out(std::make_unique<common::StringSink>(&bytes));
  writeFrequencyFile(out, table);
  out.close();
  return bytes;
}

std::optional<std::vector<FrequencyLine>> read(const std::string& bytes) {
  common::InputStream in(std::make_unique<common::StringSource>(bytes));
  return readFrequencyFile(in);
}

TEST(FrequencyFileTest, WritesOnlyTheClassesThatHoldResults) {
  // Minimum 4, width 3, 3 divisions: four classes with midpoints 5, 8, 11 and 14. The results 10
  // and 11 both fall in class 2, and class 1 stays empty and gets no line.
  FrequencyTable table(4, 3, 3);
  for (double result : {4.0, 14.0, 11.0, 10.0}) table.add(result);
  EXPECT_EQ(fileOf(table),
            "5.000000,1.000000\r\n11.000000,2.000000\r\n14.000000,1.000000\r\n");
  // A table that holds no results writes no bytes at all.
  EXPECT_EQ(fileOf(FrequencyTable(0, 1, 5)), "");
}

TEST(FrequencyFileTest, RoundTripGivesTheNonEmptyClasses) {
  // -5, -5 and -2 share class 0, so the seven results fill five classes: 0, 1, 9, 38 and 39.
  FrequencyTable table(-5, 4, 40);
  for (double result : {-5.0, -5.0, 0.0, 33.0, 150.0, 151.5, -2.0}) {
    ASSERT_TRUE(table.add(result));
  }
  std::vector<FrequencyLine> expected;
  for (std::int32_t k = 0; k < table.classCount(); ++k) {
    if (table.count(k) != 0) expected.push_back({table.midpoint(k), table.count(k)});
  }
  ASSERT_EQ(expected.size(), 5u);
  EXPECT_EQ(read(fileOf(table)), expected);
}

TEST(FrequencyFileTest, AnythingButItsLinesIsRefused) {
  EXPECT_EQ(read(""), std::vector<FrequencyLine>());
  // A last line without a line end is still read.
  EXPECT_EQ(read("5,1"), (std::vector<FrequencyLine>{{5, 1}}));
  EXPECT_EQ(read("5.000000,1.000000\n\r\n-3,2\r\n"),
            (std::vector<FrequencyLine>{{5, 1}, {-3, 2}}));
  for (const char* bytes : {"5", "5,", "5;1\r\n", ",1\r\n", "5,1x\r\n",
                            "5,1 2\r\n", "x", "5,1\r\n|"}) {
    EXPECT_EQ(read(bytes), std::nullopt) << bytes;
  }
}

}  // namespace
}  // namespace dice
