#include <new>
#include <optional>

#include "common/command_line.h"
#include "common/emergency_message.h"
#include "common/file_system.h"
#include "common/standard_console.h"
#include "dicetrial/clock.h"
#include "dicetrial/experiment_run.h"
#include "dicetrial/usage_texts.h"

int main(int argc, char** argv) {
  if (std::optional<int> answered = common::answerStandardCommandLine(
          argc, argv, dicetrial::kUsageTexts,
          static_cast<int>(dicetrial::ExitStatus::kUsageError),
          // The answer to --help or --version is output like any other.
          static_cast<int>(dicetrial::ExitStatus::kResultNotSaved))) {
    return *answered;
  }
  int status;
  try {
    // The console delivers what is left of the output when it goes.
    common::StandardConsole standard;
    common::DirectoryFileSystem files;
    dicetrial::SystemClock clock;
    status = static_cast<int>(
        dicetrial::runDiceTrial(standard.console(), files, clock));
  } catch (const std::bad_alloc&) {
    // The engine takes its memory before the result files are created.
    common::writeEmergencyLine("メモリが足りません。強制終了します。",
                               common::utf8Text(u8"メモリが足りません。強制終了します。"));
    status = static_cast<int>(dicetrial::ExitStatus::kOutOfMemory);
  }
  return status;
}
