// Ctrl+C during a run, and the signals that ask a program to end as it does:
// SIGTERM (kill, a shutdown), SIGHUP (the terminal went away) and SIGQUIT
// (Ctrl+\). The first of them asks the run to stop cleanly (the report then
// covers the trials played so far); the handlers are then gone, so a second
// one ends the process at once, as it would any program.
#ifndef DICELAB_INTERRUPT_H_
#define DICELAB_INTERRUPT_H_

#include <atomic>

#include "dicelab/exit_status.h"

namespace dicelab {

// Installs the handlers, each unless its signal is ignored (a background job
// keeps ignoring SIGINT, nohup SIGHUP). The returned flag turns true at the
// first of the signals.
const std::atomic<bool>& catchInterrupt();

// Puts back the default action of each signal whose handler is still there.
void releaseInterrupt();

// The status of a run that a signal stopped: 128 and the signal's number,
// as a shell reports a program the signal ended (130 for Ctrl+C).
// REQUIRES: the flag of catchInterrupt() is true.
ExitStatus interruptedStatus();

}  // namespace dicelab

#endif  // DICELAB_INTERRUPT_H_
