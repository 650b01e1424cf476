#include "common/raw_terminal_mode.h"

#include <errno.h>
#include <unistd.h>

namespace common {

namespace {

// What the handlers need while one pause is in progress. Only one pause can
// be in progress at a time, so plain globals serve.
int gFd = -1;
termios gUserMode;
termios gRawMode;
struct sigaction gPreviousActions[NSIG];
bool gInstalled[NSIG];
struct sigaction gStopAction;
// Set by a handler: a signal that ends the process arrived but its previous
// handler let the process live; the process was continued after a stop.
volatile sig_atomic_t gEndingSignal = 0;
volatile sig_atomic_t gContinued = 0;

enum class SignalKind { kUntouched, kEnding, kStop, kContinue };

SignalKind kindOf(int signal) {
  switch (signal) {
    case SIGKILL:
    case SIGSTOP:
    case SIGCHLD:
    case SIGURG:
    case SIGWINCH:
      return SignalKind::kUntouched;
    case SIGTSTP:
    case SIGTTIN:
    case SIGTTOU:
      return SignalKind::kStop;
    case SIGCONT:
      return SignalKind::kContinue;
  }
  // Every other signal, the real-time ones included, ends the process by
  // default.
  return SignalKind::kEnding;
}

bool sameMode(const termios& a, const termios& b) {
  for (int i = 0; i < NCCS; ++i) {
    if (a.c_cc[i] != b.c_cc[i]) return false;
  }
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag;
}

// A terminal that is not this process's controlling terminal has no
// foreground to take: job control does not apply to it.
bool inForeground(int fd) {
  pid_t group = tcgetpgrp(fd);
  if (group < 0) return errno == ENOTTY;
  return group == getpgrp();
}

// Async-signal-safe. REQUIRES: SIGTTOU blocked, so that a process moved to
// the background is not stopped by putting the mode back. Outside the
// foreground the terminal belongs to another job, whose mode is left alone
// unless ours is still in place.
void giveBackUserMode() {
  int savedErrno = errno;
  termios now;
  bool stillRaw = tcgetattr(gFd, &now) == 0 && sameMode(now, gRawMode);
  if (stillRaw || inForeground(gFd)) tcsetattr(gFd, TCSANOW, &gUserMode);
  errno = savedErrno;
}

// The signal is blocked while its handler runs, so the raised copy takes its
// previous effect once the handler returns.
void endingSignalHandler(int signal) {
  int savedErrno = errno;
  giveBackUserMode();
  sigaction(signal, &gPreviousActions[signal], nullptr);
  gEndingSignal = signal;
  raise(signal);
  errno = savedErrno;
}

// Stops the process the way the signal's default would, with the user's mode
// in place while it is stopped, and comes back here when it is continued.
void stopSignalHandler(int signal) {
  int savedErrno = errno;
  giveBackUserMode();
  struct sigaction stop = {};
  stop.sa_handler = SIG_DFL;
  sigaction(signal, &stop, nullptr);
  raise(signal);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);  // stopped here until continued
  sigaction(signal, &gStopAction, nullptr);
  gContinued = 1;
  errno = savedErrno;
}

void continueHandler(int) { gContinued = 1; }

class SigttouBlocked {
 public:
  SigttouBlocked() {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, SIGTTOU);
    pthread_sigmask(SIG_BLOCK, &only, &previous_);
  }
  ~SigttouBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

 private:
  sigset_t previous_;
};

}  // namespace

RawTerminalMode::RawTerminalMode(int fd) : fd_(fd) {
  termios user;
  if (!inForeground(fd) || tcgetattr(fd, &user) != 0) return;
  gFd = fd;
  gUserMode = user;
  gEndingSignal = 0;
  gContinued = 0;
  termios raw = user;
  raw.c_lflag &= ~(ECHO | ICANON);
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  gRawMode = raw;
  installHandlers();
  if (tcsetattr(fd, TCSANOW, &raw) != 0) return;
  // A terminal may take part of a mode; "still raw" means what it took.
  if (tcgetattr(fd, &gRawMode) != 0) gRawMode = raw;
  entered_ = true;
}

RawTerminalMode::~RawTerminalMode() {
  if (entered_) {
    SigttouBlocked blocked;
    giveBackUserMode();
  }
  if (handlersInstalled_) removeHandlers();
}

bool RawTerminalMode::resumeAfterSignal() {
  if (gEndingSignal != 0) return false;
  if (gContinued == 0) return true;
  gContinued = 0;
  if (!inForeground(fd_)) return false;
  return tcsetattr(fd_, TCSANOW, &gRawMode) == 0;
}

void RawTerminalMode::installHandlers() {
  sigset_t handled;
  sigemptyset(&handled);
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  for (int signal = 1; signal < NSIG; ++signal) {
    SignalKind kind = kindOf(signal);
    if (kind == SignalKind::kUntouched) continue;
    sigaddset(&handled, signal);
    if (kind == SignalKind::kStop) sigaddset(&stopSignals, signal);
  }
  struct sigaction ending = {};
  ending.sa_handler = endingSignalHandler;
  ending.sa_mask = handled;  // SIGTTOU among them
  gStopAction = {};
  gStopAction.sa_handler = stopSignalHandler;
  gStopAction.sa_mask = stopSignals;  // SIGTTOU among them
  struct sigaction continued = {};
  continued.sa_handler = continueHandler;
  sigemptyset(&continued.sa_mask);
  // No SA_RESTART: a read waiting for a key must hear of every signal.
  for (int signal = 1; signal < NSIG; ++signal) {
    gInstalled[signal] = false;
    SignalKind kind = kindOf(signal);
    if (kind == SignalKind::kUntouched ||
        sigaction(signal, nullptr, &gPreviousActions[signal]) != 0) {
      continue;
    }
    // An ignored signal changes nothing, so it needs no handler.
    if (kind != SignalKind::kContinue &&
        gPreviousActions[signal].sa_handler == SIG_IGN) {
      continue;
    }
    const struct sigaction& action = kind == SignalKind::kEnding ? ending
                                     : kind == SignalKind::kStop ? gStopAction
                                                                 : continued;
    // The C library keeps a few signals for itself and refuses them.
    gInstalled[signal] = sigaction(signal, &action, nullptr) == 0;
  }
  // A signal blocked by whoever started the program would otherwise wait
  // until the pause is over, or forever.
  pthread_sigmask(SIG_UNBLOCK, &handled, &previousMask_);
  handlersInstalled_ = true;
}

void RawTerminalMode::removeHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    if (gInstalled[signal]) {
      sigaction(signal, &gPreviousActions[signal], nullptr);
      gInstalled[signal] = false;
    }
  }
  pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  handlersInstalled_ = false;
}

}  // namespace common
