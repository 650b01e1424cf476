// Shows code page 932 text on a terminal that displays UTF-8.
#ifndef COMMON_CP932_DISPLAY_H_
#define COMMON_CP932_DISPLAY_H_

#include <memory>

#include "common/byte_channel.h"

namespace common {

// The first byte of a double-byte character of code page 932.
constexpr bool isCp932LeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Converts code page 932 bytes to UTF-8 on their way to `target`. A
// double-byte character split across two writes is held back and written
// whole with the next write. A byte that is no code page 932 character is
// shown as "?". Control characters (CR, LF, tab) pass unchanged.
class Cp932DisplaySink : public ByteSink {
 public:
  explicit Cp932DisplaySink(std::unique_ptr<ByteSink> target);
  ~Cp932DisplaySink() override;
  bool write(const char* data, std::size_t size) override;
  bool close() override;

 private:
  std::unique_ptr<ByteSink> target_;
  void* converter_;   // iconv_t
  int heldLeadByte_ = -1;
};

// The sink for the descriptor `fd` (not owned): converting to UTF-8 when it
// is a terminal, the exact bytes otherwise.
std::unique_ptr<ByteSink> makeDisplaySink(int fd);

// makeDisplaySink of standard output.
std::unique_ptr<ByteSink> makeStandardOutputSink(int fd = 1);

}  // namespace common

#endif  // COMMON_CP932_DISPLAY_H_
