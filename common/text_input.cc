#include "common/text_input.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "common/cp932_display.h"
#include "common/number_parse.h"

namespace common {

namespace {

// The common start of every read: a stream with a flag set fails at once,
// and input that ends in the whitespace before the item sets end-of-file and
// failure. Returns true when an item's first character is next.
bool startRead(InputStream& in) {
  if (in.anyFlag()) {
    in.setFail();
    return false;
  }
  int c;
  while ((c = in.peek()) != InputStream::kEnd && isWhitespaceByte(c)) in.get();
  if (c == InputStream::kEnd) {
    in.setEof();
    in.setFail();
    return false;
  }
  return true;
}

// The number text as it is taken. Kept on the stack: a data file holds
// millions of short numbers. An unusually long one goes to its leading
// number, which keeps what decides its value.
class NumberText {
 public:
  void push(char c) {
    if (size_ < kInline) {
      inline_[size_] = c;
    } else {
      if (size_ == kInline) {
        long_.emplace();
        for (char taken : inline_) long_->take(taken);
      }
      long_->take(c);
    }
    ++size_;
  }
  // Only an exponent letter or the sign after it is ever put back: with no
  // exponent digit after them they change no value, so the leading number
  // need not forget them.
  void pop() { --size_; }
  bool empty() const { return size_ == 0; }
  double value() const;

 private:
  static constexpr std::size_t kInline = 64;
  char inline_[kInline];
  std::size_t size_ = 0;
  std::optional<LeadingNumber> long_;
};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Every power of ten up to 10^22 is a double, exactly.
constexpr double kPowersOfTen[] = {
    1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kMaxExactPower = 22;
constexpr std::uint64_t kMaxExactMantissa = std::uint64_t{1} << 53;

// The common short number, [+-]digits[.digits][e[+-]digits], whose digits
// form an integer that is a double and whose scale is an exact power of ten:
// one multiplication or division of two exact doubles is correctly rounded.
// Returns false for anything else, to be read by the general rule.
bool readShortDecimal(std::string_view text, double* value) {
  std::size_t i = 0;
  std::size_t size = text.size();
  bool negative = false;
  if (i < size && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  std::uint64_t mantissa = 0;
  int significant = 0;
  int scale = 0;
  bool point = false;
  bool anyDigit = false;
  for (; i < size; ++i) {
    char c = text[i];
    if (isDigit(c)) {
      anyDigit = true;
      if (point) --scale;
      if (mantissa == 0 && c == '0') continue;
      if (++significant > 17) return false;
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (!anyDigit || mantissa > kMaxExactMantissa) return false;
  if (i < size) {
    if (text[i] != 'e' && text[i] != 'E') return false;
    ++i;
    bool negativeExponent = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
      negativeExponent = text[i] == '-';
      ++i;
    }
    if (i == size) return false;
    int exponent = 0;
    for (; i < size; ++i) {
      if (!isDigit(text[i]) || exponent > 1000) return false;
      exponent = exponent * 10 + (text[i] - '0');
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (scale < -kMaxExactPower || scale > kMaxExactPower) return false;
  double result = static_cast<double>(mantissa);
  result =
      scale < 0 ? result / kPowersOfTen[-scale] : result * kPowersOfTen[scale];
  *value = negative ? -result : result;
  return true;
}

double NumberText::value() const {
  if (size_ > kInline) return long_->value();
  std::string_view text(inline_, size_);
  double value;
  if (readShortDecimal(text, &value)) return value;
  return parseLeadingDouble(text);
}

}  // namespace

void Token::append(char c) {
  if (numberGoesOn_) numberGoesOn_ = number_.take(c);
  if (cut_) return;
  if (shown_.size() == kShownBytes) {
    shown_.resize(characterEnd_);
    cut_ = true;
    return;
  }
  shown_.push_back(c);
  // A lead byte and the byte after it are one character.
  inCharacter_ = !inCharacter_ && isCp932LeadByte(static_cast<unsigned char>(c));
  if (!inCharacter_) characterEnd_ = shown_.size();
}

bool readToken(InputStream& in, Token* token) {
  if (!startRead(in)) return false;
  Token read;
  int c;
  while ((c = in.peek()) != InputStream::kEnd && !isWhitespaceByte(c)) {
    read.append(static_cast<char>(c));
    in.get();
  }
  if (c == InputStream::kEnd) in.setEof();
  *token = std::move(read);
  return true;
}

bool readDouble(InputStream& in, double* target) {
  if (!startRead(in)) return false;
  NumberText text;
  bool point = false;
  bool exponentLetter = false;
  bool exponentDigit = false;
  bool mantissaDigit = false;
  int last = 0;
  for (;;) {
    int c = in.peek();
    if (c == InputStream::kEnd) {
      in.setEof();
      break;
    }
    if (isDigit(c)) {
      (exponentLetter ? exponentDigit : mantissaDigit) = true;
    } else if (c == '+' || c == '-') {
      // A sign in front, or any sign after the exponent letter as long as
      // no exponent digit has come: the reader of the result files takes
      // "1e+-3" whole and makes 1 of it.
      bool inExponent = exponentLetter && !exponentDigit;
      if (!text.empty() && !inExponent) break;
    } else if (c == '.') {
      if (point || exponentLetter) break;
      point = true;
    } else if (c == 'e' || c == 'E') {
      if (exponentLetter) break;
      exponentLetter = true;
    } else {
      break;
    }
    text.push(static_cast<char>(c));
    last = in.get();
  }
  if (exponentLetter && !exponentDigit) {
    // Only the last character taken can go back; the letter itself stays
    // taken when a sign followed it.
    in.unget(last);
    text.pop();
    in.clearEof();
  }
  if (!mantissaDigit) {
    in.setFail();
    if (!text.empty()) *target = 0.0;
    return false;
  }
  *target = text.value();
  return true;
}

}  // namespace common
