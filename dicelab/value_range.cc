/*
 * Parses a sweep's "A..B" or single-value range. Each end is read as a whole number clamped to
 * std::int64_t, then tested against the limits and finally for order, so each kind of failure gets
 * its own message.
 */
#include "dicelab/value_range.h"

#include "dicelab/translation.h"
#include "dicelab/whole_number_text.h"

namespace dicelab {

namespace {

// Values past the range of std::int64_t count as beyond the limits, not as
// no number.
bool readWhole(std::string_view text, bool negativeAllowed,
               std::int64_t* value) {
  WholeNumberParse parse = WholeNumberParse::kNotANumber;
  if (negativeAllowed) {
    parse = parseSignedWholeNumber(text, value);
    if (parse == WholeNumberParse::kTooLarge) {
      *value = text[0] == '-' ? INT64_MIN : INT64_MAX;
    }
  } else {
    std::uint64_t magnitude = 0;
    parse = parseWholeNumber(text, &magnitude);
    *value = magnitude > INT64_MAX || parse == WholeNumberParse::kTooLarge
                 ? INT64_MAX
                 : static_cast<std::int64_t>(magnitude);
  }
  // A too-large number counts as read, with its end clamped to the int64 limit. It then fails the
  // limit check below with "must lie" instead of the whole-number message.
  return parse == WholeNumberParse::kOk || parse == WholeNumberParse::kTooLarge;
}

}  // namespace

bool parseValueRange(std::string_view text, const std::string& option,
                     std::int32_t low, std::int32_t high,
                     study::ValueRange* range, std::string* error) {
  std::size_t dots = text.find("..");
  std::string_view firstText = text.substr(0, dots);
  // Without "..", both ends read the whole text, so "4" gives 4..4; with more dots, the split is
  // at the first pair.
  std::string_view lastText =
      dots == std::string_view::npos ? text : text.substr(dots + 2);
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (!readWhole(firstText, low < 0, &first) ||
      !readWhole(lastText, low < 0, &last)) {
    *error = trFormat(
        "{} must be a whole number or a range A..B from {} to {}, not '{}'",
        option, low, high, text);
    return false;
  }
  // Each end is tested against both limits before the order, so "0..101" reports the limits and
  // "5..2", which lies within them, reports the order.
  if (first < low || last > high || first > high || last < low) {
    *error = trFormat("{} must lie from {} to {}, not '{}'", option, low, high,
                      text);
    return false;
  }
  if (first > last) {
    *error = trFormat("{} runs from low to high: {}..{}, not '{}'", option,
                      last, first, text);
    return false;
  }
  // Both ends lie in [low, high], so they fit in std::int32_t. The range is written only here,
  // after every check has passed.
  range->first = static_cast<std::int32_t>(first);
  range->last = static_cast<std::int32_t>(last);
  return true;
}

}  // namespace dicelab
