#include <optional>

#include "common/command_line.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicetrial/clock.h"
#include "dicetrial/experiment_run.h"
#include "dicetrial/usage_texts.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = common::answerStandardCommandLine(
          argc, argv, dicetrial::kUsageTexts,
          static_cast<int>(dicetrial::ExitStatus::kUsageError))) {
    return *answered;
  }
  common::StandardConsole standard;
  common::DirectoryFileSystem files;
  dicetrial::SystemClock clock;
  return static_cast<int>(
      dicetrial::runDiceTrial(standard.console(), files, clock));
}
