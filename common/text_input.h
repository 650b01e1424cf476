// Reading tokens and numbers from a text read stream.
#ifndef COMMON_TEXT_INPUT_H_
#define COMMON_TEXT_INPUT_H_

#include <string>

#include "common/input_stream.h"

namespace common {

// Reads one whitespace-delimited token, whole, whatever its length.
// - A flag already set: sets the failure flag, returns false, *token unchanged.
// - Whitespace is skipped; if the input ends there, sets end-of-file and
//   failure, returns false, *token unchanged.
// - Otherwise takes the bytes up to the next whitespace byte (which stays
//   unread) or the end of the input (then sets end-of-file), stores them in
//   *token and returns true.
bool readToken(InputStream& in, std::string* token);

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
// Number texts of any length are read whole.
bool readDouble(InputStream& in, double* target);

}  // namespace common

#endif  // COMMON_TEXT_INPUT_H_
