// A run's folder: the data.dat and stat.dat a run of trials leaves (dicetrial,
// or `dicelab simulate --data-dir`) and the s_data.dat dicefreq may add. Its
// one reader, which judges the three files by one set of rules and says what
// is wrong as a value, and its one writer, which owns the run lock.
//
// The run lock: a writer holds exclusive locks on data.dat and stat.dat for
// the whole run, a reader shared ones while it reads (dicefreq does the same
// through its own reader). Neither waits: a lock held elsewhere is a refusal.
#ifndef DICE_RUN_FOLDER_H_
#define DICE_RUN_FOLDER_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/output_stream.h"
#include "dice/frequency_file.h"
#include "dice/result_files.h"
#include "dice/running_stats.h"

namespace dice {

enum class RunFile { kStat, kData, kClasses };

// "stat.dat", "data.dat", "s_data.dat".
const char* runFileName(RunFile file);

// `folder`/`name`; the name alone for the folder "".
std::string runFilePath(const std::string& folder, RunFile file);

// Counts and results beyond this are not exact in a double.
inline constexpr double kLargestRunFigure = 9007199254740992.0;  // 2^53
// The widest span from the minimum to the maximum a reader takes: its counts
// of every result in between take 512 MiB at most (dicefreq's bound on its
// classes).
inline constexpr double kWidestResultSpan = 67108864.0;  // 2^26

// What is wrong with a folder, in the order the reader finds it. "Line" is
// the line of stat.dat (1 the settings line, 2 to 5 the count, mean, maximum
// and minimum) or of s_data.dat, and the record of data.dat.
enum class RunFault {
  kBusy,        // another process holds the run lock: a run is writing it
  kCannotOpen,  // see openFailure; a missing s_data.dat is no fault
  kReadFailed,  // the system failed partway through the file
  // stat.dat:
  kUnfinished,      // it is empty: the run that made it did not finish
  kNoSettingsLine,  // line 1 is not a settings line such as 4D6/追加:1/修正:0
  kTooShort,        // it ends at `line` (2 to 5), before all four figures
  kNoValidTrial,    // its count is 0: no result to read
  kBadCount,        // its count, `value`, is not a whole number up to 2^53
  kBadExtreme,      // line `line`, `value`, is no whole result from 0 to 2^53
  kReversedExtremes,     // its maximum, `value`, is below its minimum
  kMeanOutsideExtremes,  // its mean, `value`, is not between them
  kTooSpread,  // the maximum less the minimum, `value`, is above the widest
  // data.dat:
  kNotANumber,    // record `line` (or line `line` of s_data.dat) is not one
  kNotAResult,    // record `line`, `value`, is not a whole number between
                  // the minimum and the maximum of stat.dat
  kFewerResults,  // it holds `value` records where stat.dat counts `expected`
  kMoreResults,   // record `line` is one more than stat.dat's `expected`
  kMeanDiffers,   // its mean, `value`, is not stat.dat's `expected`
  kExtremeMissing,  // no record is stat.dat's maximum (line 4) or minimum
                    // (line 5), `expected`
  // s_data.dat:
  kBadClass,       // line `line`: the class, `value`, is not a whole number
                   // above the one before and from the minimum of stat.dat
  kBadClassCount,  // line `line`: the count, `value`, is not a whole number
  kClassesOfAnotherRun,  // it counts `value` results where stat.dat counts
                         // `expected`: it is a table of another run
};

struct RunFolderFault {
  RunFault fault = RunFault::kBusy;
  RunFile file = RunFile::kStat;
  std::uint64_t line = 0;  // from 1; 0 where the fault concerns no line
  double value = 0;        // the figure found, where the fault names one
  double expected = 0;     // the figure stat.dat has, where the fault names one
  common::OpenFailure openFailure;  // for kCannotOpen
};

// What the reader is to read besides stat.dat.
enum class RunReading {
  kResults,  // data.dat
  // data.dat, and s_data.dat when it is there. What is wrong with s_data.dat
  // is kept apart, in RunFolder::classesFault: the run stands without it, and
  // dicefreq leaves the table of an earlier run in place.
  kResultsAndClasses,
};

// A finished run as its folder holds it, every file found sound and of one
// run: stat.dat's figures, data.dat's results, and s_data.dat's classes when
// they were asked for.
struct RunFolder {
  StatSettings settings;  // as entered
  std::uint64_t count = 0;  // valid trials, at least 1
  double mean = 0;          // as stat.dat has it, to six decimals
  std::int64_t minimum = 0;
  std::int64_t maximum = 0;
  // resultCounts[r - minimum] is how many trials gave r, for every r from the
  // minimum to the maximum.
  std::vector<std::uint64_t> resultCounts;
  // When s_data.dat was read and found sound: its lines, classes ascending.
  // Empty otherwise.
  std::vector<FrequencyLine> classes;
  // What is wrong with s_data.dat, when it was read (classes is then empty).
  std::optional<RunFolderFault> classesFault;
};

// Reads the run in `folder` ("" for the current one) under a shared run
// lock. The rules:
// - stat.dat: a settings line, then a count that is a whole number from 1 to
//   2^53, a mean, a maximum and a minimum that are whole results from 0 to
//   2^53 with the maximum not below the minimum, not more than
//   kWidestResultSpan apart, and the mean between them;
// - data.dat: exactly as many records as the count, each a whole number
//   between the minimum and the maximum, both of which occur, and whose mean
//   is stat.dat's to its six decimals (and to the rounding of a sum beyond
//   2^53);
// - s_data.dat: lines of a class and its count, classes whole, ascending and
//   from the minimum on, no further above it than kWidestResultSpan, counts
//   whole and adding up to stat.dat's count (dicefreq leaves the table of an
//   earlier run in place).
// Returns the first fault found in stat.dat or data.dat when a rule is broken
// (*run is then left part-filled), else nothing; s_data.dat's goes to
// run->classesFault.
std::optional<RunFolderFault> readRunFolder(common::FileSystem& files,
                                            const std::string& folder,
                                            RunReading reading, RunFolder* run);

// How a writer puts a run's two files in its folder.
enum class RunWriting {
  // dicetrial's way: both files are emptied before the first trial, each
  // data.dat record is on disk as its trial ends, stat.dat follows the last.
  kInPlace,
  // Both files are written beside their names and put in their place
  // together at the end: a run that fails, or is killed, leaves the folder's
  // earlier run whole. A symbolic link planted at either name is replaced,
  // never written through.
  kReplacing,
};

// Writes one run's data.dat and stat.dat under the run lock.
class RunFolderWriter {
 public:
  // `files` must outlive the writer; `folder` is "" for the current one.
  RunFolderWriter(common::FileSystem& files, std::string folder,
                  RunWriting writing);
  // A run not finished is abandoned: replacing, the earlier files stay.
  ~RunFolderWriter();
  RunFolderWriter(const RunFolderWriter&) = delete;
  RunFolderWriter& operator=(const RunFolderWriter&) = delete;

