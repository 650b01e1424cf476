// The whole course of one dicetrial run: the banner, the questions, the
// trials with one line each, the summary block, the result files and the
// final key.
#ifndef DICETRIAL_EXPERIMENT_RUN_H_
#define DICETRIAL_EXPERIMENT_RUN_H_

#include "common/console.h"
#include "common/file_system.h"
#include "dicetrial/clock.h"

namespace dicetrial {

// The exit statuses of dicetrial.
enum class ExitStatus : int {
  kCompleted = 0,
  // Standard input ended before every answer was in; no file was touched.
  kInputEnded = 1,
  // An argument other than --help or --version; nothing was asked or touched.
  kUsageError = 2,
  // The run completed, but data.dat or stat.dat could not be created or
  // fully written (each said so in a warning line).
  kResultNotSaved = 3,
  // Memory ran out before the run could start; no file was touched.
  kOutOfMemory = 4,
  // Another run holds the lock on data.dat or stat.dat; no file was touched.
  kAnotherRunWriting = 5,
};

// Runs the experiment; returns the process exit status. The result files are
// locked and created in `files` only once every answer is in and the engine
// has its memory; they are closed, and the lock given back, before the last
// key.
ExitStatus runDiceTrial(common::Console& console, common::FileSystem& files,
                        Clock& clock);

}  // namespace dicetrial

#endif  // DICETRIAL_EXPERIMENT_RUN_H_
