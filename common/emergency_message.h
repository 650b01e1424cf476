// The last message of a program that cannot go on, for when nothing else can
// be trusted to write it (memory has run out).
#ifndef COMMON_EMERGENCY_MESSAGE_H_
#define COMMON_EMERGENCY_MESSAGE_H_

#include <string_view>

namespace common {

// The text of a u8"" literal, which stays UTF-8 whatever the sources compile
// their other texts to.
inline std::string_view utf8Text(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Writes the line, then CR LF, to standard output and to standard error,
// without allocating: `utf8` to a terminal, the code page 932 bytes of
// `cp932` anywhere else.
void writeEmergencyLine(std::string_view cp932, std::string_view utf8);

}  // namespace common

#endif  // COMMON_EMERGENCY_MESSAGE_H_
