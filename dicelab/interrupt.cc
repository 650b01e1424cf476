#include "dicelab/interrupt.h"

#include <signal.h>

namespace dicelab {

namespace {

std::atomic<bool> interruptRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

void onInterrupt(int) { interruptRequested.store(true); }

}  // namespace

const std::atomic<bool>& catchInterrupt() {
  interruptRequested.store(false);
  // A program started with SIGINT ignored (a background job of a script)
  // keeps it so.
  struct sigaction previous {};
  sigaction(SIGINT, nullptr, &previous);
  if (previous.sa_handler == SIG_IGN) return interruptRequested;
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // SA_RESETHAND: the first signal restores the default, so the second one
  // ends the process without the program's help.
  action.sa_flags = SA_RESETHAND | SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  return interruptRequested;
}

void releaseInterrupt() {
  struct sigaction current {};
  sigaction(SIGINT, nullptr, &current);
  if (current.sa_handler != onInterrupt) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace dicelab
