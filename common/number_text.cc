#include "common/number_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/ieee_double.h"

namespace common {

namespace {

constexpr int kSignificantDigits = 17;
// The digits of %g and the decimals of %f, as in stream insertion.
constexpr int kPrecision = 6;
// Room for the longest text: a sign, the 309 digits before the point of the
// largest double, the point and 17 decimals.
constexpr std::size_t kMaxTextLength = 400;
// Every integer below 2^53 is a double; their digits need no rounding.
constexpr double kExactIntegerLimit = 9007199254740992.0;
// 10^0 to 10^17: integers below 10^digits need no exponent in general
// notation.
constexpr auto kPowersOfTen = [] {
  std::array<std::uint64_t, kSignificantDigits + 1> powers{};
  powers[0] = 1;
  for (std::size_t i = 1; i < powers.size(); ++i) {
    powers[i] = powers[i - 1] * 10;
  }
  return powers;
}();

// The digits of a value, or the word of a non-finite one, with the decimal
// exponent for which value = 0.d1d2d3... * 10^exponent. Digits past `length`
// are zeros.
struct DigitString {
  char digits[24];
  int length;
  int exponent;
  bool negative;  // the minus sign is shown

  char at(int i) const { return i < length ? digits[i] : '0'; }
};

void setWord(DigitString* d, const char* word, bool negative) {
  d->length = static_cast<int>(std::strlen(word));
  std::memcpy(d->digits, word, static_cast<std::size_t>(d->length));
  d->exponent = 1;
  d->negative = negative;
}

void dropTrailingZeros(DigitString* d) {
  while (d->length > 1 && d->digits[d->length - 1] == '0') --d->length;
}

// Writes the decimal digits of `magnitude` so that they end just before
// `end`; returns where they begin.
char* writeDigitsBefore(char* end, std::uint64_t magnitude) {
  do {
    *--end = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  return end;
}

// A whole number below 2^53 in magnitude: its digits come straight from an
// integer, with nothing to round. This is the common case (trial numbers,
// results, dice counts), so it avoids the exact decimal expansion.
bool asSmallInteger(double value, std::uint64_t* magnitude, bool* negative) {
  if (!(value > -kExactIntegerLimit && value < kExactIntegerLimit)) {
    return false;
  }
  auto whole = static_cast<std::int64_t>(value);
  if (static_cast<double>(whole) != value) return false;
  *negative = whole < 0;  // negative zero is written as zero
  *magnitude = static_cast<std::uint64_t>(whole < 0 ? -whole : whole);
  return true;
}

void setInteger(DigitString* d, std::uint64_t magnitude, bool negative) {
  char text[24];
  char* first = writeDigitsBefore(text + sizeof text, magnitude);
  d->length = static_cast<int>(text + sizeof text - first);
  std::memcpy(d->digits, first, static_cast<std::size_t>(d->length));
  d->exponent = magnitude == 0 ? 0 : d->length;
  d->negative = negative;
  dropTrailingZeros(d);
}

// Sign, digits and `decimals` zeros after a point, for a small integer.
std::size_t writeSmallInteger(char* out, std::uint64_t magnitude, bool negative,
                              int decimals) {
  char text[24];
  char* first = writeDigitsBefore(text + sizeof text, magnitude);
  auto length = static_cast<std::size_t>(text + sizeof text - first);
  char* p = out;
  if (negative) *p++ = '-';
  std::memcpy(p, first, length);
  p += length;
  if (decimals > 0) {
    *p++ = '.';
    std::memset(p, '0', static_cast<std::size_t>(decimals));
    p += decimals;
  }
  return static_cast<std::size_t>(p - out);
}

// Reads the digits and the exponent of "d.ddd...e+XX" as printed by
// snprintf. Returns the number of digits stored in `digits`.
int readScientific(const char* text, char* digits, int capacity,
                   int* exponent) {
  int count = 0;
  const char* p = text;
  for (; *p != 'e' && *p != '\0'; ++p) {
    // Skips the decimal point, whatever the locale makes of it.
    if (*p >= '0' && *p <= '9' && count < capacity) digits[count++] = *p;
  }
  *exponent = *p == 'e' ? static_cast<int>(std::strtol(p + 1, nullptr, 10)) : 0;
  return count;
}

// Keeps n digits, adding one to the last when the next is '5' or more. A
// word rounds by the same byte comparison; its first byte is never '9'.
void roundTo(DigitString* d, int n) {
  if (n < 0) {
    d->length = 0;
    return;
  }
  if (n >= d->length) return;
  bool up = d->digits[n] >= '5';
  d->length = n;
  if (!up) return;
  int i = n - 1;
  while (i >= 0 && d->digits[i] == '9') d->digits[i--] = '0';
  if (i >= 0) {
    ++d->digits[i];
  } else {
    d->digits[0] = '1';
    d->length = 1;
    ++d->exponent;
  }
}

// The exact decimal value rounded half-up to 17 digits. Only the first 18
// digits of the exact expansion matter, and they must not be rounded: a
// printed 41-digit expansion gives them unless rounding it carried into
// them, which can only leave zeros behind; then the full expansion (767
// digits are exact for every double) decides.
void setExact(DigitString* d, double value) {
  constexpr int kKept = kSignificantDigits + 1;
  constexpr int kShortPrecision = 40;
  constexpr int kExactPrecision = 766;
  char text[kExactPrecision + 16];
  char digits[kShortPrecision + 1];
  double magnitude = std::fabs(value);
  std::snprintf(text, sizeof text, "%.*e", kShortPrecision, magnitude);
  int exponent = 0;
  int count = readScientific(text, digits, kShortPrecision + 1, &exponent);
  bool ambiguous = true;
  for (int i = kKept; i < count; ++i) {
    if (digits[i] != '0') ambiguous = false;
  }
  if (ambiguous) {
    std::snprintf(text, sizeof text, "%.*e", kExactPrecision, magnitude);
    count = readScientific(text, digits, kKept, &exponent);
  }
  std::memcpy(d->digits, digits, kKept);
  d->length = kKept;
  d->exponent = exponent + 1;
  d->negative = std::signbit(value);
  roundTo(d, kSignificantDigits);
  dropTrailingZeros(d);
}

void makeDigitString(DigitString* d, double value) {
  std::uint64_t magnitude;
  bool negative;
  if (asSmallInteger(value, &magnitude, &negative)) {
    setInteger(d, magnitude, negative);
    return;
  }
  if (std::isfinite(value)) {
    setExact(d, value);
    return;
  }
  negative = std::signbit(value);
  auto bits = std::bit_cast<std::uint64_t>(value);
  constexpr std::uint64_t kQuietBit = 0x0008000000000000ULL;
  if (std::isinf(value)) {
    setWord(d, "1#INF", negative);
  } else if (bits == kDefaultNanBits) {
    setWord(d, "1#IND", negative);
  } else if ((bits & kQuietBit) != 0) {
    setWord(d, "1#QNAN", negative);
  } else {
    setWord(d, "1#SNAN", negative);
  }
}

// Removes zeros after the point, then a point left bare. REQUIRES: the text
// ends with a point and the digits after it.
char* dropTrailingFraction(char* end) {
  while (end[-1] == '0') --end;
  if (end[-1] == '.') --end;
  return end;
}

std::size_t writeFixed(char* out, double value, int decimals) {
  assert(decimals >= 0 && decimals <= kSignificantDigits);
  std::uint64_t magnitude;
  bool negative;
  if (asSmallInteger(value, &magnitude, &negative)) {
    return writeSmallInteger(out, magnitude, negative, decimals);
  }
  DigitString d;
  makeDigitString(&d, value);
  roundTo(&d, d.exponent + decimals);
  char* p = out;
  if (d.negative) *p++ = '-';
  if (d.exponent > 0) {
    for (int i = 0; i < d.exponent; ++i) *p++ = d.at(i);
  } else {
    *p++ = '0';
  }
  if (decimals > 0) {
    *p++ = '.';
    for (int j = 0; j < decimals; ++j) {
      int i = d.exponent + j;
      *p++ = i < 0 ? '0' : d.at(i);
    }
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t writeGeneral(char* out, double value, int digits) {
  assert(digits >= 1 && digits <= kSignificantDigits);
  std::uint64_t magnitude;
  bool negative;
  if (asSmallInteger(value, &magnitude, &negative) &&
      magnitude < kPowersOfTen[digits]) {
    return writeSmallInteger(out, magnitude, negative, 0);
  }
  DigitString d;
  makeDigitString(&d, value);
  roundTo(&d, digits);
  char* p = out;
  if (d.negative) *p++ = '-';
  int power = d.exponent - 1;
  if (power < -4 || power >= digits) {
    *p++ = d.at(0);
    *p++ = '.';
    for (int i = 1; i < digits; ++i) *p++ = d.at(i);
    p = dropTrailingFraction(p);
    *p++ = 'e';
    *p++ = power < 0 ? '-' : '+';
    // Three digits always: a double's exponent never reaches 1000.
    int absolute = power < 0 ? -power : power;
    *p++ = static_cast<char>('0' + absolute / 100);
    *p++ = static_cast<char>('0' + absolute / 10 % 10);
    *p++ = static_cast<char>('0' + absolute % 10);
  } else if (d.exponent > 0) {
    for (int i = 0; i < d.exponent; ++i) *p++ = d.at(i);
    *p++ = '.';
    for (int i = d.exponent; i < digits; ++i) *p++ = d.at(i);
    p = dropTrailingFraction(p);
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = d.exponent; i < 0; ++i) *p++ = '0';
    for (int i = 0; i < digits; ++i) *p++ = d.at(i);
    p = dropTrailingFraction(p);
  }
  return static_cast<std::size_t>(p - out);
}

std::size_t writeInt(char* out, std::int64_t value) {
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                      : static_cast<std::uint64_t>(value);
  return writeSmallInteger(out, magnitude, value < 0, 0);
}

}  // namespace

std::string formatGeneral(double value, int digits) {
  std::string text;
  appendGeneral(&text, value, digits);
  return text;
}

std::string formatFixed(double value, int decimals) {
  std::string text;
  appendFixed(&text, value, decimals);
  return text;
}

void appendGeneral(std::string* out, double value, int digits) {
  char text[kMaxTextLength];
  out->append(text, writeGeneral(text, value, digits));
}

void appendFixed(std::string* out, double value, int decimals) {
  char text[kMaxTextLength];
  out->append(text, writeFixed(text, value, decimals));
}

void appendInt(std::string* out, std::int64_t value) {
  char text[24];
  out->append(text, writeInt(text, value));
}

void appendFormatted(std::string* out, std::string_view format,
                     const FormatArg* args,
                     [[maybe_unused]] std::size_t argCount) {
  // Built in a local buffer and appended once: this runs once per trial.
  char buffer[1024];
  char* p = buffer;
  char* const limit = buffer + sizeof buffer;
  auto put = [&](const char* text, std::size_t size) {
    if (static_cast<std::size_t>(limit - p) < size) {
      out->append(buffer, static_cast<std::size_t>(p - buffer));
      p = buffer;
      if (size > sizeof buffer) {
        out->append(text, size);
        return;
      }
    }
    std::memcpy(p, text, size);
    p += size;
  };
  auto pad = [&](std::size_t count) {
    static constexpr char kSpaces[] = "                                ";
    for (; count > 0;) {
      std::size_t chunk = std::min(count, sizeof kSpaces - 1);
      put(kSpaces, chunk);
      count -= chunk;
    }
  };

  std::size_t next = 0;
  const char* rest = format.data();
  const char* const end = rest + format.size();
  while (rest < end) {
    const char* percent = static_cast<const char*>(
        std::memchr(rest, '%', static_cast<std::size_t>(end - rest)));
    if (percent == nullptr) percent = end;
    put(rest, static_cast<std::size_t>(percent - rest));
    if (percent == end) break;

    const char* j = percent + 1;
    bool leftAligned = j < end && *j == '-';
    if (leftAligned) ++j;
    std::size_t width = 0;
    for (; j < end && *j >= '0' && *j <= '9'; ++j) {
      width = width * 10 + static_cast<std::size_t>(*j - '0');
    }
    char kind = j < end ? *j : '\0';
    if (kind != 'g' && kind != 'f' && kind != 'd') {
      // Not a conversion: the '%' is ordinary text.
      put("%", 1);
      rest = percent + 1;
      continue;
    }
    assert(next < argCount);
    const FormatArg& arg = args[next++];
    assert(arg.isInteger == (kind == 'd'));
    char text[kMaxTextLength];
    std::size_t size = kind == 'g'   ? writeGeneral(text, arg.real, kPrecision)
                       : kind == 'f' ? writeFixed(text, arg.real, kPrecision)
                                     : writeInt(text, arg.integer);
    std::size_t padding = width > size ? width - size : 0;
    if (!leftAligned) pad(padding);
    put(text, size);
    if (leftAligned) pad(padding);
    rest = j + 1;
  }
  out->append(buffer, static_cast<std::size_t>(p - buffer));
}

}  // namespace common
