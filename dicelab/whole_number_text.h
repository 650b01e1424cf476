// Whole numbers as people type them on a command line: "1000000",
// "1_000_000", "1e6", "2.5e6", "1E+06".
//
// Grammar: digits, optionally a point and more digits, optionally "e" or "E",
// an optional "+" and exponent digits. A single "_" may stand between two
// digits anywhere. The value must be a whole number: "1.5" is refused,
// "1.50e1" is 15. No sign (of the number or of its exponent), no spaces, no
// hexadecimal. Where negative values mean something, a "-" may stand first.
// Every whole number on dicelab's command line is read by this grammar.
#ifndef DICELAB_WHOLE_NUMBER_TEXT_H_
#define DICELAB_WHOLE_NUMBER_TEXT_H_

#include <cstdint>
#include <string_view>

namespace dicelab {

enum class WholeNumberParse {
  kOk,
  kNotANumber,  // does not follow the grammar
  kNotWhole,    // a number, but with a fraction
  kTooLarge,    // a whole number above 2^64 - 1
};

// On kOk stores the value in `*value`; otherwise leaves it alone.
WholeNumberParse parseWholeNumber(std::string_view text, std::uint64_t* value);

// The grammar with an optional leading "-": "-1", "-1_000", "-2.5e3".
// kTooLarge when the value lies outside the range of std::int64_t.
WholeNumberParse parseSignedWholeNumber(std::string_view text,
                                        std::int64_t* value);

}  // namespace dicelab

#endif  // DICELAB_WHOLE_NUMBER_TEXT_H_
