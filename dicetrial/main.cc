#include "common/command_line.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicetrial/clock.h"
#include "dicetrial/experiment_run.h"
#include "dicetrial/usage_texts.h"

int main(int argc, char** argv) {
  using dicetrial::ExitStatus;
  switch (
      common::answerStandardCommandLine(argc, argv, dicetrial::kUsageTexts)) {
    case common::CommandLineRequest::kRun:
      break;
    case common::CommandLineRequest::kUsageError:
      return static_cast<int>(ExitStatus::kUsageError);
    default:
      return static_cast<int>(ExitStatus::kCompleted);
  }
  common::StandardConsole standard;
  common::DirectoryFileSystem files;
  dicetrial::SystemClock clock;
  return static_cast<int>(
      dicetrial::runDiceTrial(standard.console(), files, clock));
}
