// The dicelab program: its command line, with one subcommand per study.
#ifndef DICELAB_DICELAB_MAIN_H_
#define DICELAB_DICELAB_MAIN_H_

#include <string>

#include "dicelab/exit_status.h"
#include "dicelab/program_streams.h"

namespace dicelab {

// "dicelab 1.4.0 (fair law revision 2)", as --version says it: the fair
// law's revision decides the figures of a seed, so it goes with the version.
std::string versionText();

// Parses the arguments, runs the chosen subcommand and returns the exit
// status. --help and --version print on `streams.out` and return kDone, or
// kOutputFailed when it does not take them; a bad command line (an empty
// value included) is told on `streams.err` and returns kUsageError.
ExitStatus runDicelab(int argc, const char* const* argv,
                      ProgramStreams& streams);

}  // namespace dicelab

#endif  // DICELAB_DICELAB_MAIN_H_
