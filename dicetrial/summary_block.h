// The summary block that closes the console text of a dicetrial run.
#ifndef DICETRIAL_SUMMARY_BLOCK_H_
#define DICETRIAL_SUMMARY_BLOCK_H_

#include "common/console.h"
#include "dice/run_statistics.h"

namespace dicetrial {

// Writes the twelve rows of the summary: the valid-trial count, mean,
// variance and standard deviation of the results, the means of the dice
// figures, and the extremes of all three series.
void printSummaryBlock(common::Console& console,
                       const dice::RunStatistics& stats);

}  // namespace dicetrial

#endif  // DICETRIAL_SUMMARY_BLOCK_H_
