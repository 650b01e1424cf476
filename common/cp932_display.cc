#include "common/cp932_display.h"

#include <iconv.h>
#include <unistd.h>

#include <string>
#include <utility>

#include "common/fd_channel.h"

namespace common {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

bool isTrailByte(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// Appends the UTF-8 form of one code page 932 character, or "?" when it has
// none.
void appendCharacter(iconv_t converter, const char* character, std::size_t size,
                     std::string* out) {
  char buffer[8];
  char* in = const_cast<char*>(character);
  char* next = buffer;
  std::size_t inLeft = size;
  std::size_t outLeft = sizeof(buffer);
  if (converter == kNoConverter ||
      iconv(converter, &in, &inLeft, &next, &outLeft) ==
          static_cast<size_t>(-1) ||
      inLeft != 0) {
    // Forget whatever the failed call left half done.
    if (converter != kNoConverter)
      iconv(converter, nullptr, nullptr, nullptr, nullptr);
    out->push_back('?');
    return;
  }
  out->append(buffer, next);
}

}  // namespace

Cp932DisplaySink::Cp932DisplaySink(std::unique_ptr<ByteSink> target)
    : target_(std::move(target)), converter_(iconv_open("UTF-8", "CP932")) {}

Cp932DisplaySink::~Cp932DisplaySink() {
  close();
  if (converter_ != kNoConverter) iconv_close(converter_);
}

bool Cp932DisplaySink::write(const char* data, std::size_t size) {
  std::string shown;
  std::size_t i = 0;
  // A lead byte held from the previous write pairs with this write's first
  // byte; from there on boundaries are counted afresh.
  if (heldLeadByte_ >= 0 && size > 0) {
    char pair[2] = {static_cast<char>(heldLeadByte_), data[0]};
    if (isTrailByte(static_cast<unsigned char>(data[0]))) {
      appendCharacter(converter_, pair, 2, &shown);
      i = 1;
    } else {
      shown.push_back('?');
    }
    heldLeadByte_ = -1;
  }
  while (i < size) {
    unsigned char byte = static_cast<unsigned char>(data[i]);
    if (byte < 0x80) {
      shown.push_back(static_cast<char>(byte));
      ++i;
    } else if (!isCp932LeadByte(byte)) {
      appendCharacter(converter_, data + i, 1, &shown);
      ++i;
    } else if (i + 1 == size) {
      heldLeadByte_ = byte;
      ++i;
    } else if (isTrailByte(static_cast<unsigned char>(data[i + 1]))) {
      appendCharacter(converter_, data + i, 2, &shown);
      i += 2;
    } else {
      // The byte after a broken lead byte is still shown for itself, so a
      // line end is never swallowed.
      shown.push_back('?');
      ++i;
    }
  }
  return shown.empty() || target_->write(shown.data(), shown.size());
}

bool Cp932DisplaySink::close() {
  bool ok = true;
  // A lead byte left at the end never became a character.
  if (heldLeadByte_ >= 0) {
    heldLeadByte_ = -1;
    ok = target_->write("?", 1);
  }
  return target_->close() && ok;
}

std::unique_ptr<ByteSink> makeDisplaySink(int fd) {
  auto exact = std::make_unique<FdSink>(fd, false);
  if (!isatty(fd)) return exact;
  return std::make_unique<Cp932DisplaySink>(std::move(exact));
}

std::unique_ptr<ByteSink> makeStandardOutputSink(int fd) {
  auto exact = std::make_unique<FdSink>(fd, false);
  if (!isatty(fd)) return exact;
  return std::make_unique<Cp932DisplaySink>(std::move(exact));
}

}  // namespace common
