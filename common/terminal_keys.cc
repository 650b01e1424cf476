#include "common/terminal_keys.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstddef>
#include <utility>

#include "common/raw_terminal_mode.h"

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

// The terminal of one pause, in raw mode.
struct Keyboard {
  int fd;
  RawTerminalMode& mode;
};

// Returns the next byte, or -1 when the terminal fails or has hung up, or
// when a signal has ended the pause (see resumeAfterSignal).
int readByte(Keyboard& keyboard) {
  for (;;) {
    unsigned char byte;
    ssize_t count = read(keyboard.fd, &byte, 1);
    if (count == 1) return byte;
    if (count == 0 || errno != EINTR || !keyboard.mode.resumeAfterSignal()) {
      return -1;
    }
  }
}

// Returns the next byte if one arrives within `millis`, else -1. A signal
// starts the wait afresh.
int readByteWithin(Keyboard& keyboard, int millis) {
  pollfd request = {keyboard.fd, POLLIN, 0};
  for (;;) {
    int ready = poll(&request, 1, millis);
    if (ready > 0) return readByte(keyboard);
    if (ready == 0 || errno != EINTR || !keyboard.mode.resumeAfterSignal()) {
      return -1;
    }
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
KeyPress readControlSequence(Keyboard& keyboard) {
  int byte = readByteWithin(keyboard, kSequenceGapMillis);
  // The Linux console sends F1-F5 as "ESC [ [ A" to "ESC [ [ E".
  if (byte == '[') {
    int letter = readByteWithin(keyboard, kSequenceGapMillis);
    if (letter < 'A' || letter > 'E') return {kEscape, -1};
    return {kFunctionKeyCode, 59 + letter - 'A'};
  }
  int number = 0;
  bool inFirstNumber = true;
  std::size_t length = 0;
  for (;; byte = readByteWithin(keyboard, kSequenceGapMillis)) {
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
void skipContinuationBytes(Keyboard& keyboard, int lead) {
  int expected = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
  if (lead < 0xC2 || lead > 0xF4) expected = 0;
  for (int i = 0; i < expected; ++i) {
    int byte = readByteWithin(keyboard, kSequenceGapMillis);
    if (byte < 0x80 || byte > 0xBF) return;
  }
}

KeyPress readCharacterKey(Keyboard& keyboard, int first) {
  skipContinuationBytes(keyboard, first);
  return {first, -1};
}

// After an ESC: a lone Escape, an escape sequence, or Alt with a key, which
// gives that key's character as the Windows console does.
KeyPress readEscapeKey(Keyboard& keyboard) {
  int next;
  // Escape pressed repeatedly in quick succession is one Escape key.
  do {
    next = readByteWithin(keyboard, kSequenceGapMillis);
  } while (next == kEscape);
  if (next < 0) return {kEscape, -1};
  if (next == '[') return readControlSequence(keyboard);
  if (next == 'O') return keyForLetter(readByteWithin(keyboard, kSequenceGapMillis));
  return readCharacterKey(keyboard, next);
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
  RawTerminalMode mode(fd_);
  if (!mode.entered()) return {};
  Keyboard keyboard{fd_, mode};
  int first = readByte(keyboard);
  if (first < 0) return {};
  if (first == kEscape) return readEscapeKey(keyboard);
  return readCharacterKey(keyboard, first);
}

}  // namespace common
