/*
 * Reads and writes a run's folder. readRunFolder takes shared locks on data.dat then stat.dat,
 * reads stat.dat first because its count, extremes and mean bound what data.dat may hold, then
 * data.dat, then s_data.dat when asked, whose fault is stored apart rather than returned. Each
 * check returns a RunFolderFault built by faultIn, so the first broken rule ends the reading.
 * RunFolderWriter takes the same locks exclusively, creates both files, streams results to
 * data.dat while RunningStats gathers the figures, and finish either leaves the files where they
 * were written or commits the replacements, data.dat first.
 */
#include "dice/run_folder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "common/text_input.h"

namespace dice {

namespace {

using common::InputStream;

bool isWholeFigure(double value) {
  // NaN fails every comparison and so is refused too; e.g. 26 passes, 3.5 and -1 fail.
  return value >= 0 && value <= kLargestRunFigure && std::floor(value) == value;
}

// How far a mean in stat.dat may lie from the true mean of `count` whole
// results up to `largest`: it keeps six decimals, and its writer sums the
// results one by one in doubles, exactly while the sum stays below 2^53 and
// then within a rounding of the sum at each step.
double meanSlack(double mean, double count, double largest) {
  // While count * largest stays below 2^53 every partial sum of whole results is exact, so only
  // the six-decimal rounding counts; beyond it each of the `count` additions may round, adding
  // about count * 2^-53 of the mean. E.g. 3 results up to 26: 78 is below 2^53, so the slack is
  // 5e-7 + 1e-15 * |mean|.
  double sumRounding =
      count * largest < kLargestRunFigure ? 0.0 : count * 0x1p-53;
  return 5e-7 + (1e-15 + sumRounding) * std::abs(mean);
}

RunFolderFault faultIn(RunFile file, RunFault fault, std::uint64_t line = 0,
                       double value = 0, double expected = 0) {
  RunFolderFault found;
  found.fault = fault;
  found.file = file;
  found.line = line;
  found.value = value;
  found.expected = expected;
  return found;
}

// The checks run in an order where each may rely on the ones before: the count before the mean,
// since a zero count comes with an unreadable mean; the extremes before the slack, which uses the
// maximum; the spread before readData sizes its counts by it.
std::optional<RunFolderFault> readStat(InputStream& in, RunFolder* run) {
  constexpr RunFile kFile = RunFile::kStat;
  StatFileContents stat = readStatFile(in);
  // A system read error is told apart from a file that merely ends early.
  if (in.bad()) return faultIn(kFile, RunFault::kReadFailed);
  if (!stat.settingsText) return faultIn(kFile, RunFault::kUnfinished);
  std::optional<StatSettings> settings;
  // A token that was cut short is refused without parsing the part of it that was kept.
  if (!stat.settingsText->cut()) {
    settings = parseStatSettings(stat.settingsText->shown());
  }
  if (!settings) return faultIn(kFile, RunFault::kNoSettingsLine, 1);
  run->settings = *settings;

  if (!stat.count) return faultIn(kFile, RunFault::kTooShort, 2);
  double count = *stat.count;
  // With no valid trial the mean is a not-a-number text that ends the
  // reading early: the count alone tells.
  if (count == 0) return faultIn(kFile, RunFault::kNoValidTrial, 2);
  if (!isWholeFigure(count)) {
    return faultIn(kFile, RunFault::kBadCount, 2, count);
  }
  if (!stat.mean) return faultIn(kFile, RunFault::kTooShort, 3);
  if (!stat.maximum) return faultIn(kFile, RunFault::kTooShort, 4);
  if (!stat.minimum) return faultIn(kFile, RunFault::kTooShort, 5);
  double mean = *stat.mean;
  double maximum = *stat.maximum;
  double minimum = *stat.minimum;
  if (!isWholeFigure(maximum)) {
    return faultIn(kFile, RunFault::kBadExtreme, 4, maximum);
  }
  if (!isWholeFigure(minimum)) {
    return faultIn(kFile, RunFault::kBadExtreme, 5, minimum);
  }
  if (maximum < minimum) {
    return faultIn(kFile, RunFault::kReversedExtremes, 4, maximum, minimum);
  }
  double slack = meanSlack(mean, count, maximum);
  // Written negated so that a NaN mean, which fails both comparisons, is refused.
  if (!(mean >= minimum - slack && mean <= maximum + slack)) {
    return faultIn(kFile, RunFault::kMeanOutsideExtremes, 3, mean);
  }
  // Bounds the counts readData may grow to 2^26 + 1 entries.
  if (maximum - minimum > kWidestResultSpan) {
    return faultIn(kFile, RunFault::kTooSpread, 0, maximum - minimum);
  }
  // The casts are exact: isWholeFigure has already held each value to whole numbers from 0 to
  // 2^53.
  run->count = static_cast<std::uint64_t>(count);
  run->mean = mean;
  run->maximum = static_cast<std::int64_t>(maximum);
  run->minimum = static_cast<std::int64_t>(minimum);
  return std::nullopt;
}

std::optional<RunFolderFault> readData(InputStream& in, RunFolder* run) {
  constexpr RunFile kFile = RunFile::kData;
  const double count = static_cast<double>(run->count);
  // readStat has passed, so the count is at least 1 and the maximum is not below the minimum,
  // which puts span between 1 and 2^26 + 1.
  const std::size_t span =
      static_cast<std::size_t>(run->maximum - run->minimum) + 1;
  std::vector<std::uint64_t>& counts = run->resultCounts;
  long double sum = 0;
  std::uint64_t read = 0;
  double result = 0;
  while (readResultRecord(in, &result)) {
    ++read;
    // Checked before the record is used, so an over-long file is refused at record count + 1
    // without reading on.
    if (read > run->count) {
      return faultIn(kFile, RunFault::kMoreResults, read, 0, count);
    }
    // The negated range test also refuses NaN; infinity is whole by floor but falls outside the
    // range.
    if (std::floor(result) != result ||
        !(result >= static_cast<double>(run->minimum) &&
          result <= static_cast<double>(run->maximum))) {
      return faultIn(kFile, RunFault::kNotAResult, read, result);
    }
    // E.g. minimum 13 and result 17 give index 4.
    auto index = static_cast<std::size_t>(static_cast<std::int64_t>(result) -
                                          run->minimum);
    if (index >= counts.size()) {
      // Grows to at least index + 1, doubling where that is more and never past span: from empty,
      // index 4 gives 5 entries, then index 5 gives max(6, 10) = 10, capped at span.
      counts.resize(std::min(std::max(index + 1, 2 * counts.size()), span));
    }
    ++counts[index];
    // Summed in long double rather than in the doubles of stat.dat's writer.
    sum += result;
  }
  if (in.bad()) return faultIn(kFile, RunFault::kReadFailed);
  // A record that cannot be read at all stops the reader before the end.
  if (!in.eof()) return faultIn(kFile, RunFault::kNotANumber, read + 1);
  if (read < run->count) {
    return faultIn(kFile, RunFault::kFewerResults, 0,
                   static_cast<double>(read), count);
  }
  // read equals run->count here, which is at least 1, so the division never meets zero.
  double mean = static_cast<double>(sum / static_cast<long double>(read));
  // Negated so that a NaN mean counts as differing.
  if (!(std::abs(mean - run->mean) <=
        meanSlack(mean, count, static_cast<double>(run->maximum)))) {
    return faultIn(kFile, RunFault::kMeanDiffers, 0, mean, run->mean);
  }
  // The counts grow with the results read, so that memory follows them
  // rather than what stat.dat claims.
  if (counts.size() < span || counts.back() == 0) {
    // A size below span means no result reached the maximum; doubling can reach span without it,
    // hence the check on back() as well.
    return faultIn(kFile, RunFault::kExtremeMissing, 4, 0,
                   static_cast<double>(run->maximum));
  }
  if (counts.front() == 0) {
    return faultIn(kFile, RunFault::kExtremeMissing, 5, 0,
                   static_cast<double>(run->minimum));
  }
  return std::nullopt;
}

std::optional<RunFolderFault> readClasses(InputStream& in, RunFolder* run) {
  constexpr RunFile kFile = RunFile::kClasses;
  const double minimum = static_cast<double>(run->minimum);
  double counted = 0;
  // Starting from minus infinity lets the first line pass the ascending check and be judged only
  // by the others.
  double previous = -std::numeric_limits<double>::infinity();
  std::uint64_t number = 0;
  FrequencyLine line;
  for (;;) {
    FrequencyLineRead read = readFrequencyLine(in, &line);
    if (read == FrequencyLineRead::kEnd) break;
    ++number;
    if (read == FrequencyLineRead::kDamaged) {
      return faultIn(kFile, RunFault::kNotANumber, number);
    }
    // Strictly ascending: two lines with class 5 in a row are refused at the second.
    if (!isWholeFigure(line.midpoint) || line.midpoint <= previous ||
        line.midpoint < minimum ||
        line.midpoint - minimum > kWidestResultSpan) {
      return faultIn(kFile, RunFault::kBadClass, number, line.midpoint);
    }
    if (!isWholeFigure(line.count)) {
      return faultIn(kFile, RunFault::kBadClassCount, number, line.count);
    }
    previous = line.midpoint;
    counted += line.count;
    run->classes.push_back(line);
  }
  if (in.bad()) return faultIn(kFile, RunFault::kReadFailed);
  // The class counts are whole and summed in a double, so they must equal stat.dat's count
  // exactly.
  if (counted != static_cast<double>(run->count)) {
    return faultIn(kFile, RunFault::kClassesOfAnotherRun, 0, counted,
                   static_cast<double>(run->count));
  }
  return std::nullopt;
}

}  // namespace

const char* runFileName(RunFile file) {
  switch (file) {
    case RunFile::kStat:
      return "stat.dat";
    case RunFile::kData:
      return "data.dat";
    case RunFile::kClasses:
      return "s_data.dat";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

std::string runFilePath(const std::string& folder, RunFile file) {
  if (folder.empty()) return runFileName(file);
  // E.g. "runs" and "runs/" both give "runs/stat.dat".
  return folder.back() == '/' ? folder + runFileName(file)
                              : folder + "/" + runFileName(file);
}

std::optional<RunFolderFault> readRunFolder(common::FileSystem& files,
                                            const std::string& folder,
                                            RunReading reading,
                                            RunFolder* run) {
  *run = RunFolder();
  // Files half written would read as damaged ones: better to say why.
  auto dataLock =
      files.lockFile(runFilePath(folder, RunFile::kData), common::LockKind::kShared);
  // Same order as RunFolderWriter::lock: data.dat, then stat.dat.
  if (!dataLock) return faultIn(RunFile::kData, RunFault::kBusy);
  auto statLock =
      files.lockFile(runFilePath(folder, RunFile::kStat), common::LockKind::kShared);
  if (!statLock) return faultIn(RunFile::kStat, RunFault::kBusy);

  auto open = [&](RunFile file, InputStream* stream) -> std::optional<RunFolderFault> {
    // The fault is built before opening so that openTextFileForReading can fill its openFailure;
    // it is returned only when the stream did not open.
    RunFolderFault fault = faultIn(file, RunFault::kCannotOpen);
    *stream = files.openTextFileForReading(runFilePath(folder, file),
                                           &fault.openFailure);
    if (stream->isOpen()) return std::nullopt;
    return fault;
  };
  InputStream stat(nullptr);
  if (auto fault = open(RunFile::kStat, &stat)) return fault;
  // stat.dat comes first: readData needs its count, extremes and mean.
  if (auto fault = readStat(stat, run)) return fault;

  InputStream data(nullptr);
  if (auto fault = open(RunFile::kData, &data)) return fault;
  if (auto fault = readData(data, run)) return fault;

  if (reading == RunReading::kResultsAndClasses) {
    InputStream classes(nullptr);
    // Stored in run->classesFault rather than returned, so the run stands without its table.
    run->classesFault = open(RunFile::kClasses, &classes);
    if (!run->classesFault) run->classesFault = readClasses(classes, run);
    if (run->classesFault) {
      // Any fault drops the lines read so far, so classes is empty whenever classesFault is set; a
      // missing file is then forgiven, leaving both empty.
      run->classes.clear();
      // A missing table is no fault.
      if (run->classesFault->fault == RunFault::kCannotOpen &&
          run->classesFault->openFailure.cause ==
              common::OpenFailure::Cause::kMissing) {
        run->classesFault.reset();
      }
    }
  }
  return std::nullopt;
}

RunFolderWriter::RunFolderWriter(common::FileSystem& files, std::string folder,
                                 RunWriting writing)
    : files_(files), folder_(std::move(folder)), writing_(writing) {}

RunFolderWriter::~RunFolderWriter() {
  // Only a created writer not yet finished: finish(false) gives up the replacements and releases
  // the locks.
  if (data_ && !finished_) finish(false);
}

bool RunFolderWriter::lock() {
  // Two runs writing in one folder would mix their records.
  dataLock_ = files_.lockFile(runFilePath(folder_, RunFile::kData),
                              common::LockKind::kExclusive);
  // stat.dat's lock is asked for only once data.dat's is held.
  if (dataLock_) {
    statLock_ = files_.lockFile(runFilePath(folder_, RunFile::kStat),
                                common::LockKind::kExclusive);
  }
  // A refused stat.dat lock also drops the data.dat lock, so false leaves nothing held.
  if (!statLock_) dataLock_.reset();
  return statLock_ != nullptr;
}

void RunFolderWriter::create() {
  for (auto [file, stream] : {std::pair{RunFile::kData, &data_},
                              std::pair{RunFile::kStat, &stat_}}) {
    std::string path = runFilePath(folder_, file);
    if (writing_ == RunWriting::kInPlace) {
      stream->emplace(files_.createTextFile(path));
    } else {
      stream->emplace(
          files_.createReplacement(path, common::LinkRule::kReplaceLink));
    }
  }
  // writeResultRecord requires fixed notation; stat_ gets it from writeStatFile.
  data_->setFixedNotation();
}

bool RunFolderWriter::failed(RunFile file) const {
  return stream(file).fail();
}

const common::OutputStream& RunFolderWriter::stream(RunFile file) const {
  return file == RunFile::kData ? *data_ : *stat_;
}

void RunFolderWriter::addResult(double result) {
  // Counted whether or not the write succeeds; a failed write shows up through failed() and
  // finish.
  results_.add(result);
  writeResultRecord(*data_, result);
}

void RunFolderWriter::writeStat(const StatSettings& settings) {
  writeStatFile(*stat_, settings, results_);
}

bool RunFolderWriter::finish(bool keep) {
  // Set first so that the destructor never finishes a second time.
  finished_ = true;
  // Closing comes before the check below, so the streams are judged once closed.
  stat_->close();
  data_->close();
  bool whole = !failed(RunFile::kData) && !failed(RunFile::kStat);
  if (writing_ == RunWriting::kReplacing) {
    // stat.dat follows data.dat only once data.dat is in place.
    bool dataPut = files_.finishReplacement(runFilePath(folder_, RunFile::kData),
                                            keep && whole);
    bool statPut = files_.finishReplacement(runFilePath(folder_, RunFile::kStat),
                                            dataPut);
    whole = dataPut && statPut;
  }
  // The locks are given back only after both files are settled, in the reverse of the order lock()
  // took them.
  statLock_.reset();
  dataLock_.reset();
  return whole;
}

}  // namespace dice
