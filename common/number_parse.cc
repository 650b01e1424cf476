#include "common/number_parse.h"

#include <locale.h>
#include <stdlib.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace common {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The text up to the first zero byte: a zero byte ends an answer.
std::string_view untilZeroByte(std::string_view text) {
  std::size_t end = text.find('\0');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// strtod reads the decimal point of the current locale; the numbers of this
// system always use ".", whatever locale the process runs in.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

// The length of the number at the start of `text` (after whitespace has been
// skipped), or 0 when there is none.
std::size_t numberLength(std::string_view text) {
  std::size_t i = 0;
  std::size_t size = text.size();
  if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
  bool anyDigit = false;
  bool point = false;
  for (; i < size; ++i) {
    if (isDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return 0;
  std::size_t mantissaEnd = i;
  if (i < size &&
      (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    ++i;
    if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < size && isDigit(text[i])) {
      while (i < size && isDigit(text[i])) ++i;
      return i;
    }
  }
  return mantissaEnd;
}

}  // namespace

double parseLeadingDouble(std::string_view text) {
  text = untilZeroByte(text);
  std::size_t start = 0;
  while (start < text.size() && isWhitespaceByte(text[start])) ++start;
  text.remove_prefix(start);
  std::size_t length = numberLength(text);
  if (length == 0) return 0.0;

  // strtod does not know the d exponent letter, and needs a terminated copy.
  std::string copy(text.substr(0, length));
  for (char& c : copy) {
    if (c == 'd' || c == 'D') c = 'e';
  }
  return strtod_l(copy.c_str(), nullptr, cLocale());
}

std::int32_t parseLeadingInt(std::string_view text) {
  text = untilZeroByte(text);
  std::size_t i = 0;
  while (i < text.size() && isWhitespaceByte(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Unsigned arithmetic wraps like the 32-bit two's complement it stands for.
  std::uint32_t value = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) {
    value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
  }
  if (negative) value = 0u - value;
  return static_cast<std::int32_t>(value);
}

std::int32_t truncateToInt(double value) {
  if (!std::isfinite(value)) return 0;
  double whole = std::trunc(value);
  // -2^63 is in range; 2^63 is the first whole number above it.
  if (whole < -9223372036854775808.0 || whole >= 9223372036854775808.0) {
    return 0;
  }
  auto wide = static_cast<std::int64_t>(whole);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(wide));
}

}  // namespace common
