#include "dicelab/program_streams.h"

#include "dicelab/translation.h"

namespace dicelab {

void reportUsageError(ProgramStreams& streams, const std::string& command,
                      const std::string& message) {
  streams.err << command << ": " << message << "\n"
              << trFormat("Run '{} --help' for the usage.", command) << "\n"
              << std::flush;
}

void reportFailure(ProgramStreams& streams, const std::string& message) {
  streams.err << "dicelab: " << message << "\n" << std::flush;
}

}  // namespace dicelab
