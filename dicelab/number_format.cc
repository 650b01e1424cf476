#include "dicelab/number_format.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace dicelab {

namespace {

std::string fixed(double value, int decimals) {
  return fmt::format("{:.{}f}", value, decimals);
}

}  // namespace

std::string formatShortest(double value) {
  // fmt's shortest form turns to an exponent elsewhere ("100000" where
  // to_chars writes "1e+05", "0.0001" for "1e-04"); the reports and their
  // readers keep to_chars's, the shorter of the two notations.
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string formatSignificant(double value, int significant) {
  double magnitude = std::fabs(value);
  if (value == 0 || (magnitude >= 1e-6 && magnitude < 1e15)) {
    int exponent =
        value == 0 ? 0 : static_cast<int>(std::floor(std::log10(magnitude)));
    // Rounding may carry into the next power of ten (9.96 -> 10.0); the
    // decimals of the rounded value decide.
    double rounded =
        std::stod(fmt::format("{:.{}e}", value, significant - 1));
    if (rounded != 0) {
      exponent = static_cast<int>(std::floor(std::log10(std::fabs(rounded))));
    }
    return fixed(rounded, std::max(0, significant - 1 - exponent));
  }
  return fmt::format("{:.{}e}", value, significant - 1);
}

EstimateText formatEstimate(double value, double standardError) {
  if (!(standardError > 0)) return {formatShortest(value), formatShortest(0)};
  std::string error = formatSignificant(standardError, 2);
  // The rounded error decides: 0.0996 shows as "0.10", two decimals.
  int exponent =
      static_cast<int>(std::floor(std::log10(std::stod(error))));
  int decimals = 1 - exponent;
  if (decimals < 0) {
    return {fixed(value, 0), error};
  }
  if (decimals > 15) {
    return {formatSignificant(value, 17), error};
  }
  return {fixed(value, decimals), error};
}

std::string formatCompactCount(double count) {
  static const char* const kSuffixes[] = {"k", "M", "G", "T", "P", "E"};
  if (count < 999.5) {
    return count == std::floor(count) ? fixed(count, 0)
                                      : formatSignificant(count, 3);
  }
  int step = -1;
  while (count >= 999.5 && step < 5) {
    count /= 1000;
    ++step;
  }
  return formatSignificant(count, 3) + kSuffixes[step];
}

std::string formatPercentage(double probability) {
  std::string text = fixed(probability * 100, 3);
  if (probability > 0 && text == "0.000") return "< 0.001%";
  if (probability < 1 && text == "100.000") return "> 99.999%";
  return text + "%";
}

namespace {

bool isSet(const char* value) { return value != nullptr && *value != '\0'; }

// A locale's numbers with another grouping: fmt's {:L} reads these two.
class GroupingFacet : public std::numpunct<char> {
 public:
  explicit GroupingFacet(DigitGrouping grouping) : grouping_(std::move(grouping)) {}

 protected:
  char do_thousands_sep() const override { return grouping_.separator; }
  std::string do_grouping() const override { return grouping_.sizes; }

 private:
  DigitGrouping grouping_;
};

std::locale localeOf(const DigitGrouping& grouping) {
  return std::locale(std::locale::classic(), new GroupingFacet(grouping));
}

// Set before any thread by useGrouping; read only afterwards.
std::locale& readingLocale() {
  static std::locale locale = localeOf(DigitGrouping{});
  return locale;
}

}  // namespace

DigitGrouping groupingOf(const std::locale& locale) {
  const auto& numbers = std::use_facet<std::numpunct<char>>(locale);
  DigitGrouping grouping{numbers.thousands_sep(), numbers.grouping()};
  const unsigned char separator = static_cast<unsigned char>(grouping.separator);
  if (separator == '.' || separator < 0x20 || separator > 0x7e) grouping.separator = ' ';
  return grouping;
}

DigitGrouping groupingFromEnvironment(const char* lcAll, const char* lcNumeric,
                                      const char* lang) {
  const char* name = isSet(lcAll) ? lcAll : isSet(lcNumeric) ? lcNumeric : isSet(lang) ? lang : "C";
  const std::string_view view = name;
  // The C locale groups nothing, but it is what a machine without a
  // configured locale gives (a container, a cron job, ssh), and its reader
  // still reads English, whose convention is "," in threes: a text report is
  // for a person wherever it runs. Programs read JSON and CSV.
  if (view == "C" || view == "POSIX" || view.substr(0, 2) == "C.") return DigitGrouping{};
  try {
    return groupingOf(std::locale(std::locale::classic(), name, std::locale::numeric));
  } catch (const std::runtime_error&) {
    // Not generated on this system (ja_JP.UTF-8 often is not): its grouping
    // cannot be read, and dicelab's languages both group with "," in threes.
    return DigitGrouping{};
  }
}

void useGrouping(const DigitGrouping& grouping) { readingLocale() = localeOf(grouping); }

void setUpGrouping() {
  useGrouping(groupingFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"),
                                      std::getenv("LANG")));
}

std::string formatGrouped(std::uint64_t value) {
  return fmt::format(readingLocale(), "{:L}", value);
}

std::string formatGrouped(std::int64_t value) {
  if (value >= 0) return formatGrouped(static_cast<std::uint64_t>(value));
  // The magnitude of the smallest int64 has no int64 of its own. Appended
  // rather than "-" + text, which GCC 12 at -O3 warns about (-Wrestrict)
  // although it is sound.
  std::string text = "-";
  text += formatGrouped(0 - static_cast<std::uint64_t>(value));
  return text;
}

}  // namespace dicelab
