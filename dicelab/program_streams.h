// The standard streams a subcommand writes to: results on `out`, errors and
// progress on `err`. Replaceable so that commands can run in tests.
#ifndef DICELAB_PROGRAM_STREAMS_H_
#define DICELAB_PROGRAM_STREAMS_H_

#include <ostream>
#include <string>

namespace dicelab {

struct ProgramStreams {
  std::ostream& out;
  std::ostream& err;
  // Columns of the terminal on `err`; 0 when `err` is no terminal, which
  // turns the progress line off.
  int errTerminalWidth = 0;
};

// The three below show the control characters of the message (which may echo
// the user's input) as cat -v does when `err` is a terminal, and keep its
// exact bytes otherwise.

// "dicelab simulate: MESSAGE" and a hint at --help, each on a line, for
// `err`.
std::string usageErrorText(const ProgramStreams& streams,
                           const std::string& command,
                           const std::string& message);

// usageErrorText() on `err`.
void reportUsageError(ProgramStreams& streams, const std::string& command,
                      const std::string& message);

// "dicelab: MESSAGE" on `err`, for failures past the command line.
void reportFailure(ProgramStreams& streams, const std::string& message);

// Writes `text`, a command's report, on `out` and flushes it. False when the
// write failed, which is then told with reportFailure(); the report may be
// cut short.
bool writeReport(ProgramStreams& streams, const std::string& text);

}  // namespace dicelab

#endif  // DICELAB_PROGRAM_STREAMS_H_
