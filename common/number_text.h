// The exact text of every number the programs show or store.
//
// Digit string: a finite non-zero value written exactly in decimal, rounded
// half-up to 17 significant digits; every notation rounds that string again,
// half-up, to the digits it shows. Zero of either sign is "0". Infinities and
// not-a-numbers use the words 1#INF, 1#IND (the default not-a-number: sign bit
// set, only the top fraction bit set), 1#QNAN and 1#SNAN in place of digits.
#ifndef COMMON_NUMBER_TEXT_H_
#define COMMON_NUMBER_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

// General notation with `digits` significant digits (6 in every use): plain
// form for exponents -4 to digits - 1, else d.ddddde+XXX with a three-digit
// exponent; trailing zeros and a bare point dropped. At most 13 characters
// for 6 digits. Examples: 18.6667, 1e-005, 1.00001e+006, -1.#IND.
// REQUIRES: 1 <= digits <= 17.
std::string formatGeneral(double value, int digits = 6);

// Fixed notation with exactly `decimals` decimals (6 in every use), never an
// exponent: large values are written with all their digits, those past the
// 17th significant digit being zeros. Examples: 0.007813, -0.000000,
// -1.#IND00, 1.#QNAN0. REQUIRES: 0 <= decimals <= 17.
std::string formatFixed(double value, int decimals = 6);

// The same texts appended to `out`, for the paths that write one number per
// trial or per record.
void appendGeneral(std::string* out, double value, int digits = 6);
void appendFixed(std::string* out, double value, int decimals = 6);
// Plain decimal with "-" for negative values, no padding.
void appendInt(std::string* out, std::int64_t value);

// A formatted print argument: a double (for %g and %f) or an integer (%d).
struct FormatArg {
  FormatArg(double v) : isInteger(false), real(v), integer(0) {}
  FormatArg(std::int32_t v) : isInteger(true), real(0), integer(v) {}
  bool isInteger;
  double real;
  std::int32_t integer;
};

// Fills the conversions %Ng, %Nf, %Nd and %-Ng (N a field width, optional) of
// `format` with `args` in order and appends the result to `out`. Right-aligned
// fields are padded with spaces in front, left-aligned ones behind; a longer
// text is written whole. Every other byte of `format` is copied unchanged.
// REQUIRES: as many args as conversions, of the matching kind.
void appendFormatted(std::string* out, std::string_view format,
                     const FormatArg* args, std::size_t argCount);

}  // namespace common

#endif  // COMMON_NUMBER_TEXT_H_
