#include "dicelab/result_folder.h"

#include <filesystem>
#include <system_error>

#include "common/file_system.h"
#include "dice/result_files.h"

namespace dicelab {

bool ResultFolder::open(const std::string& folder, std::string* error) {
  std::error_code failure;
  std::filesystem::create_directories(folder, failure);
  if (failure || !std::filesystem::is_directory(folder)) {
    *error = "cannot make the folder " + folder +
             (failure ? " (" + failure.message() + ")" : std::string());
    return false;
  }
  folder_ = folder;
  common::DirectoryFileSystem files;
  for (auto [name, stream] : {std::pair{"data.dat", &data_},
                              std::pair{"stat.dat", &stat_}}) {
    stream->emplace(files.createTextFile(folder + "/" + name));
    if (!(*stream)->isOpen()) {
      *error = "cannot create " + folder + "/" + name;
      return false;
    }
  }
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
  dice::StatSettings entered{settings.diceCount, settings.faces,
                             settings.extraDice,
                             settings.correctionRule ? 1 : 0};
  dice::writeStatFile(*stat_, entered, results_);
  stat_->close();
  data_->close();
  std::string failed;
  if (data_->fail()) failed = folder_ + "/data.dat";
  if (stat_->fail()) failed += (failed.empty() ? "" : " and ") + folder_ + "/stat.dat";
  if (failed.empty()) return true;
  *error = "could not write " + failed + "; the results there are incomplete";
  return false;
}

}  // namespace dicelab
