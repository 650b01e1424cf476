#include "common/terminal_keys.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstddef>
#include <utility>

namespace common {

namespace {

constexpr int kEscape = 0x1B;
constexpr int kCursorKeyCode = 224;
constexpr int kFunctionKeyCode = 0;

// A terminal sends the bytes of one key together; a gap this long after ESC
// means the user pressed Escape alone.
constexpr int kSequenceGapMillis = 50;

// Longest parameter text of an escape sequence kept for decoding; anything
// longer is consumed but names no key we know.
constexpr std::size_t kMaxSequenceParameters = 16;

// The signals whose default effect would end the process with the terminal
// still raw. Their handlers put the saved mode back first.
constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kRestoringSignalCount = 3;

// What the handlers need while one read is in progress. Only one read can
// be in progress at a time, so plain globals serve.
int gRawFd = -1;
termios gSavedMode;
struct sigaction gPreviousActions[kRestoringSignalCount];
volatile sig_atomic_t gCaughtSignal = 0;

int signalIndex(int signal) {
  for (int i = 0; i < kRestoringSignalCount; ++i) {
    if (kRestoringSignals[i] == signal) return i;
  }
  return 0;
}

// Only async-signal-safe calls here. The signal is blocked while its handler
// runs, so the raised copy takes its previous effect once the handler returns.
void restoreModeAndReraise(int signal) {
  int savedErrno = errno;
  tcsetattr(gRawFd, TCSANOW, &gSavedMode);
  sigaction(signal, &gPreviousActions[signalIndex(signal)], nullptr);
  gCaughtSignal = signal;
  raise(signal);
  errno = savedErrno;
}

// Raw mode for the span of one key read: no echo, no line editing, and the
// interrupt characters arrive as keys. Everything else about the terminal is
// left as the user had it. The saved mode comes back on destruction, or from
// a signal handler if one of kRestoringSignals arrives first.
class RawModeScope {
 public:
  RawModeScope(int fd, const termios& saved) : fd_(fd) {
    gRawFd = fd;
    gSavedMode = saved;
    gCaughtSignal = 0;
    installHandlers();
    termios raw = saved;
    raw.c_lflag &= ~(ECHO | ICANON | ISIG);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    entered_ = tcsetattr(fd, TCSANOW, &raw) == 0;
  }
  ~RawModeScope() {
    tcsetattr(fd_, TCSANOW, &gSavedMode);
    for (int i = 0; i < kRestoringSignalCount; ++i) {
      if (installed_[i]) {
        sigaction(kRestoringSignals[i], &gPreviousActions[i], nullptr);
      }
    }
  }
  RawModeScope(const RawModeScope&) = delete;
  RawModeScope& operator=(const RawModeScope&) = delete;

  bool entered() const { return entered_; }

 private:
  void installHandlers() {
    struct sigaction action = {};
    action.sa_handler = restoreModeAndReraise;
    sigemptyset(&action.sa_mask);
    for (int signal : kRestoringSignals) sigaddset(&action.sa_mask, signal);
    for (int i = 0; i < kRestoringSignalCount; ++i) {
      sigaction(kRestoringSignals[i], nullptr, &gPreviousActions[i]);
      // An ignored signal changes nothing, so it needs no handler.
      installed_[i] = gPreviousActions[i].sa_handler != SIG_IGN;
      if (installed_[i]) sigaction(kRestoringSignals[i], &action, nullptr);
    }
  }

