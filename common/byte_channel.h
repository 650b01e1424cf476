// Where the bytes of a text stream finally go, and where they come from.
// Abstract so that both programs can be driven from memory in tests; the real
// ones are file descriptors (fd_channel.h).
#ifndef COMMON_BYTE_CHANNEL_H_
#define COMMON_BYTE_CHANNEL_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace common {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Hands over all `size` bytes. Returns false when the device refused them.
  virtual bool write(const char* data, std::size_t size) = 0;
  // Ends the hand-over. Returns false when the device reports a failure.
  virtual bool close() { return true; }
};

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer`. Returns the number of bytes
  // read, 0 at the end of the input, or -1 when the device fails.
  virtual long read(char* buffer, std::size_t capacity) = 0;
};

// Collects everything written into a string the caller owns.
// `*target` must outlive the sink.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string* target) : target_(target) {}
  bool write(const char* data, std::size_t size) override {
    target_->append(data, size);
    return true;
  }

 private:
  std::string* target_;
};

// Serves a fixed string, at most `chunk` bytes per read so that tests can
// exercise reads that split a line end or a token.
class StringSource : public ByteSource {
 public:
  explicit StringSource(std::string bytes, std::size_t chunk = 1 << 16)
      : bytes_(std::move(bytes)), chunk_(chunk == 0 ? 1 : chunk) {}
  long read(char* buffer, std::size_t capacity) override;

 private:
  std::string bytes_;
  std::size_t chunk_;
  std::size_t position_ = 0;
};

}  // namespace common

#endif  // COMMON_BYTE_CHANNEL_H_
