#include "common/standard_console.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <memory>

#include "common/cp932_display.h"
#include "common/fd_channel.h"

namespace common {

namespace {

// A program started with standard input, output or error closed would give
// that number to the first file it opens: dicefreq would then read its class
// width from data.dat. The empty device holds each closed number instead, so
// the stream reads nothing or its text goes nowhere.
void holdClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, as the ones below are open.
    int held = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (held >= 0 && held != fd) close(held);
  }
}

}  // namespace

StandardConsole::StandardConsole()
    : out_(makeStandardOutputSink(STDOUT_FILENO)),
      errors_(makeStandardOutputSink(STDERR_FILENO)),
      in_(std::make_unique<FdSource>(0, false)),
      console_(out_, in_, keys_,
               isatty(STDOUT_FILENO) ? ForeignText::kControlsVisible
                                     : ForeignText::kExactBytes) {
  // No file of the run is open yet.
  holdClosedStandardDescriptors();
  console_.attachErrorStream(errors_);
}

StandardConsole::~StandardConsole() {
  out_.close();
  errors_.close();
}

}  // namespace common
