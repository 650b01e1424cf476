// data.dat and stat.dat, the results a dicetrial run leaves for dicefreq.
//
// data.dat: one record per valid trial, the result in fixed notation and a
// line end, written as the trial happens so that every record on disk is
// complete. stat.dat: five lines after the last trial: the settings line
// (diceCount "D" faces "/追加:" extraDice "/修正:" correctionRule, as
// entered), then the count, mean, maximum and minimum of the results in fixed
// notation.
#ifndef DICETRIAL_RESULT_FILES_H_
#define DICETRIAL_RESULT_FILES_H_

#include <string>

#include "common/file_system.h"
#include "common/output_stream.h"
#include "dicetrial/experiment_settings.h"
#include "dicetrial/running_stats.h"

void writeResultRecord(OutputStream& dataFile, double result);
void writeStatFile(OutputStream& statFile, const ExperimentSettings& settings,
                   const RunningStats& resultStats);

// One result file of a run. The run goes on whatever happens to the file, but
// the user is told, once, when it cannot be created or a write to it fails:
// a result that silently goes missing is worse than a warning line.
class ResultFile {
 public:
  // Creates (or empties) `name`; warns on `console` if that fails.
  // `console` must outlive this object.
  ResultFile(FileSystem& files, const std::string& name, OutputStream& console);

  OutputStream& stream() { return stream_; }
  // Warns once when the file's stream has failed since it was created.
  void checkWrites();
  // Delivers what is left and closes the file, warning if that fails.
  void close();

 private:
  std::string name_;
  OutputStream& console_;
  OutputStream stream_;
  bool warned_ = false;
};

#endif  // DICETRIAL_RESULT_FILES_H_
