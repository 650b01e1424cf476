// A text-mode read stream: standard input or an input file.
//
// The pair CR LF reads as one LF, a lone CR reads as itself, and a byte 0x1A
// ends the input: nothing after it is ever read. Reads are buffered in large
// chunks, so reading costs time in proportion to the input and the memory
// held does not depend on its size.
//
// The three state flags (end of file, failure, broken) only accumulate; the
// readers of text_input.h set them by the system's rules. A source that
// reports an error sets failure and broken, and ends the input.
#ifndef COMMON_INPUT_STREAM_H_
#define COMMON_INPUT_STREAM_H_

#include <cstddef>
#include <memory>
#include <vector>

#include "common/byte_channel.h"

namespace common {

class InputStream {
 public:
  static constexpr int kEnd = -1;

  // A null source makes a stream with no file attached: isOpen() is false and
  // the failure flag is set.
  explicit InputStream(std::unique_ptr<ByteSource> source);
  InputStream(InputStream&&) = default;
  InputStream& operator=(InputStream&&) = default;

  bool isOpen() const { return source_ != nullptr; }

  // The next character (0 to 255) without taking it, or kEnd.
  int peek() {
    if (pushedBack_ >= 0) return pushedBack_;
    if (position_ + 1 < length_ && buffer_[position_] != '\r' &&
        buffer_[position_] != '\x1A') {
      return static_cast<unsigned char>(buffer_[position_]);
    }
    return peekSlow();
  }
  // Takes the next character; returns it, or kEnd.
  int get() {
    int c = peek();
    if (c == kEnd) return kEnd;
    if (pushedBack_ >= 0) {
      pushedBack_ = -1;
    } else {
      position_ += takenWidth_;
      takenWidth_ = 1;
    }
    return c;
  }
  // Puts back the one character just taken; only one can be put back.
  void unget(int c) { pushedBack_ = c; }

  void setEof() { eof_ = true; }
  void setFail() { fail_ = true; }
  void clearEof() { eof_ = false; }
  bool eof() const { return eof_; }
  bool fail() const { return fail_; }
  bool bad() const { return bad_; }
  bool anyFlag() const { return eof_ || fail_ || bad_; }

 private:
  int peekSlow();
  bool refill();

  std::unique_ptr<ByteSource> source_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t length_ = 0;
  std::size_t takenWidth_ = 1;  // 2 when the peeked LF stands for CR LF
  int pushedBack_ = -1;
  bool sourceEnded_ = false;
  bool eof_ = false;
  bool fail_ = false;
  bool bad_ = false;
};

}  // namespace common

#endif  // COMMON_INPUT_STREAM_H_
