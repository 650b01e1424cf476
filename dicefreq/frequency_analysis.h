// `FrequencyAnalysis`, the one object of a dicefreq run: the summary that
// dicetrial recorded in stat.dat, the class width the user chooses, and the
// frequency pass that counts the results of data.dat into s_data.dat.
//
// A run never ends the process itself. Every way out shows its message and a
// line end, waits for one key and comes back as an exit status, which the
// caller returns from the process.
#ifndef DICEFREQ_FREQUENCY_ANALYSIS_H_
#define DICEFREQ_FREQUENCY_ANALYSIS_H_

#include <cstdint>
#include <memory>
#include <string_view>

#include "common/console.h"
#include "common/file_system.h"
#include "common/input_stream.h"
#include "dice/frequency_table.h"

namespace dicefreq {

// The exit statuses of dicefreq. The process reports kDamagedFile as 255.
enum class ExitStatus : int {
  kCompleted = 0,
  // data.dat ended, or held something other than a number, before the count
  // recorded in stat.dat was reached.
  kDataShortage = 1,
  // data.dat or stat.dat is missing or cannot be read, or a dicetrial run is
  // writing them.
  kMissingFile = 2,
  // Standard input ended before a class width of 1 or more was given.
  kInputEnded = 3,
  // The maximum of stat.dat lies below its minimum, their difference does not
  // fit 32 bits, or the class table would be too large.
  kUnusableRange = 4,
  // A result of data.dat falls outside the classes from minimum to maximum.
  kResultOutsideTable = 5,
  // s_data.dat could not be created or written; the table it held before
  // is left as it was.
  kOutputNotWritten = 6,
  // Memory ran out; s_data.dat is left as it was.
  kOutOfMemory = 7,
  // stat.dat holds no count above 0, or lacks a number it should hold.
  kDamagedFile = -1,
  // An argument other than --help or --version; nothing was read or touched.
  // It shares its number with kMissingFile: 2 is a usage error's status in
  // every program of the system.
  kUsageError = 2,
};

class FrequencyAnalysis {
 public:
  // Both must outlive the analysis.
  FrequencyAnalysis(common::Console& console, common::FileSystem& files);

  // Opens data.dat, then stat.dat, and takes a shared lock on each; both stay
  // open and locked until the analysis ends, so that no dicetrial run can
  // empty them meanwhile. Returns kCompleted when both are open. Otherwise
  // takes the missing-file exit of the first one that cannot be read (stat.dat
  // is not opened when data.dat fails), or says that a run is writing them,
  // and returns kMissingFile.
  ExitStatus openFiles();

  // Shows the summary of stat.dat, asks for the class width, shows
  // `divisionCount` and the wait message, then counts data.dat, checks its
  // mean against the recorded one and writes s_data.dat. Returns kCompleted
  // after the completion message, otherwise the status of the exit taken.
  // s_data.dat is created only after every result has been read and counted,
  // so no failure exit before that touches it.
  // REQUIRES: openFiles() returned kCompleted; called once.
  ExitStatus analyse();

 private:
  // The steps of analyse(); each returns kCompleted to go on, or the status
  // of the exit it took.
  ExitStatus readSummary();
  ExitStatus askClassWidth();
  ExitStatus countResults(dice::FrequencyTable& table, double* dataSum);
  ExitStatus frequencyPass();
  void checkMean(double dataSum);

  // The damaged-file exit: stat.dat cannot be trusted. Returns kDamagedFile.
  ExitStatus abortDamagedFile();
  // Writes `message` and a line end, waits for one key, returns `status`.
  ExitStatus exitWith(std::string_view message, ExitStatus status);

  common::Console& console_;
  common::FileSystem& files_;
  common::InputStream dataFile_{nullptr};
  common::InputStream statFile_{nullptr};
  std::unique_ptr<common::FileLock> dataLock_;
  std::unique_ptr<common::FileLock> statLock_;

  double dataCount_ = 0.0;
  double maxValue_ = 0.0;
  double minValue_ = 0.0;
  double valueSpan_ = 0.0;
  std::int32_t classWidth_ = 0;
  std::int32_t divisionCount_ = 0;
  double recordedMean_ = 0.0;
};

}  // namespace dicefreq

#endif  // DICEFREQ_FREQUENCY_ANALYSIS_H_