  // Takes the run lock: data.dat's, then stat.dat's. False, holding nothing
  // and leaving the files as they are, when another process holds a lock on
  // either: a run writing them, or a reader such as dicefreq.
  bool lock();
  // Creates data.dat, then stat.dat (replacing: their new versions).
  // REQUIRES: lock() returned true.
  void create();
  // Whether `file` (kData or kStat) could not be created, or a write to it
  // has failed.
  bool failed(RunFile file) const;
  // The stream of `file` (kData or kStat), for a caller that must watch it.
  // REQUIRES: create() was called.
  const common::OutputStream& stream(RunFile file) const;

  // Writes the data.dat record of one valid trial and counts it for stat.dat.
  void addResult(double result);
  // Writes stat.dat: `settings`, then the figures of the results added.
  void writeStat(const StatSettings& settings);
  // Closes stat.dat, then data.dat, and gives the lock back. Replacing, both
  // files take their places when `keep` and neither failed; otherwise the
  // earlier ones stay. Returns whether the folder holds this run whole.
  bool finish(bool keep);

 private:
  common::FileSystem& files_;
  std::string folder_;
  RunWriting writing_;
  std::unique_ptr<common::FileLock> dataLock_;
  std::unique_ptr<common::FileLock> statLock_;
  std::optional<common::OutputStream> data_;
  std::optional<common::OutputStream> stat_;
  RunningStats results_;
  bool finished_ = false;
};

}  // namespace dice

#endif  // DICE_RUN_FOLDER_H_
