#include "common/fd_channel.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

namespace common {

namespace {

// A descriptor left non-blocking by whoever started the program reports
// EAGAIN where a blocking one would wait; waiting here keeps that from
// passing for the end of the input or a refusing device.
bool awaitReady(int fd, short events) {
  pollfd request = {fd, events, 0};
  for (;;) {
    if (poll(&request, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

bool wouldBlock(int error) { return error == EAGAIN || error == EWOULDBLOCK; }

}  // namespace

bool FdSink::write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  while (size > 0) {
    ssize_t written = ::write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      if (wouldBlock(errno) && awaitReady(fd_, POLLOUT)) continue;
      return false;
    }
    // A device that takes nothing would otherwise keep us here for ever.
    if (written == 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool FdSink::close() {
  int fd = fd_;
  fd_ = -1;
  if (fd < 0 || !owned_) return true;
  // Linux releases the descriptor even when close() is interrupted, so EINTR
  // must not be retried: the number may already belong to another file.
  return ::close(fd) == 0 || errno == EINTR;
}

FdSource::~FdSource() {
  if (owned_ && fd_ >= 0) ::close(fd_);
}

long FdSource::read(char* buffer, std::size_t capacity) {
  for (;;) {
    ssize_t count = ::read(fd_, buffer, capacity);
    if (count >= 0) return static_cast<long>(count);
    if (wouldBlock(errno) && awaitReady(fd_, POLLIN)) continue;
    if (errno != EINTR) return -1;
  }
}

}  // namespace common
