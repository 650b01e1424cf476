/*
 * Writes a simulation's data.dat and stat.dat. open makes the folder and creates both files.
 * takeResults appends one record per valid result and feeds the same value to the running
 * statistics. finish writes stat.dat from those statistics and closes both files. takeResults and
 * finish use the streams that open makes, so they need a successful open first.
 */
#include "dicelab/result_folder.h"

#include <filesystem>
#include <system_error>

#include "common/file_system.h"
#include "dice/result_files.h"
#include "dicelab/translation.h"

namespace dicelab {

bool ResultFolder::open(const std::string& folder, std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  // is_directory also rejects a path that exists but is not a folder, whatever create_directories
  // reported.
  if (failure || !std::filesystem::is_directory(folder)) {
    *error = failure ? trFormat("cannot make the folder {} ({})", folder,
                                failure.message())
                     : trFormat("cannot make the folder {}", folder);
    return false;
  }
  folder_ = folder;
  common::DirectoryFileSystem files;
  // The files are created in order, so a failure on data.dat returns before stat.dat is tried.
  for (auto [name, stream] : {std::pair{"data.dat", &data_},
                              std::pair{"stat.dat", &stat_}}) {
    stream->emplace(files.createTextFile(folder + "/" + name));
    if (!(*stream)->isOpen()) {
      *error = trFormat("cannot create {}/{}", folder, name);
      return false;
    }
  }
  // Only data.dat is switched to fixed notation; stat.dat keeps its stream's default format.
  data_->setFixedNotation();
  return true;
}

void ResultFolder::takeResults(std::span<const std::int64_t> validInOrder) {
  for (std::int64_t result : validInOrder) {
    // Fed in trial order, one double at a time, as dicetrial feeds its own:
    // the mean in stat.dat then has the very same rounding.
    results_.add(static_cast<double>(result));
    dice::writeResultRecord(*data_, static_cast<double>(result));
  }
}

bool ResultFolder::finish(const dice::EngineSettings& settings,
                          std::string* error) {
  // The correction rule goes into stat.dat as 1 or 0.
  dice::StatSettings entered{settings.diceCount, settings.faces,
                             settings.extraDice,
                             settings.correctionRule ? 1 : 0};
  dice::writeStatFile(*stat_, entered, results_);
  stat_->close();
  data_->close();
  // The fail states are read only after both files are closed, so the message covers the whole
  // write.
  bool dataFailed = data_->fail();
  bool statFailed = stat_->fail();
  if (!dataFailed && !statFailed) return true;
  // The message names one file or both, depending on which stream failed.
  std::string data = folder_ + "/data.dat";
  std::string stat = folder_ + "/stat.dat";
  *error = dataFailed && statFailed
               ? trFormat("could not write {} and {}; the results there are "
                          "incomplete",
                          data, stat)
               : trFormat("could not write {}; the results there are "
                          "incomplete",
                          dataFailed ? data : stat);
  return false;
}

}  // namespace dicelab
