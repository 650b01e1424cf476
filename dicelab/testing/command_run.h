// Runs the dicelab command line in the test's own process, as main() would,
// with standard output and error caught in strings and no terminal.
#ifndef DICELAB_TESTING_COMMAND_RUN_H_
#define DICELAB_TESTING_COMMAND_RUN_H_

#include <sstream>
#include <string>
#include <vector>

#include "dicelab/dicelab_main.h"

namespace dicelab {

struct CommandOutcome {
  ExitStatus status;
  std::string out;
  std::string err;
};

// `arguments` come after the program's name. A width above 0 makes standard
// error a terminal of that many columns.
inline CommandOutcome runDicelabWith(std::vector<std::string> arguments,
                                     int errTerminalWidth = 0) {
  arguments.insert(arguments.begin(), "dicelab");
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) {
    pointers.push_back(argument.c_str());
  }
  std::ostringstream out;
  std::ostringstream err;
  ProgramStreams streams{out, err, errTerminalWidth};
  ExitStatus status =
      runDicelab(static_cast<int>(pointers.size()), pointers.data(), streams);
  return {status, out.str(), err.str()};
}

}  // namespace dicelab

#endif  // DICELAB_TESTING_COMMAND_RUN_H_
