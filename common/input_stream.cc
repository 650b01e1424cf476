/*
 * Implements InputStream's buffer refill and the slow path of peek, which the inline peek leaves
 * for CR, the byte 0x1A and the last buffered byte. refill moves unread bytes to the front first,
 * so a CR ending one chunk can still pair with an LF from the next read.
 */
#include "common/input_stream.h"

#include <cstring>
#include <utility>

namespace common {

namespace {
constexpr std::size_t kChunk = 1 << 16;
constexpr char kEndOfFileByte = '\x1A';
}  // namespace

InputStream::InputStream(std::unique_ptr<ByteSource> source)
    : source_(std::move(source)) {
  if (source_) {
    buffer_.resize(kChunk + 1);
  } else {
    fail_ = true;
    // With no source, refill must return before it uses the null pointer.
    sourceEnded_ = true;
  }
}

// Keeps the unread bytes and appends what the source has. Returns false when
// nothing could be added.
bool InputStream::refill() {
  if (sourceEnded_) return false;
  std::size_t unread = length_ - position_;
  if (position_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + position_, unread);
    position_ = 0;
    length_ = unread;
  }
  long count = source_->read(buffer_.data() + length_, buffer_.size() - length_);
  if (count <= 0) {
    sourceEnded_ = true;
    if (count < 0) {
      fail_ = true;
      bad_ = true;
    }
    return false;
  }
  length_ += static_cast<std::size_t>(count);
  return true;
}

int InputStream::peekSlow() {
  if (position_ >= length_ && !refill()) return kEnd;
  char c = buffer_[position_];
  if (c == kEndOfFileByte) {
    // Nothing after it is ever read.
    sourceEnded_ = true;
    // Cutting the buffer here sends every later peek into refill, which then always returns false.
    length_ = position_;
    return kEnd;
  }
  takenWidth_ = 1;
  if (c == '\r') {
    // The result is ignored: if no byte follows, the CR is returned alone.
    if (position_ + 1 >= length_) refill();
    if (position_ + 1 < length_ && buffer_[position_ + 1] == '\n') {
      takenWidth_ = 2;
      return '\n';
    }
  }
  return static_cast<unsigned char>(c);
}

}  // namespace common
