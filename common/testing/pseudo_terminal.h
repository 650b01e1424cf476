// A pseudo-terminal standing in for the user's terminal in tests: the code
// under test opens the slave by its path (or a program gets it as its
// controlling terminal); the test types into the master side, reads there
// what was shown, and watches the slave's mode.
#ifndef COMMON_TESTING_PSEUDO_TERMINAL_H_
#define COMMON_TESTING_PSEUDO_TERMINAL_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <string_view>
// std::chrono comes with <thread>: <chrono> itself does not compile to code
// page 932, which lacks its unit suffix characters.
#include <thread>

namespace common {

// The parts of a terminal mode a program may change.
inline bool sameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

class PseudoTerminal {
 public:
  // No step of a test should wait anywhere near this long; it only keeps a
  // broken program from hanging the test run.
  static constexpr std::chrono::seconds kPatience{20};

  // A failure to make one fails the test; mode() is then zeroes.
  PseudoTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    const char* name = ptsname(master_);
    path_ = name != nullptr ? name : "";
    // Held open so that the mode can be watched between the program's uses.
    slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(slave_, 0);
  }
  ~PseudoTerminal() {
    if (slave_ >= 0) close(slave_);
    if (master_ >= 0) close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  const std::string& path() const { return path_; }

  termios mode() const {
    termios now{};
    EXPECT_EQ(tcgetattr(slave_, &now), 0);
    return now;
  }
  void setMode(const termios& mode) const {
    EXPECT_EQ(tcsetattr(slave_, TCSANOW, &mode), 0);
  }

  // Waits until something has put the slave in raw (non-canonical) mode and
  // gives that mode in `*seen` when not null; false after kPatience.
  bool awaitRawMode(termios* seen = nullptr) const {
    return awaitUntil([&] {
      termios now;
      if (tcgetattr(slave_, &now) != 0 || (now.c_lflag & ICANON)) return false;
      if (seen != nullptr) *seen = now;
      return true;
    });
  }

  // Everything shown on the terminal so far, once 100 ms pass with nothing
  // more.
  std::string readShown() const {
    std::string shown;
    char buffer[4096];
    pollfd ready = {master_, POLLIN, 0};
    while (poll(&ready, 1, 100) > 0) {
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(n));
    }
    return shown;
  }

  void type(std::string_view keys) const {
    EXPECT_EQ(write(master_, keys.data(), keys.size()),
              static_cast<ssize_t>(keys.size()));
  }

  // Polls `condition` until it holds; false after kPatience.
  template <typename Condition>
  static bool awaitUntil(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
};

}  // namespace common

#endif  // COMMON_TESTING_PSEUDO_TERMINAL_H_
