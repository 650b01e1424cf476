#include "common/console.h"

#include "common/number_parse.h"
#include "common/text_input.h"

namespace common {

bool Console::readToken(std::string* token) {
  out_.flush();
  return common::readToken(in_, token);
}

std::optional<double> Console::readNumberAnswer() {
  std::string token;
  if (!readToken(&token)) return std::nullopt;
  return parseLeadingDouble(token);
}

int Console::waitForKey() {
  if (pendingKeyCode_ >= 0) {
    int code = pendingKeyCode_;
    pendingKeyCode_ = -1;
    return code;
  }
  out_.flush();
  KeyPress key = keys_.readKey();
  if (key.secondCode >= 0) pendingKeyCode_ = key.secondCode;
  return key.code;
}

}  // namespace common
