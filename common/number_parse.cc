#include "common/number_parse.h"

#include <cmath>
#include <cstddef>

#include "common/leading_number.h"

namespace common {

namespace {

// The leading number of `text`: whitespace skipped, a zero byte ends it.
LeadingNumber leadingNumberOf(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isWhitespaceByte(text[i])) ++i;
  LeadingNumber number;
  for (; i < text.size() && text[i] != '\0'; ++i) {
    if (!number.take(text[i])) break;
  }
  return number;
}

}  // namespace

double parseLeadingDouble(std::string_view text) {
  return leadingNumberOf(text).value();
}

std::int32_t parseLeadingInt(std::string_view text) {
  return leadingNumberOf(text).wrappedInt();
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
