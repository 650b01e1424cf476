// Byte sinks and sources over POSIX file descriptors.
#ifndef COMMON_FD_CHANNEL_H_
#define COMMON_FD_CHANNEL_H_

#include "common/byte_channel.h"

namespace common {

// Writes to a descriptor, retrying short and interrupted writes, and waiting
// when a non-blocking descriptor is full. Closes the descriptor at close()
// (or destruction) when it owns it.
class FdSink : public ByteSink {
 public:
  FdSink(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSink() override { close(); }
  bool write(const char* data, std::size_t size) override;
  bool close() override;

 private:
  int fd_;
  bool owned_;
};

// Reads from a descriptor, retrying interrupted reads, and waiting when a
// non-blocking descriptor has nothing yet.
class FdSource : public ByteSource {
 public:
  FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
  ~FdSource() override;
  long read(char* buffer, std::size_t capacity) override;

 private:
  int fd_;
  bool owned_;
};

}  // namespace common

#endif  // COMMON_FD_CHANNEL_H_
