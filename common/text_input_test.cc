/*
 * Checks readToken and readDouble on in-memory streams fed both in large chunks and one byte at a
 * time, so every token and number is also split across refills. Table rows drive each function
 * read by read and check its result, the target left after a failure, the fail and end-of-file
 * flags, and the next unread byte. Long tokens are compared with parseLeadingDouble and
 * parseLeadingInt, and a random round trip checks that text written by appendFixed reads back.
 */
#include "common/text_input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/byte_channel.h"
#include "common/number_parse.h"
#include "common/number_text.h"

namespace common {

namespace {

// Both the usual large reads and one byte per read, which splits every CR LF
// and every number across refills.
const std::size_t kChunks[] = {1 << 16, 1};

InputStream streamOf(const std::string& bytes, std::size_t chunk) {
  return InputStream(std::make_unique<StringSource>(bytes, chunk));
}

// Builds a Token through append one byte at a time, as readToken does; the tests preset one as
// "old" to see that a failed read leaves it unchanged.
Token tokenOf(const std::string& text) {
  Token token;
  for (char c : text) token.append(c);
  return token;
}

struct TokenRow {
  std::string input;
  std::vector<std::string> tokens;
  bool endsRightAfterLastToken;
};

TEST(ReadToken, SplitsAtWhitespaceOnly) {
  // The row with byte 0x1A yields only "a", with end-of-file already set, so the stream's input
  // ends at that byte; an empty input has no end-of-file until a read looks for it.
  const std::vector<TokenRow> rows = {
      {" \t\n\v\f\rabc\r\ndef ", {"abc", "def"}, false},
      {"\x81\x40x y", {"\x81\x40x", "y"}, true},
      {"6 4 1\n", {"6", "4", "1"}, false},
      {"last", {"last"}, true},
      {"a\x1A b", {"a"}, true},
      {"", {}, false},
      {" \r\n ", {}, false},
  };
  for (std::size_t chunk : kChunks) {
    for (const TokenRow& row : rows) {
      InputStream in = streamOf(row.input, chunk);
      for (const std::string& expected : row.tokens) {
        Token token = tokenOf("old");
        EXPECT_TRUE(readToken(in, &token)) << row.input;
        EXPECT_EQ(token.shown(), expected);
        EXPECT_FALSE(token.cut());
        EXPECT_FALSE(in.fail());
      }
      // This is set only when the last token ran into the end of the input; trailing whitespace
      // leaves it clear until the failing read below.
      EXPECT_EQ(in.eof(), row.endsRightAfterLastToken) << row.input;
      Token token = tokenOf("old");
      EXPECT_FALSE(readToken(in, &token)) << row.input;
      EXPECT_EQ(token.shown(), "old");
      EXPECT_TRUE(in.eof());
      EXPECT_TRUE(in.fail());
    }
  }
}

TEST(ReadToken, LeavesTheEndingWhitespaceUnread) {
  InputStream in = streamOf("abc \n", 1 << 16);
  Token token;
  ASSERT_TRUE(readToken(in, &token));
  EXPECT_EQ(in.get(), ' ');
}

// A token of any length is taken whole; what is kept of it is its number and
// its first 255 bytes, never half a double-byte character.
TEST(ReadToken, KeepsOfALongTokenWhatDecidesIt) {
  const std::string x254(254, 'x');
  const std::string kanji = "\x82\xa0";  // one double-byte character
  struct Row {
    std::string token;
    std::string shown;
    bool cut;
    double value;
    std::int32_t wrapped;
    bool fits;
  };
  const std::string zeros(100000, '0');
  // 2147483648 is 2^31 and wraps to INT32_MIN without fitting. 4294967297 is 2^32 + 1, and
  // followed by 100000 zeros it is a multiple of 2^32, so it wraps to 0 while its value overflows
  // to infinity; 12 followed by 100000 zeros wraps to 0 the same way.
  const std::vector<Row> rows = {
      {x254 + "y", x254 + "y", false, 0, 0, true},
      {x254 + "yz", x254 + "y", true, 0, 0, true},
      {x254 + kanji, x254, true, 0, 0, true},
      {"x" + x254 + kanji, "x" + x254, true, 0, 0, true},
      {"-12" + zeros + "e-100000x", "-12" + zeros.substr(0, 252), true, -12,
       0, false},
      {"0." + zeros + "5e100001", "0." + zeros.substr(0, 253), true, 5, 0,
       true},
      {zeros + "42", zeros.substr(0, 255), true, 42, 42, true},
      {"4294967297" + zeros, "4294967297" + zeros.substr(0, 245), true,
       INFINITY, 0, false},
      {"-2147483648", "-2147483648", false, -2147483648.0, INT32_MIN, true},
      {"2147483648", "2147483648", false, 2147483648.0, INT32_MIN, false},
  };
  for (const Row& row : rows) {
    // A chunk of 7 splits each long token across many refills, and reading "z" next shows the
    // token was taken whole, up to its line end.
    InputStream in = streamOf("  " + row.token + "\r\nz", 7);
    Token token;
    ASSERT_TRUE(readToken(in, &token));
    EXPECT_EQ(token.shown(), row.shown);
    EXPECT_EQ(token.cut(), row.cut);
    EXPECT_EQ(token.number().value(), row.value);
    EXPECT_EQ(token.number().value(), parseLeadingDouble(row.token));
    EXPECT_EQ(token.number().wrappedInt(), row.wrapped);
    EXPECT_EQ(token.number().wrappedInt(), parseLeadingInt(row.token));
    EXPECT_EQ(token.number().intFits(), row.fits);
    ASSERT_TRUE(readToken(in, &token));
    EXPECT_EQ(token.shown(), "z");
  }
}

// One read: whether it succeeds, the target after it (which starts at
// kUntouched) and the end-of-file flag after it.
struct ReadStep {
  bool good;
  double target;
  bool eof;
};

struct ReadRow {
  std::string input;
  std::vector<ReadStep> steps;
  int next;  // the next character of the stream after the steps
};

// No row reads 99, so a target still holding it shows that the read wrote nothing.
constexpr double kUntouched = 99.0;
constexpr int kEnd = InputStream::kEnd;

TEST(ReadDouble, FollowsTheStreamReaderRules) {
  const std::string longOne = "1" + std::string(300, '0') + "e-300";
  // Trace of "12e+x": 1, 2, e and + are taken and x stops the read; with no exponent digit only
  // the + goes back, so the value is 12 and the e stays consumed. For "e" the letter goes back and
  // nothing is left, so the target is untouched and the end-of-file met there is cleared.
  // "9007199254740993" is 2^53 + 1, past the short path's mantissa limit, and rounds to 2^53. The
  // zero-padded "12e+x" passes 64 characters, so its sign is popped on the long path.
  const std::vector<ReadRow> rows = {
      {"  42.000000\r\n", {{true, 42, false}, {false, 42, true}}, kEnd},
      {"13.000000\r\n7.500000",
       {{true, 13, false}, {true, 7.5, true}, {false, 7.5, true}},
       kEnd},
      {"7.500000\x1A 8", {{true, 7.5, true}, {false, 7.5, true}}, kEnd},
      {"-1.#IND00\r\n", {{true, -1, false}, {false, -1, false}}, '#'},
      {"12abc", {{true, 12, false}, {false, 12, false}}, 'a'},
      {"1e3", {{true, 1000, true}}, kEnd},
      {"1d3", {{true, 1, false}, {false, 1, false}}, 'd'},
      // An exponent letter without digits: only the last character taken
      // goes back to the stream.
      {"12e ", {{true, 12, false}}, 'e'},
      {"12E", {{true, 12, false}}, 'E'},
      {"12e+x", {{true, 12, false}}, '+'},
      {"12e-", {{true, 12, false}}, '-'},
      {"1e+-3", {{true, 1, true}}, kEnd},
      {"12e+-x", {{true, 12, false}}, '-'},
      {"1.5e-3x", {{true, 0.0015, false}}, 'x'},
      {"+.5 -5. ", {{true, 0.5, false}, {true, -5, false}}, ' '},
      {"1.2.3", {{true, 1.2, false}}, '.'},
      {"2e3.5", {{true, 2000, false}}, '.'},
      {"-0.000000\n", {{true, -0.0, false}}, '\n'},
      {"-", {{false, 0, true}}, kEnd},
      {".e5 1", {{false, 0, false}, {false, 0, false}}, ' '},
      {"e", {{false, kUntouched, false}}, 'e'},
      {"#1", {{false, kUntouched, false}}, '#'},
      {"", {{false, kUntouched, true}}, kEnd},
      {" \r\n\x1A 5", {{false, kUntouched, true}}, kEnd},
      {longOne, {{true, 1, true}}, kEnd},
      // Far longer than any number kept whole.
      {"4." + std::string(100000, '0') + "\r\n", {{true, 4, false}}, '\n'},
      {"-0." + std::string(100000, '0') + "25e100000e", {{true, -0.25, false}},
       'e'},
      {"1" + std::string(100000, '0') + "e+x", {{true, INFINITY, false}}, '+'},
      {std::string(70, '0') + "12e+x", {{true, 12, false}}, '+'},
      {"9007199254740993", {{true, 9007199254740992.0, true}}, kEnd},
      // The largest power of ten that is a double, the first that is not,
      // and their neighbours: the short path must stop exactly at 10^22.
      {"1e22 1e23 9e22 7e23 1e-22 1e-23 3e-23",
       {{true, 1e22, false}, {true, 1e23, false}, {true, 9e22, false},
        {true, 7e23, false}, {true, 1e-22, false}, {true, 1e-23, false},
        {true, 3e-23, true}},
       kEnd},
      {"0.1000000000000000055511151231257827", {{true, 0.1, true}}, kEnd},
      {"1e400 1e-400", {{true, INFINITY, false}, {true, 0, true}}, kEnd},
  };
  for (std::size_t chunk : kChunks) {
    for (const ReadRow& row : rows) {
      InputStream in = streamOf(row.input, chunk);
      double target = kUntouched;
      for (const ReadStep& step : row.steps) {
        EXPECT_EQ(readDouble(in, &target), step.good) << row.input;
        EXPECT_EQ(target, step.target) << row.input;
        // EXPECT_EQ counts -0.0 equal to 0.0, so the sign bit is checked on its own for the
        // "-0.000000" row.
        EXPECT_EQ(std::signbit(target), std::signbit(step.target));
        EXPECT_EQ(in.fail(), !step.good) << row.input;
        EXPECT_EQ(in.eof(), step.eof) << row.input;
      }
      EXPECT_EQ(in.peek(), row.next) << row.input;
    }
  }
}

TEST(ReadDouble, ReadsFixedNotationBack) {
  // The fixed seed gives the same 20000 values on every run: magnitudes from 10^-8 to 10^15,
  // negative for odd i and whole for every fifth.
  std::mt19937_64 random(301);
  std::uniform_real_distribution<double> exponent(-8.0, 15.0);
  std::vector<double> values;
  std::string file;
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, exponent(random));
    if (i % 2 == 1) value = -value;
    if (i % 5 == 0) value = std::round(value);
    values.push_back(value);
    appendFixed(&file, value);
    file += "\r\n";
  }
  // A chunk of 3 splits numbers and CR LF pairs across refills.
  for (std::size_t chunk : {std::size_t{1} << 16, std::size_t{3}}) {
    InputStream in = streamOf(file, chunk);
    for (double value : values) {
      std::string text = formatFixed(value);
      double read = 0;
      ASSERT_TRUE(readDouble(in, &read)) << text;
      EXPECT_EQ(read, parseLeadingDouble(text)) << text;
      // The bound allows 1e-6 for the six decimals on small values, plus a relative 1e-15 on large
      // ones.
      EXPECT_NEAR(read, value, 1e-6 + std::fabs(value) * 1e-15) << text;
      // From 10^10 up the 6 decimals hold all 17 digits, which identify
      // every double.
      if (std::fabs(value) >= 1e10) {
        EXPECT_EQ(read, value) << text;
      }
    }
    double last = 0;
    // The final CR LF is only whitespace before the end, so one more read fails and sets
    // end-of-file.
    EXPECT_FALSE(readDouble(in, &last));
    EXPECT_TRUE(in.eof());
  }
}

}  // namespace

}  // namespace common
