/*
 * Writes a final line to standard output and standard error through raw write calls: UTF-8 to a
 * terminal, code page 932 elsewhere.
 */
#include "common/emergency_message.h"

#include <errno.h>
#include <unistd.h>

namespace common {

namespace {

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    // Zero written or a real error gives up, and the rest of the line is dropped.
    if (written <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

}  // namespace

void writeEmergencyLine(std::string_view cp932, std::string_view utf8) {
  for (int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    writeAll(fd, ::isatty(fd) ? utf8 : cp932);
    writeAll(fd, "\r\n");
  }
}

}  // namespace common
