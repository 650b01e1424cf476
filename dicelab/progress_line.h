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
// rate, the time left. Example (width 80, 4.5 s into 10^7 trials):
// "[#############.................]  45%  4.50M/10.0M trials  1.00M/s  0:06 left"
// Parts are dropped from the right as the width shrinks. Without a rate yet
// (nothing played or no time passed) the rate and time left are "--".
std::string formatProgressLine(std::uint64_t played, std::uint64_t total,
                               double elapsedSeconds, int width);

// The line of a computation that knows only how far it is, `fraction` of 1,
// laid out the same way, at most `width` - 1 terminal columns: the bar, the
// percentage, then `label` when it fits whole. Example (width 40):
// "[#####................]  25%  exact law"
std::string formatFractionLine(double fraction, const std::string& label,
                               int width);

// Shows one of those lines on `terminal` once the work has lasted `delay`,
// rewriting it in place at most ten times a second; erase() clears it
// before anything else is written there.
class ProgressLine : public study::RunObserver {
 public:
  ProgressLine(std::ostream& terminal, int width,
               std::chrono::steady_clock::duration delay);
  void trialsPlayed(std::uint64_t played, std::uint64_t total) override;
  void fractionDone(double fraction, const std::string& label);
  void erase();

 private:
  // Whether a line is due now; the time since the start when it is.
  bool due(double* elapsedSeconds);
  void show(const std::string& line);

  std::ostream& terminal_;
  int width_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::duration delay_;
  std::chrono::steady_clock::time_point lastShown_{};
  bool shown_ = false;
};

// The width of the terminal on `fd`, or 0 when `fd` is no terminal.
int terminalWidth(int fd);

}  // namespace dicelab

#endif  // DICELAB_PROGRESS_LINE_H_
