#include "dicelab/interrupt.h"

#include <signal.h>

namespace dicelab {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

std::atomic<bool> interruptRequested{false};
std::atomic<int> interruptSignal{0};
static_assert(std::atomic<bool>::is_always_lock_free &&
                  std::atomic<int>::is_always_lock_free,
              "a signal handler may only touch a lock-free atomic");

void onInterrupt(int signal) {
  interruptSignal.store(signal);
  interruptRequested.store(true);
  // Whichever comes second ends the process: the defaults are back. (The
  // handler is on only where the signal was not ignored.) sigaction is safe
  // in a handler.
  struct sigaction current {};
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int other : kStopSignals) {
    if (sigaction(other, nullptr, &current) == 0 &&
        current.sa_handler == onInterrupt) {
      sigaction(other, &fallback, nullptr);
    }
  }
}

}  // namespace

const std::atomic<bool>& catchInterrupt() {
  interruptRequested.store(false);
  interruptSignal.store(0);
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  sigemptyset(&action.sa_mask);
  // While one handler runs, the others wait: it puts them all back first.
  for (int signal : kStopSignals) sigaddset(&action.sa_mask, signal);
  action.sa_flags = SA_RESTART;
  for (int signal : kStopSignals) {
    // A program started with the signal ignored (a background job of a
    // script, nohup) keeps it so.
    struct sigaction previous {};
    sigaction(signal, nullptr, &previous);
    if (previous.sa_handler == SIG_IGN) continue;
    sigaction(signal, &action, nullptr);
  }
  return interruptRequested;
}

void releaseInterrupt() {
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal : kStopSignals) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == onInterrupt) sigaction(signal, &fallback, nullptr);
  }
}

ExitStatus interruptedStatus() {
  int signal = interruptSignal.load();
  return static_cast<ExitStatus>(128 + (signal != 0 ? signal : SIGINT));
}

}  // namespace dicelab
