// A whole dicefreq run, from opening data.dat and stat.dat to the last key.
#ifndef DICEFREQ_ANALYSIS_RUN_H_
#define DICEFREQ_ANALYSIS_RUN_H_

#include "common/console.h"
#include "common/file_system.h"
#include "dicefreq/frequency_analysis.h"

namespace dicefreq {

// Runs the analysis on `console` over the files of `files`; a completed run
// ends with an empty line, "[ Press Any Key to EXIT. ]" and one key. Returns
// the process exit status. Every input file is closed on return; the
// console's output is delivered.
ExitStatus runDiceFreq(common::Console& console, common::FileSystem& files);

}  // namespace dicefreq

#endif  // DICEFREQ_ANALYSIS_RUN_H_
