// The console of a run: standard output, standard input and the keyboard of
// the pauses. Standard input is tied to standard output: everything written
// is delivered before each read, and before each pause.
#ifndef COMMON_CONSOLE_H_
#define COMMON_CONSOLE_H_

#include <optional>
#include <string>
#include <string_view>

#include "common/input_stream.h"
#include "common/key_input.h"
#include "common/number_text.h"
#include "common/output_stream.h"
#include "common/text_input.h"

namespace common {

// How text from a file or from the user reaches standard output.
enum class ForeignText {
  kExactBytes,
  // For a terminal: control characters shown as cat -v shows them, so that
  // a file cannot drive the terminal.
  kControlsVisible,
};

class Console {
 public:
  // The three must outlive the console.
  Console(OutputStream& out, InputStream& in, KeyInput& keys,
          ForeignText foreignText = ForeignText::kExactBytes)
      : out_(out), in_(in), keys_(keys), foreignText_(foreignText) {}

  OutputStream& out() { return out_; }
  InputStream& in() { return in_; }

  // From now on warnings also go to `errors` (standard error), which must
  // outlive the console.
  void attachErrorStream(OutputStream& errors) { errors_ = &errors; }
  // Writes one warning line on standard output and, when one is attached,
  // on the error stream: a script that only watches standard error still
  // hears of it.
  void warn(std::string_view line);

  // Writes `text` with no line end; it stays on the line while the user types.
  void writePrompt(std::string_view text) { out_ << text; }

  // Formatted print: fills the conversions of `format` (see appendFormatted)
  // and delivers the text at once.
  template <typename... Args>
  void printFormatted(std::string_view format, Args... args) {
    const FormatArg list[] = {FormatArg(args)..., FormatArg(0)};
    formatted_.clear();
    appendFormatted(&formatted_, format, list, sizeof...(Args));
    out_.writeAndDeliver(formatted_);
  }

  // Writes a token that came from a file or from the user: shown() as the
  // console's ForeignText says, then "…" when it was cut.
  void writeForeignToken(const Token& token);

  // Reads one answer token from standard input (see readToken). Returns false,
  // leaving *token unchanged, when standard input has ended or failed.
  bool readToken(Token* token);

  // One answer of dicetrial: a token converted by parseLeadingDouble. Empty
  // when standard input ended or failed before a token.
  std::optional<double> readNumberAnswer();

  // Waits for one key; returns its code, -1 at once without a keyboard. The
  // second code of a two-code key ends the next pause at once.
  int waitForKey();

 private:
  OutputStream& out_;
  InputStream& in_;
  KeyInput& keys_;
  ForeignText foreignText_;
  OutputStream* errors_ = nullptr;
  int pendingKeyCode_ = -1;
  std::string formatted_;  // reused: one formatted print per trial
};

}  // namespace common

#endif  // COMMON_CONSOLE_H_
