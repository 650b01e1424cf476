// A pseudo-terminal that a test drives as a user would: the programs run
// on it see a terminal, the test reads what they show and types keys.
#ifndef TESTS_USER_TERMINAL_H_
#define TESTS_USER_TERMINAL_H_

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

inline bool sameMode(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

// A pseudo-terminal for the programs to pause on, in a mode of the user's
// own, not the default a reset would give back.
class UserTerminal {
 public:
  UserTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    path_ = ptsname(master_);
    slave_ = open(path_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    EXPECT_GE(slave_, 0);
    EXPECT_EQ(tcgetattr(slave_, &userMode_), 0);
    userMode_.c_lflag &= ~ECHOK;
    userMode_.c_cc[VTIME] = 5;
    EXPECT_EQ(tcsetattr(slave_, TCSANOW, &userMode_), 0);
    EXPECT_EQ(tcgetattr(slave_, &userMode_), 0);
  }
  ~UserTerminal() {
    close(slave_);
    close(master_);
  }
  const std::string& path() const { return path_; }

  // Waits until a pause has the terminal in raw mode; false after 20 s.
  bool awaitRawMode() const {
    return awaitUntil([&] {
      termios now;
      return tcgetattr(slave_, &now) == 0 && !(now.c_lflag & ICANON);
    });
  }
  bool inUserMode() const {
    termios now;
    return tcgetattr(slave_, &now) == 0 && sameMode(now, userMode_);
  }
  // Everything the programs have shown on the terminal so far.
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

  template <typename Condition>
  static bool awaitUntil(Condition condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      if (condition()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string path_;
  termios userMode_;
};

#endif  // TESTS_USER_TERMINAL_H_
