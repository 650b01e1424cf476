#include "common/cp932_display.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

namespace common {

namespace {

// Writes each piece as one write and returns what reached the terminal.
std::string display(const std::vector<std::string>& pieces) {
  std::string shown;
  Cp932DisplaySink sink(std::make_unique<StringSink>(&shown));
  for (const std::string& piece : pieces) {
    EXPECT_TRUE(sink.write(piece.data(), piece.size()));
  }
  EXPECT_TRUE(sink.close());
  return shown;
}

// The sources are compiled to code page 932, so a Japanese literal below is
// code page 932 bytes; the expected UTF-8 is spelled out in escapes.
TEST(Cp932DisplayTest, ShowsCp932AsUtf8) {
  EXPECT_EQ(display({"Ab 1\t"}), "Ab 1\t");
  EXPECT_EQ(display({"\r\n"}), "\r\n");
  EXPECT_EQ(display({"処理が完了しました。"}),
            "\xe5\x87\xa6\xe7\x90\x86\xe3\x81\x8c\xe5\xae\x8c\xe4\xba\x86"
            "\xe3\x81\x97\xe3\x81\xbe\xe3\x81\x97\xe3\x81\x9f\xe3\x80\x82");
  // The trail byte of this katakana is the backslash byte.
  EXPECT_EQ(display({"ソ\\"}), "\xe3\x82\xbd\\");
  EXPECT_EQ(display({"\xb1"}), "\xef\xbd\xb1");  // half-width katakana
}

TEST(Cp932DisplayTest, KeepsACharacterSplitAcrossWrites) {
  EXPECT_EQ(display({"\x83", "\x5c"}), "\xe3\x82\xbd");
  // 0x9F is the trail of the first character here, not a lead byte.
  EXPECT_EQ(display({"\x88\x9f\x83", "\x5c\r\n"}),
            "\xe4\xba\x9c\xe3\x82\xbd\r\n");
}

TEST(Cp932DisplayTest, ShowsInvalidBytesAsQuestionMarks) {
  EXPECT_EQ(display({"\x80"}), "?");
  EXPECT_EQ(display({"\xfdz"}), "?z");
  EXPECT_EQ(display({"\x85\x40"}), "?");      // an unassigned pair
  EXPECT_EQ(display({"\x81\r\n"}), "?\r\n");  // a lead byte without trail
  EXPECT_EQ(display({"\x81", "\n"}), "?\n");
  EXPECT_EQ(display({"A\x81"}), "A?");  // cut off by the close
}

TEST(Cp932DisplayTest, ConvertsStandardOutputOnlyOnATerminal) {
  std::unique_ptr<ByteSink> sink = makeStandardOutputSink();
  EXPECT_EQ(dynamic_cast<Cp932DisplaySink*>(sink.get()) != nullptr,
            isatty(STDOUT_FILENO) == 1);
}

}  // namespace

}  // namespace common
