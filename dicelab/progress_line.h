// The one-line progress bar of a long run on a terminal's standard error.
#ifndef DICELAB_PROGRESS_LINE_H_
#define DICELAB_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>

#include "study/block_runner.h"

namespace dicelab {

// The text of the line, at most `width` - 1 characters (ASCII), so that it
// never wraps: a bar, the percentage done, the trials played of all, the
// rate, the time left. Example (width 80):
// "[#########...........]  45%  4.5e6/1e7 trials  9.1e6/s  0:05 left"
// Parts are dropped from the right as the width shrinks. Without a rate yet
// (nothing played or no time passed) the rate and time left are "--".
std::string formatProgressLine(std::uint64_t played, std::uint64_t total,
                               double elapsedSeconds, int width);

// Shows the line on `terminal` once the run has lasted `delay`, rewriting it
// in place; erase() clears it before anything else is written there.
class ProgressLine : public study::RunObserver {
 public:
  ProgressLine(std::ostream& terminal, int width,
               std::chrono::steady_clock::duration delay);
  void trialsPlayed(std::uint64_t played, std::uint64_t total) override;
  void erase();

 private:
  std::ostream& terminal_;
  int width_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration delay_;
  bool shown_ = false;
};

// The width of the terminal on `fd`, or 0 when `fd` is no terminal.
int terminalWidth(int fd);

}  // namespace dicelab

#endif  // DICELAB_PROGRESS_LINE_H_
