// The pseudo-terminal a test drives as a user would, in a mode of the user's
// own (not the default a reset would give back), so that a program that
// leaves it otherwise is seen to.
#ifndef TESTS_USER_TERMINAL_H_
#define TESTS_USER_TERMINAL_H_

#include <termios.h>

#include "common/testing/pseudo_terminal.h"

class UserTerminal : public common::PseudoTerminal {
 public:
  UserTerminal() {
    termios user = mode();
    user.c_lflag &= ~ECHOK;
    user.c_cc[VTIME] = 5;
    setMode(user);
    userMode_ = mode();
  }
  bool inUserMode() const { return common::sameMode(mode(), userMode_); }

 private:
  termios userMode_;
};

#endif  // TESTS_USER_TERMINAL_H_
