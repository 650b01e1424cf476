// What a command that works through a grid of settings (sweep, find) tells
// on standard error: how long it will take, before any wait longer than a
// second, and its progress on a terminal.
#ifndef DICELAB_GRID_PROGRESS_H_
#define DICELAB_GRID_PROGRESS_H_

#include <cstddef>
#include <optional>

#include "dicelab/program_streams.h"
#include "dicelab/progress_line.h"
#include "study/setting_grid.h"

namespace dicelab {

enum class GridWork { kSweep, kSearch };

class GridProgress : public study::GridObserver {
 public:
  GridProgress(ProgramStreams& streams, std::size_t settings, GridWork work);
  void judged(double fraction) override;
  void planned(double seconds) override;
  void computed(double fraction) override;
  // Clears the progress line, before the report is written.
  void erase();

 private:
  ProgramStreams& streams_;
  std::size_t settings_;
  GridWork work_;
  std::optional<ProgressLine> line_;
};

}  // namespace dicelab

#endif  // DICELAB_GRID_PROGRESS_H_
