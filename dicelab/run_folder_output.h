// The data.dat and stat.dat of `simulate --data-dir`, written by dice's one
// writer so that dicefreq, plot and check read them as they read dicetrial's:
// one data.dat record per valid trial in trial order, and stat.dat after the
// last. They take their places at the end, under the run lock, so that the
// folder holds its earlier run until the new one is whole.
#ifndef DICELAB_RUN_FOLDER_OUTPUT_H_
#define DICELAB_RUN_FOLDER_OUTPUT_H_

#include <optional>
#include <string>

#include "common/file_system.h"
#include "dice/engine_settings.h"
#include "dice/run_folder.h"
#include "study/simulation.h"

namespace dicelab {

class RunFolderOutput : public study::ResultSink {
 public:
  enum class Opening { kOpen, kBusy, kFailed };
  // Makes `folder` (and its parents) if missing, takes the run lock and
  // starts both files. Unless kOpen, puts a message naming the folder or
  // file in `*error`; the folder is then as it was.
  Opening open(const std::string& folder, std::string* error);

  void takeResults(std::span<const std::int64_t> validInOrder) override;

  // Writes stat.dat for `settings` and the results taken, then puts both
  // files in place. On a failed write (now or earlier) puts a message in
  // `*error`: the folder keeps its earlier run.
  bool finish(const dice::EngineSettings& settings, std::string* error);

 private:
  common::DirectoryFileSystem files_;
  std::string folder_;
  std::optional<dice::RunFolderWriter> writer_;
};

}  // namespace dicelab

#endif  // DICELAB_RUN_FOLDER_OUTPUT_H_
