#include "common/console.h"

#include <string>

namespace common {

namespace {

// Follows a token that was cut; code page 932, like every text of the
// programs.
constexpr std::string_view kCutMark = "…";

// As cat -v shows them: ^@ to ^_ and ^?, tab and line feed as they are. A
// byte from 0x80 up belongs to a code page 932 character, which the display
// converts or shows as "?".
void appendControlsVisible(std::string_view text, std::string* shown) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F) {
      shown->push_back('^');
      shown->push_back(byte == 0x7F ? '?' : static_cast<char>(byte + 0x40));
    } else {
      shown->push_back(c);
    }
  }
}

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
  if (key.secondCode >= 0) pendingKeyCode_ = key.secondCode;
  return key.code;
}

}  // namespace common
