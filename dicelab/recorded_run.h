// A finished run as dicetrial or `dicelab simulate --data-dir` leaves it in a
// folder: stat.dat and data.dat, read through their one reader and checked
// against each other.
#ifndef DICELAB_RECORDED_RUN_H_
#define DICELAB_RECORDED_RUN_H_

#include <cstdint>
#include <string>

#include "common/file_system.h"
#include "dice/result_files.h"
#include "study/result_histogram.h"

namespace dicelab {

struct RecordedRun {
  dice::StatSettings entered;      // the settings line, as the user entered it
  study::ResultHistogram results;  // every record of data.dat
  double recordedMean = 0.0;       // line 3 of stat.dat
};

// Reads `folder`/stat.dat and `folder`/data.dat from `files`. Refuses, with a
// one-line message naming the file in `*error`:
// - a file that is missing or cannot be read;
// - an empty stat.dat (a run stopped before its end leaves one), a first line
//   that is no settings line, a count, mean, maximum or minimum missing;
// - a count that is not a whole number, or 0 (no valid trial to check);
// - a data.dat record that is not a number or not a whole result >= 0;
// - fewer or more records than the count, or a mean of the records that
//   differs from the recorded one beyond its six decimals: the two files are
//   then not from one run.
bool readRecordedRun(common::FileSystem& files, const std::string& folder,
                     RecordedRun* run, std::string* error);

}  // namespace dicelab

#endif  // DICELAB_RECORDED_RUN_H_
