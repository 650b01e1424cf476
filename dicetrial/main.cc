#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicetrial/clock.h"
#include "dicetrial/experiment_run.h"

int main() {
  common::StandardConsole standard;
  common::DirectoryFileSystem files;
  dicetrial::SystemClock clock;
  return static_cast<int>(
      dicetrial::runDiceTrial(standard.console(), files, clock));
}
