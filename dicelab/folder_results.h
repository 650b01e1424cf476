// The results a run left in a folder, read through dice's own readers:
// stat.dat, then the classes of s_data.dat when it is there, else the
// results of data.dat (as many as stat.dat counts).
#ifndef DICELAB_FOLDER_RESULTS_H_
#define DICELAB_FOLDER_RESULTS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dice/frequency_file.h"
#include "dice/result_files.h"
#include "study/result_histogram.h"

namespace dicelab {

struct FolderResults {
  std::string settingsText;  // the first line of stat.dat
  // Its fields, when it is a settings line as dicetrial writes it.
  std::optional<dice::StatSettings> settings;
  double count = 0;  // valid trials, from stat.dat
  double mean = 0;
  double minimum = 0;
  double maximum = 0;
  // From s_data.dat, ascending, when it was there; else empty.
  std::vector<dice::FrequencyLine> classes;
  std::int32_t classWidth = 1;
  // From data.dat when s_data.dat was not there.
  study::ResultHistogram results;
};

// Reads the folder. On failure puts a message naming the file and what is
// wrong with it in `*error` and returns false.
bool readFolderResults(const std::string& folder, FolderResults* contents,
                       std::string* error);

}  // namespace dicelab

#endif  // DICELAB_FOLDER_RESULTS_H_