  int fd_;
  bool entered_ = false;
  bool installed_[kRestoringSignalCount] = {};
};

// Returns the next byte, -1 when the terminal fails or has hung up, or when
// a signal whose handler let us live has ended the pause.
int readByte(int fd) {
  for (;;) {
    unsigned char byte;
    ssize_t count = read(fd, &byte, 1);
    if (count == 1) return byte;
    if (count == 0 || errno != EINTR || gCaughtSignal != 0) return -1;
  }
}

// Returns the next byte if one arrives within `millis`, else -1.
int readByteWithin(int fd, int millis) {
  pollfd request = {fd, POLLIN, 0};
  for (;;) {
    int ready = poll(&request, 1, millis);
    if (ready > 0) return readByte(fd);
    if (ready == 0 || errno != EINTR || gCaughtSignal != 0) return -1;
  }
}

// The Windows console's second codes for keys named by a letter after
// "ESC [" or "ESC O".
KeyPress keyForLetter(int letter) {
  switch (letter) {
    case 'A':
      return {kCursorKeyCode, 72};  // Up
    case 'B':
      return {kCursorKeyCode, 80};  // Down
    case 'C':
      return {kCursorKeyCode, 77};  // Right
    case 'D':
      return {kCursorKeyCode, 75};  // Left
    case 'H':
      return {kCursorKeyCode, 71};  // Home
    case 'F':
      return {kCursorKeyCode, 79};  // End
    case 'P':
      return {kFunctionKeyCode, 59};  // F1
    case 'Q':
      return {kFunctionKeyCode, 60};  // F2
    case 'R':
      return {kFunctionKeyCode, 61};  // F3
    case 'S':
      return {kFunctionKeyCode, 62};  // F4
  }
  // A key we cannot name still ends the pause.
  return {kEscape, -1};
}

// The keys named by a number in "ESC [ number ~" (xterm, VT220 and rxvt).
KeyPress keyForNumber(int number) {
  switch (number) {
    case 1:
    case 7:
      return {kCursorKeyCode, 71};  // Home
    case 2:
      return {kCursorKeyCode, 82};  // Insert
    case 3:
      return {kCursorKeyCode, 83};  // Delete
    case 4:
    case 8:
      return {kCursorKeyCode, 79};  // End
    case 5:
      return {kCursorKeyCode, 73};  // Page Up
    case 6:
      return {kCursorKeyCode, 81};  // Page Down
    case 23:
      return {kCursorKeyCode, 133};  // F11
    case 24:
      return {kCursorKeyCode, 134};  // F12
  }
  if (number >= 11 && number <= 15) {  // F1-F5
    return {kFunctionKeyCode, 59 + number - 11};
  }
  if (number >= 17 && number <= 21) {  // F6-F10
    return {kFunctionKeyCode, 64 + number - 17};
  }
  return {kEscape, -1};
}

// Reads the rest of "ESC [ parameters final". Modifier parameters (Shift,
// Ctrl, Alt as in "ESC [ 1 ; 5 A") are dropped: the pause only needs a key.
KeyPress readControlSequence(int fd) {
  int byte = readByteWithin(fd, kSequenceGapMillis);
  // The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
  if (byte == '[') {
    int letter = readByteWithin(fd, kSequenceGapMillis);
    if (letter < 'A' || letter > 'E') return {kEscape, -1};
    return {kFunctionKeyCode, 59 + letter - 'A'};
  }
  int number = 0;
  bool inFirstNumber = true;
  std::size_t length = 0;
  for (;; byte = readByteWithin(fd, kSequenceGapMillis)) {
    if (byte >= 0x40 && byte <= 0x7E) break;  // the final byte
    // Cut short, or not a sequence after all.
    if (byte < 0x20 || byte > 0x3F) return {kEscape, -1};
    if (++length > kMaxSequenceParameters) continue;
    if (byte >= '0' && byte <= '9' && inFirstNumber) {
      number = number * 10 + (byte - '0');
    } else {
      inFirstNumber = false;
    }
  }
  if (length > kMaxSequenceParameters) return {kEscape, -1};
  return byte == '~' ? keyForNumber(number) : keyForLetter(byte);
}

// Consumes the continuation bytes of a UTF-8 character starting with `lead`,
// so that one character typed is one key.
void skipContinuationBytes(int fd, int lead) {
  int expected = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  if (lead < 0xC2 || lead > 0xF4) expected = 0;
  for (int i = 0; i < expected; ++i) {
    int byte = readByteWithin(fd, kSequenceGapMillis);
    if (byte < 0x80 || byte > 0xBF) return;
  }
}

KeyPress readCharacterKey(int fd, int first) {
  skipContinuationBytes(fd, first);
  return {first, -1};
}

// After an ESC: a lone Escape, an escape sequence, or Alt with a key, which
// gives that key's character as the Windows console does.
KeyPress readEscapeKey(int fd) {
  int next;
  // Escape pressed repeatedly in quick succession is one Escape key.
  do {
    next = readByteWithin(fd, kSequenceGapMillis);
  } while (next == kEscape);
  if (next < 0) return {kEscape, -1};
  if (next == '[') return readControlSequence(fd);
  if (next == 'O') return keyForLetter(readByteWithin(fd, kSequenceGapMillis));
  return readCharacterKey(fd, next);
}

int openTerminal(const std::string& device) {
  int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0 && !isatty(fd)) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

TerminalKeyInput::TerminalKeyInput(std::string device)
    : device_(std::move(device)) {}

TerminalKeyInput::~TerminalKeyInput() {
  if (fd_ >= 0) close(fd_);
}

KeyPress TerminalKeyInput::readKey() {
  if (!opened_) {
    opened_ = true;
    fd_ = openTerminal(device_);
  }
  if (fd_ < 0) return {};
  termios saved;
  if (tcgetattr(fd_, &saved) != 0) return {};
  RawModeScope raw(fd_, saved);
  if (!raw.entered()) return {};
  int first = readByte(fd_);
  if (first < 0) return {};
  if (first == kEscape) return readEscapeKey(fd_);
  return readCharacterKey(fd_, first);
}

}  // namespace common
