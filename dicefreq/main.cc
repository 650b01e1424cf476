#include "common/command_line.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicefreq/analysis_run.h"
#include "dicefreq/usage_texts.h"

int main(int argc, char** argv) {
  using dicefreq::ExitStatus;
  switch (
      common::answerStandardCommandLine(argc, argv, dicefreq::kUsageTexts)) {
    case common::CommandLineRequest::kRun:
      break;
    case common::CommandLineRequest::kUsageError:
      return static_cast<int>(ExitStatus::kUsageError);
    default:
      return static_cast<int>(ExitStatus::kCompleted);
  }
  int status;
  {
    // The console delivers what is left of the output when it goes.
    common::StandardConsole standard;
    common::DirectoryFileSystem files;
    status = static_cast<int>(dicefreq::runDiceFreq(standard.console(), files));
  }
  return status;
}
