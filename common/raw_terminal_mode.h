// The terminal mode of one key pause, and the signals that may arrive during
// it.
#ifndef COMMON_RAW_TERMINAL_MODE_H_
#define COMMON_RAW_TERMINAL_MODE_H_

#include <signal.h>
#include <termios.h>

namespace common {

// For the span of one key read, puts a terminal in raw mode: no echo, no line
// editing, one byte at a time. Ctrl+C and Ctrl+Z (the user's interrupt and
// suspend characters) keep their effect; the quit character (Ctrl+\) arrives
// as a key. Everything else about the terminal stays as the user had it.
//
// The user's mode comes back on destruction and on every way the pause can
// end, including any signal that ends the process (which then takes its
// usual effect). A stop (Ctrl+Z, SIGTSTP, SIGTTIN, SIGTTOU) gives the user's
// mode back while stopped; on continue the raw mode is taken again.
//
// A process outside the terminal's foreground process group never takes the
// terminal over: entered() is then false, as it is when the mode cannot be
// set. While the pause lasts, the signals it handles are not blocked.
//
// REQUIRES: one scope at a time in the process (the signal handlers share
// its state); `fd` stays open for the life of the scope.
class RawTerminalMode {
 public:
  explicit RawTerminalMode(int fd);
  ~RawTerminalMode();
  RawTerminalMode(const RawTerminalMode&) = delete;
  RawTerminalMode& operator=(const RawTerminalMode&) = delete;

  bool entered() const { return entered_; }

  // To call when a read or wait on the terminal was interrupted by a signal.
  // Returns true when the wait may go on (raw mode is in place again if the
  // process was stopped and continued in the foreground), false when the
  // pause must end: a signal's handler let the process live, or it was
  // continued outside the foreground.
  bool resumeAfterSignal();

 private:
  void installHandlers();
  void removeHandlers();

  int fd_;
  bool entered_ = false;
  bool handlersInstalled_ = false;
  sigset_t previousMask_;
};

}  // namespace common

#endif  // COMMON_RAW_TERMINAL_MODE_H_
