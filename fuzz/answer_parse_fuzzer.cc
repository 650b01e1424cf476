// parseLeadingDouble, parseLeadingInt and truncateToInt on any bytes, as a
// user might type them.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/number_parse.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The leading number of `text` read the plain way: its whole text, found by
// the grammar of number_parse.h, given to strtod. The parser keeps only a
// digest of long numbers and must still agree with this, bit for bit.
double wholeTextValue(std::string_view text) {
  text = text.substr(0, text.find('\0'));
  std::size_t i = 0;
  while (i < text.size() && isWhitespaceByte(text[i])) ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number += text[i++];
  }
  bool point = false;
  bool anyDigit = false;
  for (; i < text.size(); ++i) {
    if (isDigit(text[i])) {
      anyDigit = true;
    } else if (text[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
    number += text[i];
  }
  if (!anyDigit) return 0.0;
  std::string_view letters = "eEdD";
  if (i < text.size() && letters.find(text[i]) != std::string_view::npos) {
    std::string exponent = "e";
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      exponent += text[j++];
    }
    for (; j < text.size() && isDigit(text[j]); ++j) exponent += text[j];
    if (isDigit(exponent.back())) number += exponent;
  }
  // The fuzz build runs in the C locale.
  return std::strtod(number.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = parseLeadingDouble(text);
  // The rule has no word for not-a-number, so none can come out.
  FUZZ_CHECK(!std::isnan(value));
  FUZZ_CHECK(std::bit_cast<std::uint64_t>(wholeTextValue(text)) ==
             std::bit_cast<std::uint64_t>(value));
  std::int32_t whole = parseLeadingInt(text);

  // Whitespace ends every number, so a blank more changes nothing.
  std::string blank(text);
  blank.push_back(' ');
  FUZZ_CHECK(std::bit_cast<std::uint64_t>(parseLeadingDouble(blank)) ==
             std::bit_cast<std::uint64_t>(value));
  FUZZ_CHECK(parseLeadingInt(blank) == whole);

  std::int32_t truncated = truncateToInt(value);
  if (value > -2147483649.0 && value < 2147483648.0) {
    FUZZ_CHECK(truncated == static_cast<std::int32_t>(value));
  }
  return 0;
}
