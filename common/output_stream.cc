#include "common/output_stream.h"

#include <utility>

#include "common/number_text.h"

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
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n') {
      pending_.append(text.data() + start, i - start);
      pending_.append("\r\n", 2);
      start = i + 1;
    }
  }
  pending_.append(text.data() + start, text.size() - start);
  if (pending_.size() >= kDeliveryThreshold) deliver();
  return *this;
}

OutputStream& OutputStream::operator<<(std::int32_t value) {
  std::string text;
  appendInt(&text, value);
  return *this << std::string_view(text);
}

OutputStream& OutputStream::operator<<(double value) {
  std::string text;
  if (fixedNotation_) {
    appendFixed(&text, value);
  } else {
    appendGeneral(&text, value);
  }
  return *this << std::string_view(text);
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
  pending_.clear();
}

void OutputStream::close() {
  if (!sink_) return;
  if (good()) deliver();
  pending_.clear();
  if (!sink_->close()) fail_ = true;
  sink_.reset();
}
