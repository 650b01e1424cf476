// The data.dat and stat.dat of a simulation, written with dice's own writers
// so that dicefreq reads them as it reads dicetrial's: one data.dat record per
// valid trial in trial order, and stat.dat after the last trial.
#ifndef DICELAB_RESULT_FOLDER_H_
#define DICELAB_RESULT_FOLDER_H_

#include <optional>
#include <string>

#include "common/output_stream.h"
#include "dice/engine_settings.h"
#include "dice/running_stats.h"
#include "study/simulation.h"

namespace dicelab {

class ResultFolder : public study::ResultSink {
 public:
  // Makes `folder` (and its parents) if missing, then creates or empties
  // both files, as dicetrial does before its first trial. On failure puts a
  // message naming the folder or file in `*error`.
  bool open(const std::string& folder, std::string* error);

  void takeResults(std::span<const std::int64_t> validInOrder) override;

  // Writes stat.dat for `settings` and the results taken, and closes both
  // files. On a failed write (now or earlier) puts a message naming the file
  // in `*error`; the other file is finished all the same.
  bool finish(const dice::EngineSettings& settings, std::string* error);

 private:
  std::string folder_;
  std::optional<common::OutputStream> data_;
  std::optional<common::OutputStream> stat_;
  dice::RunningStats results_;
};

}  // namespace dicelab

#endif  // DICELAB_RESULT_FOLDER_H_
