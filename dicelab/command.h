// A dicelab subcommand as the program's main sees it: built on its own
// CLI11 subcommand, whose options it adds, then run once if chosen.
#ifndef DICELAB_COMMAND_H_
#define DICELAB_COMMAND_H_

#include "dicelab/exit_status.h"
#include "dicelab/program_streams.h"

namespace dicelab {

class Command {
 public:
  virtual ~Command() = default;
  // Checks what the parser could not, does the work and reports it. Only
  // after the command line was parsed without error.
  virtual ExitStatus run(ProgramStreams& streams) = 0;
};

}  // namespace dicelab

#endif  // DICELAB_COMMAND_H_
