// The command line of a program that takes no argument but --help and
// --version: what it asks for, and the answer to everything but a run.
#ifndef COMMON_COMMAND_LINE_H_
#define COMMON_COMMAND_LINE_H_

#include <optional>
#include <string_view>

#include "common/output_stream.h"

namespace common {

enum class CommandLineRequest {
  kRun,         // no argument: the program's dialogue
  kHelp,        // "--help" alone
  kVersion,     // "--version" alone
  kUsageError,  // anything else
};

CommandLineRequest readCommandLine(int argc, const char* const* argv);

// A program's own texts for its command line, in its own code page, each
// line ended by "\n".
struct CommandLineTexts {
  std::string_view help;     // the usage and what the program does
  std::string_view version;  // one line
  // The first line of a usage error, before the argument that is not
  // understood (no "\n"); then, on a line of its own, `usage`.
  std::string_view unknownArgument;
  std::string_view usage;
  // The line told on the error stream when the help or the version could not
  // be written.
  std::string_view outputFailed;
};

// Writes the help or the version to `out`, or the usage error to `err`
// (naming the first argument, with each byte that is not printable ASCII
// shown as "?"), and delivers it. Returns false, after telling
// `texts.outputFailed` on `err`, when `out` did not take the help or the
// version. REQUIRES: request != kRun.
bool answerCommandLine(CommandLineRequest request, int argc,
                       const char* const* argv, const CommandLineTexts& texts,
                       OutputStream& out, OutputStream& err);

// Reads the command line and, unless it asks for a run, answers it on
// standard output and standard error (as UTF-8 on a terminal, the exact
// bytes otherwise) and returns the status to end with: 0 after --help or
// --version, `outputFailedStatus` when standard output did not take them,
// `usageErrorStatus` after anything else. Empty for a run. Touches no file.
std::optional<int> answerStandardCommandLine(int argc, const char* const* argv,
                                             const CommandLineTexts& texts,
                                             int usageErrorStatus,
                                             int outputFailedStatus);

}  // namespace common

#endif  // COMMON_COMMAND_LINE_H_
