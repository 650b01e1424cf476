// formatGeneral and formatFixed on every 64-bit pattern: the texts stay
// within their bounds, and every text reads back as the number it shows.
//
// Input: 8 bytes of the double, then optionally one byte choosing other
// digit and decimal counts than the 6 of every use.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common/byte_channel.h"
#include "common/input_stream.h"
#include "common/number_text.h"
#include "common/text_input.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;

namespace {

bool sameDouble(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What readDouble makes of `text`; the whole text must be taken.
double readBack(const std::string& text) {
  InputStream in(std::make_unique<StringSource>(text));
  double value = 0.0;
  FUZZ_CHECK(readDouble(in, &value));
  FUZZ_CHECK(in.peek() == InputStream::kEnd);
  return value;
}

void checkGeneral(double value, int digits) {
  std::string text = formatGeneral(value, digits);
  // Sign, digits, point, and e+308 at the most.
  FUZZ_CHECK(text.size() <= static_cast<std::size_t>(digits) + 7);
  if (digits == 6) FUZZ_CHECK(text.size() <= 13);
  if (!std::isfinite(value)) return;
  FUZZ_CHECK(sameDouble(readBack(text), std::strtod(text.c_str(), nullptr)));
}

void checkFixed(double value, int decimals) {
  std::string text = formatFixed(value, decimals);
  if (!std::isfinite(value)) {
    // 1.#INF00 and its kind read as 1 with their sign, up to the "#".
    InputStream in(std::make_unique<StringSource>(text));
    double read = 0.0;
    FUZZ_CHECK(readDouble(in, &read));
    FUZZ_CHECK(read == (std::signbit(value) ? -1.0 : 1.0));
    return;
  }
  // Sign, the 309 digits of the largest double, point and decimals.
  FUZZ_CHECK(text.size() <= 311 + static_cast<std::size_t>(decimals));
  // The room of stream insertion suffices below 10^16 and above -10^15.
  if (decimals == 6 && value > -1e15 && value < 1e16) {
    FUZZ_CHECK(text.size() <= 23);
  }
  FUZZ_CHECK(text.find('e') == std::string::npos);
  std::size_t point = text.find('.');
  if (decimals == 0) {
    FUZZ_CHECK(point == std::string::npos);
  } else {
    FUZZ_CHECK(point != std::string::npos &&
               text.size() - point - 1 == static_cast<std::size_t>(decimals));
  }
  FUZZ_CHECK(sameDouble(readBack(text), std::strtod(text.c_str(), nullptr)));
  // Half a unit of the last decimal at most, relative to 17 digits.
  double shown = std::strtod(text.c_str(), nullptr);
  FUZZ_CHECK(std::fabs(shown - value) <=
             0.5 * std::pow(10.0, -decimals) + std::fabs(value) * 4e-16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 8) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  checkGeneral(value, 6);
  checkFixed(value, 6);
  if (size > 8) {
    checkGeneral(value, 1 + data[8] % 17);
    checkFixed(value, data[8] % 18);
  }
  return 0;
}
