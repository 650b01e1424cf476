/*
 * Routes the run's text through one output stream: warnings also go to an attached error stream,
 * and foreign tokens are escaped when the console was built for a terminal. Each read or pause
 * flushes output first, so a prompt shows before the wait.
 */
#include "common/console.h"

#include <string>

#include "common/visible_controls.h"

namespace common {

namespace {

// Follows a token that was cut; code page 932, like every text of the
// programs.
constexpr std::string_view kCutMark = "…";

}  // namespace

void Console::warn(std::string_view line) {
  out_ << line;
  out_.endLine();
  if (errors_ != nullptr) {
    *errors_ << line;
    errors_->endLine();
  }
}

void Console::writeForeignToken(const Token& token) {
  if (foreignText_ == ForeignText::kControlsVisible) {
    std::string shown;
    appendControlsVisible(token.shown(), &shown);
    out_ << shown;
  } else {
    out_ << token.shown();
  }
  if (token.cut()) out_ << kCutMark;
}

bool Console::readToken(Token* token) {
  out_.flush();
  return common::readToken(in_, token);
}

std::optional<double> Console::readNumberAnswer() {
  Token token;
  if (!readToken(&token)) return std::nullopt;
  return token.number().value();
}

int Console::waitForKey() {
  if (pendingKeyCode_ >= 0) {
    int code = pendingKeyCode_;
    pendingKeyCode_ = -1;
    return code;
  }
  out_.flush();
  KeyPress key = keys_.readKey();
  // The second code waits in pendingKeyCode_, and the next call returns it without flushing or
  // reading a key.
  if (key.secondCode >= 0) pendingKeyCode_ = key.secondCode;
  return key.code;
}

}  // namespace common
