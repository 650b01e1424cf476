#include "common/terminal_keys.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstring>
#include <future>
#include <string>
#include <thread>

#include "common/testing/pseudo_terminal.h"

namespace common {

namespace {

// The terminal the keys are read from, in the mode a shell leaves it.
struct TerminalKeysTest : public ::testing::Test {
  void SetUp() override {
    cooked = terminal.mode();
    ASSERT_TRUE(cooked.c_lflag & ECHO);
    ASSERT_TRUE(cooked.c_lflag & ICANON);
  }

  // Starts a key read, types `bytes` once the read waits in raw mode, and
  // returns the key. Also checks the mode during and after the read.
  KeyPress pressKeys(TerminalKeyInput& input, const std::string& bytes) {
    auto key = std::async(std::launch::async, [&] { return input.readKey(); });
    termios raw;
    EXPECT_TRUE(terminal.awaitRawMode(&raw));
    EXPECT_FALSE(raw.c_lflag & (ECHO | ICANON));
    // Ctrl+C and Ctrl+Z still act; Ctrl+\ is a key like any other.
    EXPECT_EQ(raw.c_lflag | ECHO | ICANON, cooked.c_lflag);
    EXPECT_EQ(raw.c_cc[VINTR], cooked.c_cc[VINTR]);
    EXPECT_EQ(raw.c_cc[VQUIT], _POSIX_VDISABLE);
    EXPECT_EQ(raw.c_iflag, cooked.c_iflag);
    EXPECT_EQ(raw.c_oflag, cooked.c_oflag);
    terminal.type(bytes);
    if (key.wait_for(PseudoTerminal::kPatience) != std::future_status::ready) {
      ADD_FAILURE() << "the read did not end; unblocking it";
      terminal.type("!");
    }
    KeyPress result = key.get();
    EXPECT_TRUE(sameMode(terminal.mode(), cooked));
    return result;
  }

  PseudoTerminal terminal;
  termios cooked;
};

struct KeyRow {
  const char* typed;
  int code;
  int secondCode;
};

const KeyRow kKeyRows[] = {
    {"a", 'a', -1},
    {"\x1c", 0x1C, -1},          // Ctrl+\\ is a key, not a signal
    {"\x1b", 27, -1},            // Escape alone
    {"\x1bx", 'x', -1},          // Alt+x
    {"\xe3\x81\x82", 0xE3, -1},  // a UTF-8 character is one key
    {"\x1b[A", 224, 72},
    {"\x1b[B", 224, 80},
    {"\x1b[C", 224, 77},
    {"\x1b[D", 224, 75},
    {"\x1bOA", 224, 72},     // application cursor mode
    {"\x1b[1;5A", 224, 72},  // Ctrl+Up
    {"\x1b[H", 224, 71},
    {"\x1b[F", 224, 79},
    {"\x1b[1~", 224, 71},
    {"\x1b[4~", 224, 79},
    {"\x1b[5~", 224, 73},
    {"\x1b[6~", 224, 81},
    {"\x1b[2~", 224, 82},
    {"\x1b[3~", 224, 83},
    {"\x1bOP", 0, 59},
    {"\x1bOS", 0, 62},
    {"\x1b[[A", 0, 59},  // Linux console F1
    {"\x1b[15~", 0, 63},
    {"\x1b[17~", 0, 64},
    {"\x1b[21~", 0, 68},
    {"\x1b[23~", 224, 133},
    {"\x1b[24~", 224, 134},
};

TEST_F(TerminalKeysTest, ReadsEachKeyWholeAndRestoresTheMode) {
  TerminalKeyInput input(terminal.path());
  for (const KeyRow& row : kKeyRows) {
    SCOPED_TRACE(::testing::PrintToString(std::string(row.typed)));
    KeyPress key = pressKeys(input, row.typed);
    EXPECT_EQ(key.code, row.code);
    EXPECT_EQ(key.secondCode, row.secondCode);
    // Nothing of the key may be left for the next pause.
    EXPECT_EQ(pressKeys(input, "z").code, 'z');
  }
  struct sigaction action;
  ASSERT_EQ(sigaction(SIGINT, nullptr, &action), 0);
  EXPECT_EQ(action.sa_handler, SIG_DFL);
}

// A pause ended by a signal must leave the terminal as it found it, and the
// signal must still take its default effect, even when whoever started the
// program left it blocked.
TEST_F(TerminalKeysTest, SignalDuringThePauseRestoresTheModeAndKills) {
  struct Row {
    int signal;
    bool blocked;
  };
  for (Row row : {Row{SIGINT, false}, Row{SIGTERM, false}, Row{SIGHUP, false},
                  Row{SIGQUIT, false}, Row{SIGABRT, false}, Row{SIGUSR1, false},
                  Row{SIGALRM, false}, Row{SIGRTMIN + 1, false},
                  Row{SIGTERM, true}, Row{SIGINT, true}}) {
    int signal = row.signal;
    SCOPED_TRACE(std::string(strsignal(signal)) +
                 (row.blocked ? ", blocked" : ""));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // No core files from the signals that leave one.
      rlimit noCore = {0, 0};
      setrlimit(RLIMIT_CORE, &noCore);
      if (row.blocked) {
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        sigprocmask(SIG_BLOCK, &only, nullptr);
      }
      TerminalKeyInput input(terminal.path());
      input.readKey();
      _exit(3);
    }
    EXPECT_TRUE(terminal.awaitRawMode());
    ASSERT_EQ(kill(child, signal), 0);
    int status = 0;
    bool ended = PseudoTerminal::awaitUntil(
        [&] { return waitpid(child, &status, WNOHANG) != 0; });
    if (!ended) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      ADD_FAILURE() << "the child survived the signal";
    }
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_TRUE(sameMode(terminal.mode(), cooked));
  }
}

TEST(TerminalKeysNoTerminalTest, ReturnsMinusOneAtOnce) {
  for (const char* device : {"/dev/null", "/nonexistent/tty"}) {
    TerminalKeyInput input(device);
    EXPECT_EQ(input.readKey().code, -1) << device;
    EXPECT_EQ(input.readKey().code, -1) << device;
  }
}

}  // namespace

}  // namespace common
