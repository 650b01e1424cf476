/*
 * Reads the results a run left in a folder into a FolderResults. readFolderResults reads stat.dat
 * first, because the other two readers check their input against its count, minimum and maximum.
 * It then reads the class table of s_data.dat if that file opens, and reads data.dat's individual
 * results only when no classes came from it. Each reader writes a message naming the path into
 * *error and returns false, and it may leave contents partly filled when it does.
 */
#include "dicelab/folder_results.h"

#include <algorithm>
#include <cmath>

#include "common/file_system.h"
#include "dicelab/result_chart.h"
#include "dicelab/translation.h"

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
    *error = trFormat("cannot read {}", path);
    return false;
  }
  dice::StatFileContents stat = dice::readStatFile(statFile);
  // Each test is written as a negated comparison, so a NaN count, mean or extreme fails as well. A
  // count of 0 or 1e16 is refused, and so is a minimum above the maximum.
  if (!stat.complete() || !(*stat.count >= 1) || *stat.count > kMostTrials ||
      !(*stat.minimum <= *stat.maximum)) {
    *error = trFormat(
        "{} is damaged: it needs a settings line, a count of 1 or more, a "
        "mean, a maximum and a minimum not above it",
        path);
    return false;
  }
  // The negation also refuses a NaN span. Minimum 0 and maximum 67108865 give a span of 2^26 + 1,
  // one over the bound, and are refused.
  if (!(*stat.maximum - *stat.minimum <= kWidestSpan)) {
    *error = trFormat("{}: the results spread too wide to draw", path);
    return false;
  }
  // A line too long to keep whole is no line dicetrial writes.
  contents->settingsText = std::string(stat.settingsText->shown());
  // settings is whatever parseStatSettings makes of the same shown text that settingsText keeps.
  contents->settings = dice::parseStatSettings(stat.settingsText->shown());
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
    *error = trFormat("cannot read {}", path);
    return false;
  }
  // Reads exactly `count` records, counting with a double to match the field's type; records after
  // that are never read.
  for (double read = 0; read < contents->count; ++read) {
    double result = 0;
    if (!dice::readResultRecord(dataFile, &result)) {
      *error = trFormat("{} holds fewer results than stat.dat counts", path);
      return false;
    }
    // A whole result inside [minimum, maximum] fits the int64 cast below, and the histogram's span
    // stays within kWidestSpan.
    if (result != std::floor(result) || result < contents->minimum ||
        result > contents->maximum) {
      *error = trFormat(
          "{} holds a result that is not a whole number between the minimum "
          "and maximum of stat.dat",
          path);
      return false;
    }
    contents->results.add(static_cast<std::int64_t>(result));
  }
  return true;
}

// The classes of s_data.dat; true with no class when there is no such file.
bool readClasses(common::FileSystem& files, const std::string& path,
                 FolderResults* contents, std::string* error) {
  common::InputStream table = files.openTextFileForReading(path);
  // A missing table is not an error: classes stay empty, so readFolderResults falls back to
  // data.dat.
  if (!table.isOpen()) return true;
  std::optional<std::vector<dice::FrequencyLine>> lines =
      dice::readFrequencyFile(table);
  double counted = 0;
  // A table that fails to parse, or one with no lines, counts as damaged.
  bool ordered = lines && !lines->empty();
  for (std::size_t i = 0; ordered && i < lines->size(); ++i) {
    const dice::FrequencyLine& line = (*lines)[i];
    // Midpoints must be whole, not below the minimum, at most kWidestSpan above it, and strictly
    // rising, so a repeated class fails. The loop stops at the first bad line.
    ordered = line.count >= 0 && line.midpoint == std::floor(line.midpoint) &&
              line.midpoint >= contents->minimum &&
              line.midpoint - contents->minimum <= kWidestSpan &&
              (i == 0 || line.midpoint > (*lines)[i - 1].midpoint);
    counted += line.count;
  }
  if (!ordered) {
    *error = trFormat(
        "{} is damaged: it needs lines of a class and its count, in "
        "ascending order from the minimum of stat.dat",
        path);
    return false;
  }
  // dicetrial leaves an older table in place: it must count this run.
  if (counted != contents->count) {
    *error = trFormat(
        "{} counts {} results where stat.dat counts {}: it belongs to another "
        "run (remove it to draw data.dat)",
        path, static_cast<std::uint64_t>(counted),
        static_cast<std::uint64_t>(contents->count));
    return false;
  }
  contents->classes = std::move(*lines);
  // A single class reaches at least from the minimum to the maximum.
  double single = 2 * (contents->classes[0].midpoint - contents->minimum) + 1;
  contents->classWidth =
      classWidthOf(contents->classes,
                   static_cast<std::int32_t>(std::max(
                       single, contents->maximum - contents->minimum + 1)));
  return true;
}

}  // namespace

bool readFolderResults(const std::string& folder, FolderResults* contents,
                       std::string* error) {
  common::DirectoryFileSystem files;
  // Adds '/' unless the folder is empty or already ends in one. An empty folder leaves the plain
  // names, such as "stat.dat".
  std::string base =
      folder.empty() || folder.back() == '/' ? folder : folder + "/";
  if (!readStat(files, base + "stat.dat", contents, error) ||
      !readClasses(files, base + "s_data.dat", contents, error)) {
    return false;
  }
  // data.dat is read only when s_data.dat gave no classes.
  return !contents->classes.empty() ||
         readData(files, base + "data.dat", contents, error);
}

}  // namespace dicelab
