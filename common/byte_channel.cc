/*
 * Serves a string in pieces no larger than the chunk or the caller's buffer, returning 0 once
 * every byte has been read.
 */
#include "common/byte_channel.h"

#include <algorithm>
#include <cstring>

namespace common {

long StringSource::read(char* buffer, std::size_t capacity) {
  std::size_t count =
      std::min({capacity, chunk_, bytes_.size() - position_});
  std::memcpy(buffer, bytes_.data() + position_, count);
  position_ += count;
  return static_cast<long>(count);
}

}  // namespace common
