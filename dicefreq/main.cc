#include <new>
#include <optional>

#include "common/command_line.h"
#include "common/emergency_message.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicefreq/analysis_run.h"
#include "dicefreq/usage_texts.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = common::answerStandardCommandLine(
          argc, argv, dicefreq::kUsageTexts,
          static_cast<int>(dicefreq::ExitStatus::kUsageError),
          // The answer to --help or --version is output like any other.
          static_cast<int>(dicefreq::ExitStatus::kOutputNotWritten))) {
    return *answered;
  }
  int status;
  try {
    // The console delivers what is left of the output when it goes.
    common::StandardConsole standard;
    common::DirectoryFileSystem files;
    status = static_cast<int>(dicefreq::runDiceFreq(standard.console(), files));
  } catch (const std::bad_alloc&) {
    common::writeEmergencyLine("メモリが足りません。強制終了します。",
                               common::utf8Text(u8"メモリが足りません。強制終了します。"));
    status = static_cast<int>(dicefreq::ExitStatus::kOutOfMemory);
  }
  return status;
}
