#include "dicelab/folder_results.h"

#include <cmath>

#include "common/file_system.h"

namespace dicelab {
namespace {

// No run plays more trials than simulate's limit.
constexpr double kMostTrials = 1e15;
// A histogram takes memory for every result between the extremes: 512 MiB
// at most, the bound dicefreq puts on its classes.
constexpr double kWidestSpan = 1 << 26;

bool readStat(common::FileSystem& files, const std::string& path,
              FolderResults* contents, std::string* error) {
  common::InputStream statFile = files.openTextFileForReading(path);
  if (!statFile.isOpen()) {
    *error = "cannot read " + path;
    return false;
  }
  dice::StatFileContents stat = dice::readStatFile(statFile);
  if (!stat.complete() || !(*stat.count >= 1) || *stat.count > kMostTrials ||
      !(*stat.minimum <= *stat.maximum)) {
    *error = path +
             " is damaged: it needs a settings line, a count of 1 or "
             "more, a mean, a maximum and a minimum not above it";
    return false;
  }
  if (!(*stat.maximum - *stat.minimum <= kWidestSpan)) {
    *error = path + ": the results spread too wide to draw";
    return false;
  }
  contents->settingsText = *stat.settingsText;
  contents->settings = dice::parseStatSettings(*stat.settingsText);
  contents->count = *stat.count;
  contents->mean = *stat.mean;
  contents->minimum = *stat.minimum;
  contents->maximum = *stat.maximum;
  return true;
}

bool readData(common::FileSystem& files, const std::string& path,
              FolderResults* contents, std::string* error) {
  common::InputStream dataFile = files.openTextFileForReading(path);
  if (!dataFile.isOpen()) {
    *error = "cannot read " + path;
    return false;
  }
  for (double read = 0; read < contents->count; ++read) {
    double result = 0;
    if (!dice::readResultRecord(dataFile, &result)) {
      *error = path + " holds fewer results than stat.dat counts";
      return false;
    }
    if (result != std::floor(result) || result < contents->minimum ||
        result > contents->maximum) {
      *error = path +
               " holds a result that is not a whole number between the "
               "minimum and maximum of stat.dat";
      return false;
    }
    contents->results.add(static_cast<std::int64_t>(result));
  }
  return true;
}

}  // namespace

bool readFolderResults(const std::string& folder, FolderResults* contents,
                       std::string* error) {
  common::DirectoryFileSystem files;
  std::string base =
      folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return readStat(files, base + "stat.dat", contents, error) &&
         readData(files, base + "data.dat", contents, error);
}

}  // namespace dicelab
