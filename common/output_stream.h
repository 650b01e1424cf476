// A text write stream: standard output or a result file.
//
// Text mode: every "\n" inserted reaches the sink as CR LF; no other byte is
// changed. Inserted text collects in the stream and is delivered to the sink
// at endLine(), at flush(), when 512 bytes have collected, and at close().
//
// The three state flags (end of file, failure, broken) only accumulate. Once
// any is set, every later write does nothing but set the failure flag. A sink
// that refuses bytes sets failure and broken.
#ifndef COMMON_OUTPUT_STREAM_H_
#define COMMON_OUTPUT_STREAM_H_

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/byte_channel.h"

namespace common {

class OutputStream {
 public:
  static constexpr std::size_t kDeliveryThreshold = 512;

  // A null sink makes a stream that failed to open: its failure flag is set
  // from the start and everything written to it is dropped.
  explicit OutputStream(std::unique_ptr<ByteSink> sink);
  OutputStream(OutputStream&&) = default;
  OutputStream& operator=(OutputStream&&) = default;
  ~OutputStream();

  bool isOpen() const { return sink_ != nullptr; }

  // Stream insertion. Doubles follow the stream's notation with 6 digits
  // (formatGeneral or formatFixed), integers are plain decimal.
  OutputStream& operator<<(std::string_view text);
  OutputStream& operator<<(const char* text) {
    return *this << std::string_view(text);
  }
  OutputStream& operator<<(char byte) {
    return *this << std::string_view(&byte, 1);
  }
  OutputStream& operator<<(std::int32_t value);
  OutputStream& operator<<(double value);

  // Writes "\n", then delivers everything collected.
  OutputStream& endLine();
  // Delivers everything collected; a refused delivery sets the failure flag.
  void flush();
  // Appends `text` and delivers at once: the formatted print of the system.
  void writeAndDeliver(std::string_view text);

  // Doubles are written in fixed notation from now on, for the stream's life.
  void setFixedNotation() { fixedNotation_ = true; }
  bool fixedNotation() const { return fixedNotation_; }

  // Delivers what is left and closes the sink. Safe to call more than once.
  void close();

  bool eof() const { return eof_; }
  bool fail() const { return fail_; }
  bool bad() const { return bad_; }
  bool good() const { return !eof_ && !fail_ && !bad_; }

 private:
  void deliver();

  std::unique_ptr<ByteSink> sink_;
  std::string pending_;
  std::string scratch_;  // the text of one number, kept to spare allocations
  bool fixedNotation_ = false;
  bool eof_ = false;
  bool fail_ = false;
  bool bad_ = false;
};

}  // namespace common

#endif  // COMMON_OUTPUT_STREAM_H_
