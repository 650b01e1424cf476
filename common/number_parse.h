// The two leading-number rules that turn an answer into a number, and the
// conversion of a double to a 32-bit integer. None of them ever fails: text
// that does not begin with a number gives 0.
#ifndef COMMON_NUMBER_PARSE_H_
#define COMMON_NUMBER_PARSE_H_

#include <cstdint>
#include <string_view>

namespace common {

// Exactly 0x09 to 0x0D and 0x20. No byte from 0x80 up is whitespace, so the
// full-width space of code page 932 (0x81 0x40) is not.
constexpr bool isWhitespaceByte(int c) {
  return c == ' ' || (c >= 0x09 && c <= 0x0D);
}

// The value of the longest beginning of `text` of the form
//   whitespace* [+-]? (digits with at most one ".", at least one digit)
//   ([eEdD] [+-]? digit+)?
// An exponent letter without a digit after it (and its optional sign) is not
// part of the number. Everything after the number is ignored; a zero byte
// ends the text. The result is the double nearest to the decimal number; too
// large gives an infinity of its sign, too small gives 0; no number gives 0.
// Numbers of any length are read whole.
double parseLeadingDouble(std::string_view text);

// whitespace* [+-]? digit*: the digits accumulate as value * 10 + digit in
// 32-bit two's complement, wrapping around without error; the sign is applied
// last. No digit gives 0.
std::int32_t parseLeadingInt(std::string_view text);

// Truncates toward zero. A whole number within the 64-bit signed range gives
// its low 32 bits read as signed (so 4294967297 gives 1); anything outside
// that range, an infinity or a not-a-number gives 0.
std::int32_t truncateToInt(double value);

}  // namespace common

#endif  // COMMON_NUMBER_PARSE_H_
