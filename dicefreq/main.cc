#include <optional>

#include "common/command_line.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicefreq/analysis_run.h"
#include "dicefreq/usage_texts.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = common::answerStandardCommandLine(
          argc, argv, dicefreq::kUsageTexts,
          static_cast<int>(dicefreq::ExitStatus::kUsageError))) {
    return *answered;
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
