#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicetrial/clock.h"
#include "dicetrial/experiment_run.h"

int main() {
  StandardConsole standard;
  DirectoryFileSystem files;
  SystemClock clock;
  return runDiceTrial(standard.console(), files, clock);
}
