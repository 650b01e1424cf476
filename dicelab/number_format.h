// Numbers in dicelab's reports: a point before the decimals in every locale;
// whole numbers in text for a person grouped as the user's locale groups
// them (formatGrouped), in machine formats never. A rounded form is the decimal nearest the double's
// exact value (fmt without its locale flag); a fixed number of decimals is
// fmt::format("{:.2f}", value) where a report needs one.
#ifndef DICELAB_NUMBER_FORMAT_H_
#define DICELAB_NUMBER_FORMAT_H_

#include <concepts>
#include <cstdint>
#include <locale>
#include <string>

namespace dicelab {

// The shortest text that reads back as the same double: "0.1", "1e-05",
// "17.834215". Not-a-number and infinities are not expected here.
std::string formatShortest(double value);

// `significant` significant digits, in fixed notation when the value lies
// between 1e-6 and 1e15, else in scientific notation: "0.000014", "1.4e-07".
std::string formatSignificant(double value, int significant);

// An estimate with its standard error, both to the decimal of the error's
// second significant digit: (17.83421, 0.00893) -> "17.8342", "0.0089".
// An error of 0 shows the value as formatShortest does.
struct EstimateText {
  std::string value;
  std::string error;
};
EstimateText formatEstimate(double value, double standardError);

// A probability as a percentage with three decimals, for a person: "12.346%",
// "0.100%", "100.000%". A value that would round to a false 0 or 100 says
// where it lies instead: "< 0.001%", "> 99.999%".
std::string formatPercentage(double probability);

// How whole numbers are grouped for a person: the separator and the sizes of
// the groups from the right, as std::numpunct::grouping() gives them ("\3":
// threes; "\3\2": a three, then twos; "": no grouping).
struct DigitGrouping {
  char separator = ',';
  std::string sizes = "\3";
  bool operator==(const DigitGrouping&) const = default;
};

// The grouping of `locale`'s numbers as dicelab can show it beside its own
// decimals, which keep a point in every locale: a separator that is that
// point (de_DE: "10.000.000" would read as ten thousand with decimals), or
// one that does not fit in one printable ASCII byte (a library that cuts a
// multibyte separator to its first byte), becomes a space, the separator
// that reads the same in every language.
DigitGrouping groupingOf(const std::locale& locale);

// The grouping of the locale the environment names for numbers: the first
// non-empty of LC_ALL, LC_NUMERIC and LANG (each argument that variable's
// value, null when unset). The C and POSIX locales (also "C.<codeset>", and
// no variable set), and a locale this system lacks, group with "," in threes.
DigitGrouping groupingFromEnvironment(const char* lcAll, const char* lcNumeric,
                                      const char* lang);

// formatGrouped() groups as `grouping` says from now on; until the first
// call, with "," in threes. Call before any thread.
void useGrouping(const DigitGrouping& grouping);

// useGrouping() of groupingFromEnvironment() for this process's environment.
void setUpGrouping();

// A whole number for a person's reading, its digits grouped as the last
// useGrouping() says: "950", "10,000,000". Text reports only: JSON, CSV,
// the state format, setting names, seeds and numbers to be typed back
// (options, commands to repeat a run) never take this form.
std::string formatGrouped(std::uint64_t value);
std::string formatGrouped(std::int64_t value);
// Any other whole type, by its sign.
template <std::integral Whole>
  requires(!std::same_as<Whole, std::uint64_t> && !std::same_as<Whole, std::int64_t>)
std::string formatGrouped(Whole value) {
  if constexpr (std::is_signed_v<Whole>) {
    return formatGrouped(static_cast<std::int64_t>(value));
  } else {
    return formatGrouped(static_cast<std::uint64_t>(value));
  }
}

// Counts and rates for a person in little room: "950", "0.500", "12.3k",
// "4.50M", "1.00G".
std::string formatCompactCount(double count);

}  // namespace dicelab

#endif  // DICELAB_NUMBER_FORMAT_H_
