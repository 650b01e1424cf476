/*
 * Tests the data.dat and stat.dat formats byte for byte and by round trip, writing into a string
 * through StringSink and reading back through StringSource so that no file is touched. The cases
 * cover the exact bytes written, lossless reading of records and figures, how readStatFile stops
 * at the first unreadable field, how strict parseStatSettings is, and the mapping between the
 * settings line and the engine settings.
 */
#include "dice/result_files.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/byte_channel.h"
#include "common/input_stream.h"
#include "common/output_stream.h"
#include "dice/running_stats.h"

namespace dice {
namespace {

// The labels of the settings line, code page 932.
const std::string kExtra = "/\x92\xC7\x89\xC1:";
const std::string kRule = "/\x8F\x43\x90\xB3:";

common::InputStream readerOf(const std::string& bytes) {
  return common::InputStream(std::make_unique<common::StringSource>(bytes));
}

RunningStats statsOf(std::initializer_list<double> values) {
  RunningStats stats;
  for (double value : values) stats.add(value);
  return stats;
}

std::string statFileOf(const StatSettings& settings,
                       const RunningStats& stats) {
  std::string bytes;
  {
    // The stream ends its scope before `bytes` is returned, as every test here lets its writer go
    // before looking at what it wrote.
    common::OutputStream out(std::make_unique<common::StringSink>(&bytes));
    writeStatFile(out, settings, stats);
  }
  return bytes;
}

TEST(ResultFilesTest, BytesOfTheExample) {
  std::string data;
  {
    common::OutputStream out(std::make_unique<common::StringSink>(&data));
    // writeResultRecord requires fixed notation; the expected records below carry its six
    // decimals.
    out.setFixedNotation();
    for (double result : {13.0, 26.0, 17.0}) writeResultRecord(out, result);
  }
  // Every line ends in CR LF.
  EXPECT_EQ(data, "13.000000\r\n26.000000\r\n17.000000\r\n");
  // Count 3, mean 56/3 shown as 18.666667, maximum 26, minimum 13, in that order.
  EXPECT_EQ(statFileOf({4, 6, 1, 0}, statsOf({13, 26, 17})),
            "4D6" + kExtra + "1" + kRule + "0\r\n" +
                "3.000000\r\n18.666667\r\n26.000000\r\n13.000000\r\n");
  // An empty run: the mean is the default not-a-number's text.
  EXPECT_EQ(statFileOf({4, 6, -1, 7}, RunningStats()),
            "4D6" + kExtra + "-1" + kRule + "7\r\n" +
                "0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n");
}

TEST(ResultFilesTest, DataRecordsRoundTrip) {
  // All whole, the largest 2^53, so six-decimal fixed text writes each one exactly and reads back
  // equal.
  const double results[] = {0, 1, 33, 123456789, 9007199254740992.0};
  std::string data;
  {
    common::OutputStream out(std::make_unique<common::StringSink>(&data));
    out.setFixedNotation();
    for (double result : results) writeResultRecord(out, result);
  }
  common::InputStream in = readerOf(data);
  for (double expected : results) {
    double result = -1;
    ASSERT_TRUE(readResultRecord(in, &result));
    EXPECT_EQ(result, expected);
  }
  double past = -1;
  // After the last record the reader reports that there is none.
  EXPECT_FALSE(readResultRecord(in, &past));
}

// The figures come back as written; the mean keeps six decimals, so these
// series have means that six decimals hold.
TEST(ResultFilesTest, StatFileRoundTrip) {
  struct Row {
    StatSettings settings;
    RunningStats stats;
  };
  // The first mean is 71.75/4 = 17.9375; the last row shows that the settings line carries the
  // int32 extremes and negative answers unchanged.
  const Row rows[] = {
      {{4, 6, 1, 0}, statsOf({13, 26, 18.5, 14.25})},
      {{-2, 2, 0, 0}, statsOf({7})},
      {{150, 200, 99, 5}, statsOf({1e6, 2e6, 4e6, 5e6})},
      {{INT32_MIN, INT32_MAX, -3, -1}, statsOf({0, 0})},
  };
  for (const Row& row : rows) {
    common::InputStream in = readerOf(statFileOf(row.settings, row.stats));
    StatFileContents contents = readStatFile(in);
    ASSERT_TRUE(contents.complete());
    EXPECT_EQ(parseStatSettings(contents.settingsText->shown()), row.settings);
    EXPECT_EQ(*contents.count, row.stats.getCount());
    EXPECT_EQ(*contents.mean, row.stats.getMean());
    EXPECT_EQ(*contents.maximum, row.stats.getMaximum());
    EXPECT_EQ(*contents.minimum, row.stats.getMinimum());
  }
}

TEST(ResultFilesTest, StatFileReadingStopsAtTheFirstMissingField) {
  struct Row {
    const char* bytes;
    int fieldsRead;  // settings, count, mean, maximum, minimum
  };
  const Row rows[] = {
      {"", 0},
      {"  \r\n", 0},
      {"4D6", 1},
      {"4D6 3", 2},
      {"4D6 3 x 5 1", 2},
      {"4D6 3 2 5", 4},
      {"4D6 3 2 5 1", 5},
      {"x\r\n-1\r\n-1\r\n-1\r\n-1\r\n", 5},
      // What a run without a valid trial stores.
      {"4D6\r\n0.000000\r\n-1.#IND00\r\n0.000000\r\n0.000000\r\n", 3},
  };
  // fieldsRead counts from the settings token: 1 means only the settings line, 5 means all five
  // fields.
  for (const Row& row : rows) {
    common::InputStream in = readerOf(row.bytes);
    StatFileContents c = readStatFile(in);
    const bool present[] = {c.settingsText.has_value(), c.count.has_value(),
                            c.mean.has_value(), c.maximum.has_value(),
                            c.minimum.has_value()};
    for (int field = 0; field < 5; ++field) {
      // Comparing with field < fieldsRead checks that the present fields form a prefix: no field
      // after the first missing one is ever set.
      EXPECT_EQ(present[field], field < row.fieldsRead)
          << row.bytes << " " << field;
    }
  }
}

TEST(ResultFilesTest, SettingsLineOnlyInTheWrittenForm) {
  EXPECT_EQ(parseStatSettings("10D100" + kExtra + "98" + kRule + "1"),
            (StatSettings{10, 100, 98, 1}));
  // Refused: empty text, no labels, a missing rule number, trailing text, a lower-case d, an ASCII
  // label, and a dice count beyond int32.
  for (const std::string& text :
       {std::string(""), std::string("4D6"), "4D6" + kExtra + "1" + kRule,
        "4D6" + kExtra + "1" + kRule + "0x", "4d6" + kExtra + "1" + kRule + "0",
        "4D6/extra:1" + kRule + "0",
        "99999999999D6" + kExtra + "1" + kRule + "0"}) {
    EXPECT_EQ(parseStatSettings(text), std::nullopt) << text;
  }
}

TEST(ResultFilesTest, SettingsLineAndEngineSettings) {
  struct Row {
    StatSettings line;
    EngineSettings engine;
    StatSettings back;  // the line of a run played with `engine`
  };
  const Row rows[] = {
      {{4, 6, 1, 0}, {6, 4, 1, false}, {4, 6, 1, 0}},
      {{4, 6, 1, 1}, {6, 4, 1, true}, {4, 6, 1, 1}},
      // dicetrial stores any answer to the rule question; only 1 turns it on.
      {{4, 6, 1, 2}, {6, 4, 1, false}, {4, 6, 1, 0}},
      {{4, 6, 1, -1}, {6, 4, 1, false}, {4, 6, 1, 0}},
      // As entered: the engine corrects its own copy.
      {{-3, 200, 500, 1}, {200, -3, 500, true}, {-3, 200, 500, 1}},
  };
  for (const Row& row : rows) {
    // Both directions are checked, so the rows also show that the mapping loses every rule answer
    // but 0 and 1.
    EXPECT_EQ(engineSettingsOf(row.line), row.engine) << row.line.correctionRule;
    EXPECT_EQ(statSettingsOf(row.engine), row.back) << row.line.correctionRule;
  }
}

}  // namespace
}  // namespace dice
