// The key pause on a POSIX terminal.
#ifndef COMMON_TERMINAL_KEYS_H_
#define COMMON_TERMINAL_KEYS_H_

#include <string>

#include "common/key_input.h"

namespace common {

// Reads single key presses from the controlling terminal (or `device`), never
// from standard input. During one read the terminal is in the raw mode of
// raw_terminal_mode.h: Ctrl+C and Ctrl+Z act on the program as they do
// anywhere else, any other key ends the read, and the user's mode comes back
// on every way out. An escape sequence (arrows, Home, End, Page Up/Down,
// Insert, Delete, F1-F12) is read whole and reported as a two-code key: 224
// or 0, then the key's second code.
class TerminalKeyInput : public KeyInput {
 public:
  explicit TerminalKeyInput(std::string device = "/dev/tty");
  ~TerminalKeyInput() override;
  // Returns code -1 at once when the device cannot be opened or is no
  // terminal, when the program is not in the terminal's foreground, or when
  // a read fails. Also returns -1 when the program, stopped during the read,
  // is continued in the background.
  KeyPress readKey() override;

 private:
  std::string device_;
  int fd_ = -1;
  bool opened_ = false;
};

}  // namespace common

#endif  // COMMON_TERMINAL_KEYS_H_
