#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicefreq/analysis_run.h"

int main() {
  int status;
  {
    // The console delivers what is left of the output when it goes.
    common::StandardConsole standard;
    common::DirectoryFileSystem files;
    status = static_cast<int>(dicefreq::runDiceFreq(standard.console(), files));
  }
  return status;
}
