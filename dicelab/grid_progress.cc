/*
 * Reports a settings-grid run on standard error as the study's GridObserver callbacks arrive.
 * judged and computed feed a progress line, and planned prints a one-off time estimate after
 * clearing that line. The line exists only when errTerminalWidth is above 0. Without it the
 * fraction callbacks do nothing, but planned still prints its estimate. erase clears the line
 * before the report.
 */
#include "dicelab/grid_progress.h"

#include <chrono>

#include "dicelab/number_format.h"
#include "dicelab/translation.h"

namespace dicelab {

namespace {

constexpr auto kProgressDelay = std::chrono::milliseconds(500);
constexpr double kAnnouncedSeconds = 1.0;

}  // namespace

GridProgress::GridProgress(ProgramStreams& streams, std::size_t settings,
                           GridWork work)
    : streams_(streams), settings_(settings), work_(work) {
  if (streams.errTerminalWidth > 0) {
    line_.emplace(streams.err, streams.errTerminalWidth, kProgressDelay);
  }
}

void GridProgress::judged(double fraction) {
  if (line_) line_->fractionDone(fraction, tr("judging the settings"));
}

void GridProgress::planned(double seconds) {
  // Never a silent wait.
  if (seconds <= kAnnouncedSeconds) return;
  erase();
  // The count picks the singular or plural form of the message.
  const auto count = static_cast<unsigned long>(settings_);
  const std::string about = formatSignificant(seconds, 2);
  streams_.err << "dicelab: "
               << (work_ == GridWork::kSweep
                       ? trPluralFormat("sweeping {} setting, about {} s",
                                        "sweeping {} settings, about {} s",
                                        count, settings_, about)
                       : trPluralFormat("searching {} setting, about {} s",
                                        "searching {} settings, about {} s",
                                        count, settings_, about))
               << "\n"
               << std::flush;
}

void GridProgress::computed(double fraction) {
  if (line_) {
    line_->fractionDone(fraction,
                        work_ == GridWork::kSweep ? tr("sweep") : tr("search"));
  }
}

void GridProgress::erase() {
  if (line_) line_->erase();
}

}  // namespace dicelab
