#include "dicelab/whole_number_text.h"

#include <cstddef>
#include <string>

namespace dicelab {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Appends the digits of a run like "1_000" to `digits`; returns the length
// of the run read from `text` at `*at`, 0 when it does not start with a digit
// or an underscore is not between two digits.
std::size_t readDigitRun(std::string_view text, std::size_t* at,
                         std::string* digits) {
  std::size_t start = *at;
  std::size_t i = start;
  while (i < text.size()) {
    if (isDigit(text[i])) {
      digits->push_back(text[i]);
      ++i;
    } else if (text[i] == '_' && i > start && i + 1 < text.size() &&
               isDigit(text[i + 1])) {
      ++i;
    } else {
      break;
    }
  }
  *at = i;
  return i - start;
}

}  // namespace

WholeNumberParse parseWholeNumber(std::string_view text, std::uint64_t* value) {
  std::string digits;
  std::size_t at = 0;
  if (readDigitRun(text, &at, &digits) == 0) {
    return WholeNumberParse::kNotANumber;
  }
  std::int64_t scale = 0;  // the value is digits x 10^scale
  if (at < text.size() && text[at] == '.') {
    ++at;
    std::size_t before = digits.size();
    if (readDigitRun(text, &at, &digits) == 0) {
      return WholeNumberParse::kNotANumber;
    }
    scale -= static_cast<std::int64_t>(digits.size() - before);
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    ++at;
    if (at < text.size() && text[at] == '+') ++at;
    std::string exponent;
    if (readDigitRun(text, &at, &exponent) == 0) {
      return WholeNumberParse::kNotANumber;
    }
    std::size_t first = exponent.find_first_not_of('0');
    // Anything past 2^64 has at most 20 digits; a longer exponent is only
    // harmless on a zero, which stays zero.
    if (first != std::string::npos && exponent.size() - first > 4) {
      bool zero = digits.find_first_not_of('0') == std::string::npos;
      if (zero) {
        *value = 0;
        return WholeNumberParse::kOk;
      }
      return WholeNumberParse::kTooLarge;
    }
    if (first != std::string::npos) scale += std::stoll(exponent.substr(first));
  }
  if (at != text.size()) return WholeNumberParse::kNotANumber;

  std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) {
    *value = 0;
    return WholeNumberParse::kOk;
  }
  digits.erase(0, first);
  while (scale < 0) {
    if (digits.back() != '0') return WholeNumberParse::kNotWhole;
    digits.pop_back();
    ++scale;
  }
  if (static_cast<std::int64_t>(digits.size()) + scale > 20) {
    return WholeNumberParse::kTooLarge;
  }
  digits.append(static_cast<std::size_t>(scale), '0');
  std::uint64_t result = 0;
  for (char c : digits) {
    std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (result > (UINT64_MAX - digit) / 10) return WholeNumberParse::kTooLarge;
    result = result * 10 + digit;
  }
  *value = result;
  return WholeNumberParse::kOk;
}

WholeNumberParse parseSignedWholeNumber(std::string_view text,
                                        std::int64_t* value) {
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.remove_prefix(1);
  std::uint64_t magnitude = 0;
  WholeNumberParse parse = parseWholeNumber(text, &magnitude);
  if (parse != WholeNumberParse::kOk) return parse;
  constexpr std::uint64_t kLargest = INT64_MAX;
  if (magnitude > kLargest + (negative ? 1 : 0)) {
    return WholeNumberParse::kTooLarge;
  }
  // Two's complement of the magnitude, so that 2^63 gives INT64_MIN.
  *value = negative ? static_cast<std::int64_t>(0 - magnitude)
                    : static_cast<std::int64_t>(magnitude);
  return WholeNumberParse::kOk;
}

}  // namespace dicelab
