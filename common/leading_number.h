// The leading number of a text, taken one byte at a time in memory that does
// not grow with the text.
#ifndef COMMON_LEADING_NUMBER_H_
#define COMMON_LEADING_NUMBER_H_

#include <cstddef>
#include <cstdint>

namespace common {

// Follows the two rules of number_parse.h over a text given byte by byte,
// from its first byte (whitespace before it is the caller's). Of a number of
// any length it keeps only what decides the values: the sign, the first
// kKeptDigits significant digits and whether any later digit is not zero,
// where the point stands among the digits, the exponent, and the leading
// integer modulo 2^32 and whether it fits 32 bits.
class LeadingNumber {
 public:
  // More significant digits than any double needs to be rounded correctly
  // (767 at most, for the halfway points between subnormals).
  static constexpr std::size_t kKeptDigits = 800;

  // Takes the next byte of the text. Returns false once neither rule can
  // take any more: this byte and every later one change nothing.
  bool take(char c);

  // The leading-number rule (parseLeadingDouble) of the text taken.
  double value() const;
  // The leading-integer rule (parseLeadingInt) of the text taken: the digits
  // wrap around in 32-bit two's complement.
  std::int32_t wrappedInt() const;
  // Whether the leading integer, with its sign, lies within the 32-bit
  // signed range, so that wrappedInt() is its value.
  bool intFits() const;

 private:
  enum class Part { kStart, kMantissa, kExponentLetter, kExponentSign,
                    kExponent, kEnded };
  void takeMantissaDigit(char c);
  bool takeIntegerByte(char c);

  Part part_ = Part::kStart;
  bool negative_ = false;
  bool point_ = false;
  bool anyDigit_ = false;
  char digits_[kKeptDigits];
  std::size_t keptDigits_ = 0;
  bool droppedNonZero_ = false;
  // Significant digits before the point, less zeros between the point and
  // the first significant digit: the power of ten of "0.digits".
  std::int64_t pointPosition_ = 0;
  bool exponentNegative_ = false;
  bool exponentDigit_ = false;
  std::int64_t exponent_ = 0;  // saturates far beyond any double's range

  bool integerStarted_ = false;
  bool integerEnded_ = false;
  std::uint32_t wrapped_ = 0;
  std::uint64_t magnitude_ = 0;  // saturates at 2^32
};

}  // namespace common

#endif  // COMMON_LEADING_NUMBER_H_
