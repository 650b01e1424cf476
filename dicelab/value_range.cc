#include "dicelab/value_range.h"

#include <charconv>

namespace dicelab {

namespace {

bool readWhole(std::string_view text, std::int64_t* value) {
  if (text.empty() || text.size() > 12) return false;
  const char* end = text.data() + text.size();
  auto [stop, failure] = std::from_chars(text.data(), end, *value);
  return failure == std::errc() && stop == end;
}

}  // namespace

bool parseValueRange(std::string_view text, const std::string& option,
                     std::int32_t low, std::int32_t high,
                     study::ValueRange* range, std::string* error) {
  std::size_t dots = text.find("..");
  std::string_view firstText = text.substr(0, dots);
  std::string_view lastText =
      dots == std::string_view::npos ? text : text.substr(dots + 2);
  std::int64_t first = 0;
  std::int64_t last = 0;
  if (!readWhole(firstText, &first) || !readWhole(lastText, &last)) {
    *error = option + " must be a whole number or a range A..B, not '" +
             std::string(text) + "'";
    return false;
  }
  if (first < low || last > high || first > high || last < low) {
    *error = option + " must lie from " + std::to_string(low) + " to " +
             std::to_string(high) + ", not '" + std::string(text) + "'";
    return false;
  }
  if (first > last) {
    *error = option + " runs from low to high: " + std::to_string(last) +
             ".." + std::to_string(first) + ", not '" + std::string(text) + "'";
    return false;
  }
  range->first = static_cast<std::int32_t>(first);
  range->last = static_cast<std::int32_t>(last);
  return true;
}

}  // namespace dicelab
