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
};

// Runs the experiment; returns the process exit status. The result files are
// created in `files` only once every answer is in.
ExitStatus runDiceTrial(common::Console& console, common::FileSystem& files,
                        Clock& clock);

}  // namespace dicetrial

#endif  // DICETRIAL_EXPERIMENT_RUN_H_
