/*
 * Classifies the arguments and, for anything but a run, writes the help, the version or a usage
 * error; answerStandardCommandLine joins readCommandLine and answerCommandLine to display sinks on
 * standard output and standard error.
 */
#include "common/command_line.h"

#include <unistd.h>

#include <cassert>
#include <string>

#include "common/cp932_display.h"

namespace common {

CommandLineRequest readCommandLine(int argc, const char* const* argv) {
  if (argc <= 1) return CommandLineRequest::kRun;
  // Only an exact, case-sensitive match with no further argument counts; "--help=" or "--help
  // --version" is a usage error.
  if (argc == 2) {
    std::string_view argument = argv[1];
    if (argument == "--help") return CommandLineRequest::kHelp;
    if (argument == "--version") return CommandLineRequest::kVersion;
  }
  return CommandLineRequest::kUsageError;
}

bool answerCommandLine(CommandLineRequest request, [[maybe_unused]] int argc,
                       const char* const* argv, const CommandLineTexts& texts,
                       OutputStream& out, OutputStream& err) {
  assert(request != CommandLineRequest::kRun && argc >= 2);
  if (request == CommandLineRequest::kHelp ||
      request == CommandLineRequest::kVersion) {
    out << (request == CommandLineRequest::kHelp ? texts.help : texts.version);
    out.flush();
    // The flush comes first so that a refusing device shows in good() before success is reported.
    if (out.good()) return true;
    err << texts.outputFailed;
    err.flush();
    return false;
  }
  // The argument is in the user's encoding, which need not be the program's:
  // only plain ASCII is shown as it came.
  std::string argument = argv[1];
  for (char& byte : argument) {
    // Where char is signed, bytes above 0x7F are negative and fall under the first test; either
    // way each non-ASCII byte becomes '?'.
    if (byte < 0x20 || byte > 0x7E) byte = '?';
  }
  err << texts.unknownArgument << argument << "\n" << texts.usage;
  err.flush();
  // Returns true here too: the result reports only whether the help or the version reached out.
  return true;
}

std::optional<int> answerStandardCommandLine(int argc, const char* const* argv,
                                             const CommandLineTexts& texts,
                                             int usageErrorStatus,
                                             int outputFailedStatus) {
  CommandLineRequest request = readCommandLine(argc, argv);
  if (request == CommandLineRequest::kRun) return std::nullopt;
  // The sinks are made only after a run has been ruled out, so a run writes nothing.
  OutputStream out(makeDisplaySink(STDOUT_FILENO));
  OutputStream err(makeDisplaySink(STDERR_FILENO));
  if (!answerCommandLine(request, argc, argv, texts, out, err)) {
    return outputFailedStatus;
  }
  return request == CommandLineRequest::kUsageError ? usageErrorStatus : 0;
}

}  // namespace common
