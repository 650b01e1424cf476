// The source of the single key presses that end a pause.
#ifndef COMMON_KEY_INPUT_H_
#define COMMON_KEY_INPUT_H_

namespace common {

// One key press. `code` is the character code (0 to 255), or 0 or 224 for a
// key without a character (arrows, Home, End, Page Up/Down, Insert, Delete,
// function keys), whose second code is then in `secondCode`. `code` is -1
// when there is no keyboard or reading it failed.
struct KeyPress {
  int code = -1;
  int secondCode = -1;  // -1: a one-code key
};

class KeyInput {
 public:
  virtual ~KeyInput() = default;
  // Waits for one key press without echo and without Enter. Returns at once
  // with code -1 when there is no keyboard.
  virtual KeyPress readKey() = 0;
};

}  // namespace common

#endif  // COMMON_KEY_INPUT_H_
