// The real console of a program: standard input and output, and the
// controlling terminal for the pauses. A standard stream that the program
// was started without reads as empty, or takes its text nowhere.
#ifndef COMMON_STANDARD_CONSOLE_H_
#define COMMON_STANDARD_CONSOLE_H_

#include "common/console.h"
#include "common/input_stream.h"
#include "common/output_stream.h"
#include "common/terminal_keys.h"

namespace common {

class StandardConsole {
 public:
  StandardConsole();
  // Delivers all pending standard output and error.
  ~StandardConsole();
  Console& console() { return console_; }

 private:
  OutputStream out_;
  OutputStream errors_;
  InputStream in_;
  TerminalKeyInput keys_;
  Console console_;
};

}  // namespace common

#endif  // COMMON_STANDARD_CONSOLE_H_
