#include "dicelab/interrupt.h"

#include <gtest/gtest.h>
#include <signal.h>

namespace dicelab {
namespace {

bool defaultAction(int signal) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler == SIG_DFL;
}

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Any of the signals stops the run and gives its status; after it, each of
// them has its default action again, so that a second one ends the process
// at once.
TEST(InterruptTest, TheFirstSignalStopsTheRunAndTheSecondEndsIt) {
  for (int signal : kStopSignals) {
    const std::atomic<bool>& stop = catchInterrupt();
    EXPECT_FALSE(stop);
    for (int other : kStopSignals) EXPECT_FALSE(defaultAction(other));
    raise(signal);
    EXPECT_TRUE(stop) << signal;
    EXPECT_EQ(interruptedStatus(), static_cast<ExitStatus>(128 + signal));
    for (int other : kStopSignals) EXPECT_TRUE(defaultAction(other)) << other;
    releaseInterrupt();
  }
  EXPECT_EQ(static_cast<int>(ExitStatus::kInterrupted), 128 + SIGINT);
}

// nohup's SIGHUP, a background job's SIGINT: ignored they stay.
TEST(InterruptTest, AnIgnoredSignalStaysIgnored) {
  signal(SIGHUP, SIG_IGN);
  catchInterrupt();
  struct sigaction current {};
  sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  EXPECT_FALSE(defaultAction(SIGTERM));
  releaseInterrupt();
  sigaction(SIGHUP, nullptr, &current);
  EXPECT_EQ(current.sa_handler, SIG_IGN);
  EXPECT_TRUE(defaultAction(SIGTERM));
  signal(SIGHUP, SIG_DFL);
}

}  // namespace
}  // namespace dicelab
