#include "common/leading_number.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>

namespace common {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }
bool isExponentLetter(char c) {
  return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}

// Beyond this the exponent only says "far too large" or "far too small".
constexpr std::int64_t kExponentLimit = 1000000000000000;
// With at most kKeptDigits + 1 digits, 0.digits x 10^power is an infinity
// from power 400 up and 0 below -1100; the limit keeps the text short.
constexpr std::int64_t kPowerLimit = 100000;

constexpr std::uint64_t kBeyond32Bits = std::uint64_t{1} << 32;

// strtod reads the decimal point of the current locale; the numbers of this
// system always use ".", whatever locale the process runs in.
locale_t cLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

bool LeadingNumber::take(char c) {
  bool integerGoesOn = takeIntegerByte(c);
  switch (part_) {
    case Part::kStart:
      part_ = Part::kMantissa;
      if (isSign(c)) {
        negative_ = c == '-';
        break;
      }
      [[fallthrough]];
    case Part::kMantissa:
      if (isDigit(c)) {
        takeMantissaDigit(c);
      } else if (c == '.' && !point_) {
        point_ = true;
      } else if (isExponentLetter(c) && anyDigit_) {
        part_ = Part::kExponentLetter;
      } else {
        part_ = Part::kEnded;
      }
      break;
    case Part::kExponentLetter:
      if (isSign(c)) {
        exponentNegative_ = c == '-';
        part_ = Part::kExponentSign;
        break;
      }
      [[fallthrough]];
    case Part::kExponentSign:
    case Part::kExponent:
      if (!isDigit(c)) {
        part_ = Part::kEnded;
        break;
      }
      part_ = Part::kExponent;
      exponentDigit_ = true;
      if (exponent_ < kExponentLimit) exponent_ = exponent_ * 10 + (c - '0');
      break;
    case Part::kEnded:
      break;
  }
  return integerGoesOn || part_ != Part::kEnded;
}

void LeadingNumber::takeMantissaDigit(char c) {
  anyDigit_ = true;
  if (keptDigits_ == 0 && c == '0') {
    // A zero before the first significant digit only moves the point.
    if (point_) --pointPosition_;
    return;
  }
  if (!point_) ++pointPosition_;
  if (keptDigits_ < kKeptDigits) {
    digits_[keptDigits_++] = c;
  } else if (c != '0') {
    droppedNonZero_ = true;
  }
}

bool LeadingNumber::takeIntegerByte(char c) {
  if (integerEnded_) return false;
  bool first = !integerStarted_;
  integerStarted_ = true;
  // The sign itself is taken by the mantissa, which reads it the same way.
  if (first && isSign(c)) return true;
  if (!isDigit(c)) {
    integerEnded_ = true;
    return false;
  }
  auto digit = static_cast<std::uint32_t>(c - '0');
  // Unsigned arithmetic wraps like the 32-bit two's complement it stands for.
  wrapped_ = wrapped_ * 10u + digit;
  magnitude_ = std::min(magnitude_ * 10 + digit, kBeyond32Bits);
  return true;
}

double LeadingNumber::value() const {
  if (!anyDigit_) return 0.0;
  if (keptDigits_ == 0) return negative_ ? -0.0 : 0.0;
  std::int64_t power = pointPosition_;
  if (exponentDigit_) power += exponentNegative_ ? -exponent_ : exponent_;
  power = std::clamp(power, -kPowerLimit, kPowerLimit);
  // "-0." digits, a last digit standing for every dropped one, "e" power.
  char text[kKeptDigits + 32];
  char* end = text;
  if (negative_) *end++ = '-';
  *end++ = '0';
  *end++ = '.';
  end = std::copy(digits_, digits_ + keptDigits_, end);
  if (droppedNonZero_) *end++ = '1';
  std::snprintf(end, text + sizeof text - end, "e%lld",
                static_cast<long long>(power));
  return strtod_l(text, nullptr, cLocale());
}

std::int32_t LeadingNumber::wrappedInt() const {
  std::uint32_t value = negative_ ? 0u - wrapped_ : wrapped_;
  return static_cast<std::int32_t>(value);
}

bool LeadingNumber::intFits() const {
  return magnitude_ <= (negative_ ? 2147483648u : 2147483647u);
}

}  // namespace common
