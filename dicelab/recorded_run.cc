/*
 * Reads a finished run's stat.dat for its settings, count and mean, then each result of data.dat,
 * and accepts the pair only when both parse and agree. readRecordedRun chains readStat and
 * readData with &&. So data.dat is opened only after stat.dat passed, and the first failure's
 * message is the one left in *error. Results are added to run->results as they are read, so a
 * failing data.dat can leave some of them there.
 */
#include "dicelab/recorded_run.h"

#include <cmath>

#include "dicelab/number_format.h"

namespace dicelab {

namespace {

// Results far beyond any trial's and still exact in a double.
constexpr double kLargestResult = 9007199254740992.0;  // 2^53

// NaN fails every comparison and so is refused, as are negatives, fractions and values above 2^53.
bool isWholeResult(double value) {
  return value >= 0.0 && value <= kLargestResult && std::floor(value) == value;
}

bool readStat(common::FileSystem& files, const std::string& path,
              RecordedRun* run, std::uint64_t* count, std::string* error) {
  common::InputStream stream = files.openTextFileForReading(path);
  if (!stream.isOpen()) {
    *error = "cannot open " + path;
    return false;
  }
  dice::StatFileContents contents = dice::readStatFile(stream);
  if (stream.bad()) {
    *error = "could not read " + path;
    return false;
  }
  if (!contents.settingsText) {
    *error = path + " is empty: the run did not finish";
    return false;
  }
  std::optional<dice::StatSettings> entered =
      dice::parseStatSettings(contents.settingsText->shown());
  if (!entered) {
    *error = path + " is damaged: its first line is not a settings line "
                    "such as 4D6/追加:1/修正:0";
    return false;
  }
  if (!contents.count) {
    *error = path + " is damaged: it ends before the count, mean, maximum "
                    "and minimum";
    return false;
  }
  if (!isWholeResult(*contents.count)) {
    *error = path + " is damaged: its count " + formatShortest(*contents.count) +
             " is not a whole number";
    return false;
  }
  // With no valid trial the mean is a not-a-number text that ends the
  // reading early: the count alone tells.
  if (*contents.count == 0.0) {
    *error = path + " records no valid trial: there is nothing to check";
    return false;
  }
  if (!contents.complete()) {
    *error = path + " is damaged: it ends before the count, mean, maximum "
                    "and minimum";
    return false;
  }
  run->entered = *entered;
  run->recordedMean = *contents.mean;
  *count = static_cast<std::uint64_t>(*contents.count);
  return true;
}

bool readData(common::FileSystem& files, const std::string& path,
              std::uint64_t count, RecordedRun* run, std::string* error) {
  common::InputStream stream = files.openTextFileForReading(path);
  if (!stream.isOpen()) {
    *error = "cannot open " + path;
    return false;
  }
  // The sum is held in long double to widen it for the mean compared below.
  long double sum = 0;
  std::uint64_t read = 0;
  double value = 0.0;
  while (dice::readResultRecord(stream, &value)) {
    ++read;
    if (!isWholeResult(value)) {
      *error = path + " is damaged: record " + std::to_string(read) + ", " +
               formatShortest(value) + ", is not a result of a trial";
      return false;
    }
    run->results.add(static_cast<std::int64_t>(value));
    sum += value;
  }
  if (stream.bad()) {
    *error = "could not read " + path;
    return false;
  }
  // The loop stopped before the end without a read error, so the next record did not parse: "xx"
  // as the second record is reported as record 2.
  if (!stream.eof()) {
    *error = path + " is damaged: record " + std::to_string(read + 1) +
             " is not a number";
    return false;
  }
  // Catches records both missing and extra against the count.
  if (read != count) {
    *error = path + " holds " + std::to_string(read) +
             " results where stat.dat counts " + std::to_string(count) +
             ": the files are not from one finished run";
    return false;
  }
  // The tolerance is half a unit of the sixth decimal, 5e-7, plus a relative term for large means.
  // Results 17, 26 and 14 average 19, far from 18.666667.
  double mean = static_cast<double>(sum / static_cast<long double>(read));
  // stat.dat keeps six decimals of the mean.
  if (std::abs(mean - run->recordedMean) > 5e-7 + 1e-15 * std::abs(mean)) {
    *error = "the mean of " + path + ", " + formatShortest(mean) +
             ", is not the mean in stat.dat, " +
             formatFixed(run->recordedMean, 6) +
             ": the files are not from one run";
    return false;
  }
  return true;
}

}  // namespace

bool readRecordedRun(common::FileSystem& files, const std::string& folder,
                     RecordedRun* run, std::string* error) {
  std::uint64_t count = 0;
  // "run" becomes "run/" and a trailing slash is kept, while an empty folder leaves the bare file
  // names.
  std::string base =
      folder.empty() || folder.back() == '/' ? folder : folder + "/";
  return readStat(files, base + "stat.dat", run, &count, error) &&
         readData(files, base + "data.dat", count, run, error);
}

}  // namespace dicelab
