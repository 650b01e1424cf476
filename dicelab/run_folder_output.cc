/*
 * Writes the run folder of simulate --data-dir through dice's run-folder writer. open makes the
 * folder, takes the run lock and creates both files. takeResults passes each valid result on.
 * finish writes stat.dat and asks the writer to put the files in place. takeResults and finish
 * dereference writer_, so they need an open that returned kOpen.
 */
#include "dicelab/run_folder_output.h"

#include <filesystem>
#include <system_error>

#include "dice/result_files.h"
#include "dicelab/translation.h"

namespace dicelab {

RunFolderOutput::Opening RunFolderOutput::open(const std::string& folder,
                                               std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure || !std::filesystem::is_directory(folder)) {
    *error = failure ? trFormat("cannot make the folder {} ({})", folder,
                                failure.message())
                     : trFormat("cannot make the folder {}", folder);
    return Opening::kFailed;
  }
  folder_ = folder;
  // The writer works through files_, a member, so the file system it uses lives as long as this
  // output.
  writer_.emplace(files_, folder, dice::RunWriting::kReplacing);
  if (!writer_->lock()) {
    // The writer is dropped before anything is created, so a busy folder is left untouched.
    writer_.reset();
    *error = trFormat(
        "another program holds {}: a run writing there (dicetrial or dicelab "
        "simulate --data-dir) or dicefreq reading there; nothing was written",
        dice::runFilePath(folder, dice::RunFile::kData));
    return Opening::kBusy;
  }
  writer_->create();
  // Both files are checked after create. On either failure the writer is finished with false and
  // dropped, so the later calls never see a half-made writer.
  for (dice::RunFile file : {dice::RunFile::kData, dice::RunFile::kStat}) {
    if (writer_->failed(file)) {
      *error = trFormat("cannot create {}", dice::runFilePath(folder, file));
      writer_->finish(false);
      writer_.reset();
      return Opening::kFailed;
    }
  }
  return Opening::kOpen;
}

void RunFolderOutput::takeResults(std::span<const std::int64_t> validInOrder) {
  for (std::int64_t result : validInOrder) {
    // Fed in trial order, one double at a time, as dicetrial feeds its own:
    // the mean in stat.dat then has the very same rounding.
    writer_->addResult(static_cast<double>(result));
  }
}

bool RunFolderOutput::finish(const dice::EngineSettings& settings,
                             std::string* error) {
  writer_->writeStat(dice::statSettingsOf(settings));
  // true means both files were written and put in place. Otherwise the per-file failure flags
  // below tell a failed write from a failed placement.
  if (writer_->finish(true)) return true;
  bool dataFailed = writer_->failed(dice::RunFile::kData);
  bool statFailed = writer_->failed(dice::RunFile::kStat);
  std::string data = dice::runFilePath(folder_, dice::RunFile::kData);
  std::string stat = dice::runFilePath(folder_, dice::RunFile::kStat);
  // If neither file failed, the writes went through and only putting the files in place went
  // wrong, which is the final branch.
  if (dataFailed && statFailed) {
    *error = trFormat(
        "could not write {} and {}; the folder keeps its earlier files", data,
        stat);
  } else if (dataFailed || statFailed) {
    *error = trFormat("could not write {}; the folder keeps its earlier files",
                      dataFailed ? data : stat);
  } else {
    *error = trFormat("could not put {} and {} in place", data, stat);
  }
  return false;
}

}  // namespace dicelab
