#include "dicelab/program_streams.h"

namespace dicelab {

void reportUsageError(ProgramStreams& streams, const std::string& command,
                      const std::string& message) {
  streams.err << command << ": " << message << "\n"
              << "Run '" << command << " --help' for the usage.\n"
              << std::flush;
}

void reportFailure(ProgramStreams& streams, const std::string& message) {
  streams.err << "dicelab: " << message << "\n" << std::flush;
}

}  // namespace dicelab
