#include "dicelab/number_format.h"

#include <charconv>
#include <algorithm>
#include <cmath>

namespace dicelab {

namespace {

std::string toChars(double value, std::chars_format format, int precision) {
  char buffer[400];
  auto result = precision < 0
                    ? std::to_chars(buffer, buffer + sizeof buffer, value, format)
                    : std::to_chars(buffer, buffer + sizeof buffer, value,
                                    format, precision);
  return std::string(buffer, result.ptr);
}

}  // namespace

std::string formatShortest(double value) {
  return toChars(value, std::chars_format::general, -1);
}

std::string formatFixed(double value, int decimals) {
  return toChars(value, std::chars_format::fixed, decimals);
}

std::string formatSignificant(double value, int significant) {
  double magnitude = std::fabs(value);
  if (value == 0 || (magnitude >= 1e-6 && magnitude < 1e15)) {
    int exponent =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
    // Rounding may carry into the next power of ten (9.96 -> 10.0); the
    // decimals of the rounded value decide.
    double rounded = std::stod(toChars(value, std::chars_format::scientific,
                                       significant - 1));
    if (rounded != 0) {
      exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    }
    return formatFixed(rounded, std::max(0, significant - 1 - exponent));
  }
  return toChars(value, std::chars_format::scientific, significant - 1);
}

EstimateText formatEstimate(double value, double standardError) {
  if (!(standardError > 0)) return {formatShortest(value), formatShortest(0)};
  std::string error = formatSignificant(standardError, 2);
  // The rounded error decides: 0.0996 shows as "0.10", two decimals.
  int exponent =
      static_cast<int>(std::floor(std::log10(std::stod(error))));
  int decimals = 1 - exponent;
  if (decimals < 0) {
    return {formatFixed(value, 0), error};
  }
  if (decimals > 15) {
    return {formatSignificant(value, 17), error};
  }
  return {formatFixed(value, decimals), error};
}

std::string formatCompactCount(double count) {
  static const char* const kSuffixes[] = {"k", "M", "G", "T", "P", "E"};
  if (count < 999.5) {
    return count == std::floor(count) ? formatFixed(count, 0)
                                      : formatSignificant(count, 3);
  }
  int step = -1;
  while (count >= 999.5 && step < 5) {
    count /= 1000;
    ++step;
  }
  return formatSignificant(count, 3) + kSuffixes[step];
}

}  // namespace dicelab
