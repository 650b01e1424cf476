/*
 * Turns inserted text and numbers into bytes, with each newline as CR LF, and collects them in
 * pending_. It hands them to the sink when 512 bytes gather, at endLine or flush, and at close. A
 * null sink or a refused write leaves every later write doing nothing but setting the failure
 * flag.
 */
#include "common/output_stream.h"

#include <cstring>
#include <utility>

#include "common/number_text.h"

namespace common {

OutputStream::OutputStream(std::unique_ptr<ByteSink> sink)
    : sink_(std::move(sink)) {
  if (!sink_) fail_ = true;
}

OutputStream::~OutputStream() { close(); }

OutputStream& OutputStream::operator<<(std::string_view text) {
  if (!good()) {
    fail_ = true;
    return *this;
  }
  // Text mode: the line end of the system is CR LF on every channel.
  const char* rest = text.data();
  const char* end = rest + text.size();
  while (const char* newline = static_cast<const char*>(
             std::memchr(rest, '\n', static_cast<std::size_t>(end - rest)))) {
    pending_.append(rest, static_cast<std::size_t>(newline - rest));
    pending_ += "\r\n";
    rest = newline + 1;
  }
  pending_.append(rest, static_cast<std::size_t>(end - rest));
  // The check comes after the append, so inserting 600 bytes at once delivers them as one 600-byte
  // write, not cut at 512.
  if (pending_.size() >= kDeliveryThreshold) deliver();
  return *this;
}

OutputStream& OutputStream::operator<<(std::int32_t value) {
  scratch_.clear();
  appendInt(&scratch_, value);
  // Numbers pass through the text path, so they can trigger a delivery too.
  return *this << std::string_view(scratch_);
}

OutputStream& OutputStream::operator<<(double value) {
  scratch_.clear();
  if (fixedNotation_) {
    appendFixed(&scratch_, value);
  } else {
    appendGeneral(&scratch_, value);
  }
  return *this << std::string_view(scratch_);
}

OutputStream& OutputStream::endLine() {
  if (!good()) {
    fail_ = true;
    return *this;
  }
  pending_ += "\r\n";
  deliver();
  return *this;
}

void OutputStream::flush() {
  if (!good()) {
    fail_ = true;
    return;
  }
  deliver();
}

void OutputStream::writeAndDeliver(std::string_view text) {
  *this << text;
  flush();
}

void OutputStream::deliver() {
  if (pending_.empty() || !sink_) return;
  if (!sink_->write(pending_.data(), pending_.size())) {
    fail_ = true;
    bad_ = true;
  }
  // Refused text is dropped, not kept for another try.
  pending_.clear();
}

void OutputStream::close() {
  if (!sink_) return;
  // Text collected while not good is dropped. The sink is still closed and reset, so a second
  // close returns at once.
  if (good()) deliver();
  pending_.clear();
  if (!sink_->close()) fail_ = true;
  sink_.reset();
}

}  // namespace common
