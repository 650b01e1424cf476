// A range of whole numbers as a sweep takes it on the command line: "1..10",
// "-1..3", or a single value "4" for a range of one.
#ifndef DICELAB_VALUE_RANGE_H_
#define DICELAB_VALUE_RANGE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "study/value_range.h"

namespace dicelab {

// Reads "A..B" or "A": A and B whole numbers as parseWholeNumber reads them
// ("1_000", "1e3"), with a leading '-' where `low` is negative, both within
// [low, high], A <= B. On failure puts a one-line message naming `option`
// and the limits in `*error`.
bool parseValueRange(std::string_view text, const std::string& option,
                     std::int32_t low, std::int32_t high,
                     study::ValueRange* range, std::string* error);

}  // namespace dicelab

#endif  // DICELAB_VALUE_RANGE_H_
