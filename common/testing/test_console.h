// An in-memory console for tests: standard input from a string, standard
// output into a string, and a keyboard that counts the pauses.
#ifndef COMMON_TESTING_TEST_CONSOLE_H_
#define COMMON_TESTING_TEST_CONSOLE_H_

#include <deque>
#include <memory>
#include <string>

#include "common/byte_channel.h"
#include "common/console.h"
#include "common/input_stream.h"
#include "common/key_input.h"
#include "common/output_stream.h"

namespace common {

class CountingKeys : public KeyInput {
 public:
  // Serves the scripted keys, then "no keyboard".
  KeyPress readKey() override {
    ++pauses;
    if (script.empty()) return KeyPress{};
    KeyPress key = script.front();
    script.pop_front();
    return key;
  }
  std::deque<KeyPress> script;
  int pauses = 0;
};

struct TestConsole {
  explicit TestConsole(std::string input = "")
      : out(std::make_unique<StringSink>(&screen)),
        in(std::make_unique<StringSource>(std::move(input))),
        errors(std::make_unique<StringSink>(&errorScreen)),
        console(out, in, keys) {
    console.attachErrorStream(errors);
  }
  // Everything written so far, delivered or not.
  const std::string& text() {
    out.flush();
    return screen;
  }
  std::string screen;
  std::string errorScreen;  // standard error
  OutputStream out;
  InputStream in;
  OutputStream errors;
  CountingKeys keys;
  Console console;
};

// `text` with every "\n" as the CR LF that reaches the console and files.
inline std::string crlf(const std::string& text) {
  std::string result;
  for (char c : text) {
    if (c == '\n') result += '\r';
    result += c;
  }
  return result;
}

}  // namespace common

#endif  // COMMON_TESTING_TEST_CONSOLE_H_
