#include <unistd.h>

#include <cstring>
#include <iostream>
#include <new>
#include <system_error>

#include "dicelab/dicelab_main.h"
#include "dicelab/number_format.h"
#include "dicelab/progress_line.h"
#include "dicelab/translation.h"

namespace {

// Written with no allocation: memory has run out.
void writeError(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    ssize_t written = ::write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

void reportOutOfMemory(bool errTerminal) {
  // A progress line may stand on the terminal.
  if (errTerminal) writeError("\r\x1b[K");
  writeError("dicelab: ");
  writeError(dicelab::tr("out of memory"));
  writeError("\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  dicelab::setUpTranslation();
  dicelab::setUpGrouping();
  dicelab::ProgramStreams streams{std::cout, std::cerr,
                                  dicelab::terminalWidth(2)};
  try {
    return static_cast<int>(dicelab::runDicelab(argc, argv, streams));
  } catch (const std::bad_alloc&) {
    reportOutOfMemory(streams.errTerminalWidth > 0);
  } catch (const std::system_error& error) {
    // Not one thread could start: the system's threads or memory ran out.
    if (error.code() != std::errc::resource_unavailable_try_again) throw;
    reportOutOfMemory(streams.errTerminalWidth > 0);
  }
  return static_cast<int>(dicelab::ExitStatus::kOutOfMemory);
}
