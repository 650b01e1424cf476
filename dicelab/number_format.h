// Numbers in dicelab's reports, the same in every locale: a point before the
// decimals, no grouping. A rounded form is the decimal nearest the double's
// exact value (fmt without its locale flag); a fixed number of decimals is
// fmt::format("{:.2f}", value) where a report needs one.
#ifndef DICELAB_NUMBER_FORMAT_H_
#define DICELAB_NUMBER_FORMAT_H_

#include <concepts>
#include <cstdint>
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

// A whole number for a person's reading, its digits in groups of three:
// "950", "10,000,000". English and Japanese, dicelab's languages, both group
// so; JSON and CSV never take this form.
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
