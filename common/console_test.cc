/*
 * Checks the console through a TestConsole, whose delivered screen lets each test assert when
 * output appears as well as what it is. It then checks that MemoryFileSystem empties created
 * files, refuses listed names and fails a stream past its write limit.
 */
#include "common/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/testing/memory_file_system.h"
#include "common/testing/test_console.h"

namespace common {

namespace {

// `screen` is what has been delivered so far: these tests check when.
TEST(ConsoleTest, PromptIsDeliveredBeforeTheAnswerIsRead) {
  TestConsole f("6 4\r\n");
  f.console.writePrompt("faces?:");
  EXPECT_EQ(f.screen, "");
  // Reading flushes, so the prompt reaches the screen only at this point.
  EXPECT_EQ(f.console.readNumberAnswer(), 6.0);
  EXPECT_EQ(f.screen, "faces?:");
  f.console.writePrompt("dice?:");
  EXPECT_EQ(f.console.readNumberAnswer(), 4.0);
  // No line end of its own after a prompt: later prompts share the line.
  EXPECT_EQ(f.screen, "faces?:dice?:");
}

TEST(ConsoleTest, AnswersAreTokensConvertedByTheLeadingNumberRule) {
  TestConsole f("\r\n\r\n  2.9\t-2.9 abc 1d3 0x10 1e3");
  // From the expected list: blank lines give no answer, "abc" and "0x10" read as 0, and "1d3"
  // reads as 1000 like "1e3".
  for (double expected : {2.9, -2.9, 0.0, 1000.0, 0.0, 1000.0}) {
    EXPECT_EQ(f.console.readNumberAnswer(), expected);
  }
  EXPECT_EQ(f.console.readNumberAnswer(), std::nullopt);
  // Once ended, standard input stays ended.
  EXPECT_EQ(f.console.readNumberAnswer(), std::nullopt);
}

TEST(ConsoleTest, AnHugeAnswerIsReadWholeAndGivesTheValueOfTheWholeToken) {
  // Ten thousand zeros then 6 make one token, and the whole is converted to 6; the 7 after the
  // newline is still read separately.
  TestConsole f(std::string(10000, '0') + "6\n7");
  EXPECT_EQ(f.console.readNumberAnswer(), 6.0);
  EXPECT_EQ(f.console.readNumberAnswer(), 7.0);
}

// Text from a file or the user: on a terminal no control character reaches
// it raw; redirected, the exact bytes. A token too long to keep is cut with
// a mark either way.
TEST(ConsoleTest, ForeignTokensShowControlsOnlyOnATerminal) {
  struct Row {
    std::string token;
    std::string exact;
    std::string visible;
  };
  const std::string x255(255, 'x');
  // The third row keeps bytes from 0x80 up, 0x9B among them, unchanged in both modes.
  const std::vector<Row> rows = {
      {"4D6/\x1b]52;c;SGk=\x07\x1b[2J", "4D6/\x1b]52;c;SGk=\x07\x1b[2J",
       "4D6/^[]52;c;SGk=^G^[[2J"},
      {std::string("\0\x01\x1f\x7f", 4), std::string("\0\x01\x1f\x7f", 4),
       "^@^A^_^?"},
      {"\x81\x40\x9b", "\x81\x40\x9b", "\x81\x40\x9b"},
      {x255 + "\x1b", x255 + "…", x255 + "…"},
  };
  for (const Row& row : rows) {
    Token token;
    // Built by append: in the last row only the first 255 bytes are kept and the token is marked
    // cut, so the escape byte never shows.
    for (char c : row.token) token.append(c);
    for (ForeignText mode :
         {ForeignText::kExactBytes, ForeignText::kControlsVisible}) {
      TestConsole f("");
      Console console(f.out, f.in, f.keys, mode);
      console.writeForeignToken(token);
      EXPECT_EQ(f.text(), mode == ForeignText::kExactBytes ? row.exact
                                                           : row.visible);
    }
  }
}

TEST(ConsoleTest, TwoCodeKeyEndsTheNextPauseAtOnce) {
  TestConsole f("");
  // 224 with second code 72 is a two-code key; -1 marks a key with one code.
  f.keys.script = {KeyPress{224, 72}, KeyPress{'a', -1}};
  EXPECT_EQ(f.console.waitForKey(), 224);
  EXPECT_EQ(f.console.waitForKey(), 72);
  // The second call was served from pendingKeyCode_, so the key script was read only once.
  EXPECT_EQ(f.keys.pauses, 1);
  EXPECT_EQ(f.console.waitForKey(), 'a');
  EXPECT_EQ(f.console.waitForKey(), -1);
}

TEST(ConsoleTest, PauseDeliversPendingOutputFirst) {
  TestConsole f("");
  f.console.out() << "[ Press Any Key... ] ";
  f.console.waitForKey();
  EXPECT_EQ(f.screen, "[ Press Any Key... ] ");
}

TEST(ConsoleTest, FormattedPrintIsDeliveredAtOnce) {
  TestConsole f("");
  f.console.printFormatted("No. %8g|%6d\n", 1.0, 4);
  // %8g pads 1 to eight columns and %6d pads 4 to six; the line end comes out as CR LF.
  EXPECT_EQ(f.screen, "No.        1|     4\r\n");
}

TEST(MemoryFileSystemTest, CreatedFilesAreEmptiedAndFailuresAreOrdered) {
  MemoryFileSystem fs;
  fs.files["data.dat"] = "old";
  {
    OutputStream file = fs.createTextFile("data.dat");
    EXPECT_EQ(fs.files["data.dat"], "");
    file << "A";
    file.endLine();
  }
  EXPECT_EQ(fs.files["data.dat"], "A\r\n");

  fs.uncreatable.insert("stat.dat");
  EXPECT_FALSE(fs.createTextFile("stat.dat").isOpen());

  // A limit of five bytes: "abc" plus CR LF fills it exactly, so only the next line fails.
  fs.writeLimits["s.dat"] = 5;
  OutputStream limited = fs.createTextFile("s.dat");
  limited << "abc";
  limited.endLine();
  EXPECT_FALSE(limited.fail());
  limited << "d";
  limited.endLine();
  EXPECT_TRUE(limited.fail());

  EXPECT_FALSE(fs.openTextFileForReading("missing").isOpen());
  fs.unreadable.insert("data.dat");
  EXPECT_FALSE(fs.openTextFileForReading("data.dat").isOpen());
}

}  // namespace

}  // namespace common
