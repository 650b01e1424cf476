#include "dicefreq/analysis_run.h"

#include "dicefreq/frequency_analysis.h"

namespace dicefreq {

using common::Console;
using common::FileSystem;

int runDiceFreq(Console& console, FileSystem& files) {
  FrequencyAnalysis analysis(console, files);
  int status = analysis.openFiles();
  if (status == kCompleted) status = analysis.analyse();
  // A failure exit has already shown its message and had its key.
  if (status != kCompleted) return status;
  console.out() << "\n[ Press Any Key to EXIT. ]";
  console.out().endLine();
  console.waitForKey();
  return kCompleted;
}

}  // namespace dicefreq
