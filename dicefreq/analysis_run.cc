#include "dicefreq/analysis_run.h"

#include "dicefreq/frequency_analysis.h"

namespace dicefreq {

using common::Console;
using common::FileSystem;

ExitStatus runDiceFreq(Console& console, FileSystem& files) {
  FrequencyAnalysis analysis(console, files);
  ExitStatus status = analysis.openFiles();
  if (status == ExitStatus::kCompleted) status = analysis.analyse();
  // A failure exit has already shown its message and had its key.
  if (status != ExitStatus::kCompleted) return status;
  console.out() << "\n[ Press Any Key to EXIT. ]";
  console.out().endLine();
  console.waitForKey();
  return ExitStatus::kCompleted;
}

}  // namespace dicefreq
