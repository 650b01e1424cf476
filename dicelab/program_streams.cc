#include "dicelab/program_streams.h"

#include "common/visible_controls.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

// A message may echo what the user typed (a folder's name, an argument):
// on a terminal its control characters are shown, not obeyed.
std::string shown(const ProgramStreams& streams, const std::string& text) {
  if (streams.errTerminalWidth == 0) return text;
  std::string visible;
  common::appendControlsVisible(text, &visible);
  return visible;
}

}  // namespace

std::string usageErrorText(const ProgramStreams& streams,
                           const std::string& command,
                           const std::string& message) {
  return shown(streams, command + ": " + message) + "\n" +
         trFormat("Run '{} --help' for the usage.", command) + "\n";
}

void reportUsageError(ProgramStreams& streams, const std::string& command,
                      const std::string& message) {
  streams.err << usageErrorText(streams, command, message) << std::flush;
}

void reportFailure(ProgramStreams& streams, const std::string& message) {
  streams.err << "dicelab: " << shown(streams, message) << "\n" << std::flush;
}

bool writeReport(ProgramStreams& streams, const std::string& text) {
  streams.out << text << std::flush;
  if (streams.out) return true;
  reportFailure(streams,
                tr("the report could not be written to standard output"));
  return false;
}

}  // namespace dicelab
