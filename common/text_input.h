// Reading tokens and numbers from a text read stream.
#ifndef COMMON_TEXT_INPUT_H_
#define COMMON_TEXT_INPUT_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "common/input_stream.h"
#include "common/leading_number.h"

namespace common {

// One whitespace-delimited token, held in memory that does not grow with its
// length: its leading number, which decides every value an answer gives, and
// its first bytes, for showing it.
class Token {
 public:
  // What dicefreq has always kept of a token: its 256-byte answer buffer.
  static constexpr std::size_t kShownBytes = 255;

  const LeadingNumber& number() const { return number_; }
  // The token, or when it is longer than kShownBytes its first bytes up to
  // that many, without a double-byte character cut in half.
  std::string_view shown() const { return shown_; }
  // Whether shown() holds less than the whole token.
  bool cut() const { return cut_; }

  // Adds the token's next byte.
  void append(char c);

 private:
  LeadingNumber number_;
  bool numberGoesOn_ = true;
  std::string shown_;
  std::size_t characterEnd_ = 0;  // where the last whole character ends
  bool inCharacter_ = false;      // the last byte shown was a lead byte
  bool cut_ = false;
};

// Reads one whitespace-delimited token, whatever its length.
// - A flag already set: sets the failure flag, returns false, *token unchanged.
// - Whitespace is skipped; if the input ends there, sets end-of-file and
//   failure, returns false, *token unchanged.
// - Otherwise takes the bytes up to the next whitespace byte (which stays
//   unread) or the end of the input (then sets end-of-file), makes *token of
//   them and returns true.
bool readToken(InputStream& in, Token* token);

// Reads one number the way the stream reader of input files does:
// - A flag already set: sets failure, returns false, *target unchanged.
// - Skips whitespace; if the input ends there: end-of-file and failure, false.
// - Takes [+-] first, "." before any point or exponent letter, e/E once (not
//   d/D), [+-] right after the exponent letter, digits always; the first byte
//   that does not fit stays unread. Input that ends sets end-of-file.
// - An exponent letter (and sign) with no digit after it: the last character
//   taken goes back to the stream and end-of-file is cleared.
// - No digit before the exponent: sets failure; *target becomes 0 if any
//   character was taken, else is unchanged; returns false.
// - Otherwise *target is the nearest double to the text; returns true (the
//   end-of-file flag may be set, but the read counts as good).
// Number texts of any length are read whole, in bounded memory.
bool readDouble(InputStream& in, double* target);

}  // namespace common

#endif  // COMMON_TEXT_INPUT_H_
