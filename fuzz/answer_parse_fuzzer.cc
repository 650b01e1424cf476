// parseLeadingDouble, parseLeadingInt and truncateToInt on any bytes, as a
// user might type them.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/number_parse.h"
#include "fuzz/fuzz_check.h"

// The targets are test code: every library name they use is spelled plainly.
using namespace common;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  double value = parseLeadingDouble(text);
  // The rule has no word for not-a-number, so none can come out.
  FUZZ_CHECK(!std::isnan(value));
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
