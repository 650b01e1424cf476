// Ctrl+C during a run. The first SIGINT asks the run to stop cleanly (the
// report then covers the trials played so far); the handler is then gone, so
// a second SIGINT ends the process at once, as it would any program.
#ifndef DICELAB_INTERRUPT_H_
#define DICELAB_INTERRUPT_H_

#include <atomic>

namespace dicelab {

// Installs the handler, unless SIGINT is ignored (a background job keeps
// ignoring it). The returned flag turns true at the first SIGINT.
const std::atomic<bool>& catchInterrupt();

// Puts back the default action of SIGINT if the handler is still there.
void releaseInterrupt();

}  // namespace dicelab

#endif  // DICELAB_INTERRUPT_H_
