#include "dicefreq/frequency_analysis.h"

#include <optional>
#include <string>

#include "common/number_parse.h"
#include "common/output_stream.h"
#include "dice/frequency_file.h"
#include "dice/frequency_table.h"
#include "dice/result_files.h"

namespace dicefreq {

using common::Console;
using common::FileSystem;
using common::OutputStream;
using common::Token;
using dice::classIndex;
using dice::FrequencyTable;
using dice::kMaxClassCount;
using dice::truncatedDifference;

namespace {

constexpr std::string_view kNoDataFileMessage =
    "ファイルがありません！！（データファイル）";
constexpr std::string_view kNoStatFileMessage =
    "ファイルがありません！！（設定ファイル）";
constexpr std::string_view kDamagedFileMessage =
    "ファイルに異常が見付かりました。強制終了します。";
// The closing parenthesis is half-width, as it always has been.
constexpr std::string_view kShortageMessage =
    "データファイルが異常です。（データの個数が足りません。)";
constexpr std::string_view kInputEndedMessage =
    "階級の幅が入力されませんでした。強制終了します。";
constexpr std::string_view kUnusableExtremesMessage =
    "設定ファイルの最大値と最小値が異常です。強制終了します。";
constexpr std::string_view kTableTooLargeMessage =
    "階級の数が多すぎて処理できません。強制終了します。";
constexpr std::string_view kOutsideMessage =
    "データファイルが異常です。（範囲外のデータがあります。）";
constexpr std::string_view kNotWrittenMessage =
    "ファイルに書き込めません！！（s_data.dat）";
constexpr std::string_view kRunWritingMessage =
    "dicetrial が data.dat と stat.dat に書き込み中です。終わってから実行してください。";

constexpr std::string_view kWidthPrompt = "１つの階級の幅を指定してください：";
constexpr std::string_view kWaitMessage =
    "\n\n[[[[[ ただ今処理中です・・・。\nしばらくお待ち下さい。]]]]]";

}  // namespace

FrequencyAnalysis::FrequencyAnalysis(Console& console, FileSystem& files)
    : console_(console), files_(files) {}

ExitStatus FrequencyAnalysis::openFiles() {
  dataFile_ = files_.openTextFileForReading("data.dat");
  if (!dataFile_.isOpen()) return exitWith(kNoDataFileMessage, ExitStatus::kMissingFile);
  statFile_ = files_.openTextFileForReading("stat.dat");
  if (!statFile_.isOpen()) return exitWith(kNoStatFileMessage, ExitStatus::kMissingFile);
  // Half-written files would read as damaged ones: better to say why.
  dataLock_ = files_.lockFile("data.dat", common::LockKind::kShared);
  if (dataLock_) statLock_ = files_.lockFile("stat.dat", common::LockKind::kShared);
  if (!statLock_) return exitWith(kRunWritingMessage, ExitStatus::kMissingFile);
  return ExitStatus::kCompleted;
}

ExitStatus FrequencyAnalysis::analyse() {
  if (ExitStatus status = readSummary(); status != ExitStatus::kCompleted) return status;
  // Refused before the question: no width can make a table of these.
  if (!(maxValue_ >= minValue_) || !truncatedDifference(maxValue_, minValue_)) {
    return exitWith(kUnusableExtremesMessage, ExitStatus::kUnusableRange);
  }
  if (ExitStatus status = askClassWidth(); status != ExitStatus::kCompleted) return status;

  // maxValue falls in the last class, so the same rule gives both.
  divisionCount_ = *classIndex(maxValue_, minValue_, classWidth_);
  OutputStream& out = console_.out();
  out << "実際の分割数：" << divisionCount_;
  out.endLine();
  if (divisionCount_ >= kMaxClassCount) {
    return exitWith(kTableTooLargeMessage, ExitStatus::kUnusableRange);
  }

  out << kWaitMessage;
  out.endLine();
  out.endLine();
  return frequencyPass();
}

ExitStatus FrequencyAnalysis::readSummary() {
  OutputStream& out = console_.out();
  // Each figure is shown as soon as the ones before it are found sound.
  const dice::StatFileContents stat = dice::readStatFile(statFile_);
  if (!stat.settingsText) return abortDamagedFile();
  out << "設定：";
  console_.writeForeignToken(*stat.settingsText);
  out.endLine();

  if (!stat.count || !(*stat.count > 0)) return abortDamagedFile();
  dataCount_ = *stat.count;
  out << "データ個数：" << dataCount_;
  out.endLine();

  // The mean stands before the maximum in the file, although it is used last.
  if (!stat.maximum) return abortDamagedFile();
  recordedMean_ = *stat.mean;
  maxValue_ = *stat.maximum;
  out << "データ最大値：" << maxValue_;
  out.endLine();

  if (!stat.minimum) return abortDamagedFile();
  minValue_ = *stat.minimum;
  out << "データ最小値：" << minValue_;
  out.endLine();

  // The number of whole values from the minimum to the maximum.
  valueSpan_ = maxValue_ - minValue_ + 1;
  out << "最大値と最小値の差：" << valueSpan_;
  out.endLine();
  return ExitStatus::kCompleted;
}

ExitStatus FrequencyAnalysis::askClassWidth() {
  Token answer;
  do {
    console_.writePrompt(kWidthPrompt);
    if (!console_.readToken(&answer)) {
      // Without an end here the prompt would be written again forever. The
      // line end moves the message off the prompt's line.
      console_.out().endLine();
      return exitWith(kInputEndedMessage, ExitStatus::kInputEnded);
    }
    // A width beyond 32 bits would wrap around to some other width.
    classWidth_ =
        answer.number().intFits() ? answer.number().wrappedInt() : 0;
  } while (classWidth_ < 1);
  return ExitStatus::kCompleted;
}

ExitStatus FrequencyAnalysis::frequencyPass() {
  // A table that memory cannot hold is no fault of the width: its
  // std::bad_alloc ends the run as running out of memory does anywhere,
  // before s_data.dat is touched.
  std::optional<FrequencyTable> table;
  table.emplace(minValue_, classWidth_, divisionCount_);
  double dataSum = 0.0;
  if (ExitStatus status = countResults(*table, &dataSum); status != ExitStatus::kCompleted) {
    return status;
  }
  checkMean(dataSum);

  // The old table stays whole until the new one is.
  OutputStream sData = files_.createReplacement("s_data.dat");
  dice::writeFrequencyFile(sData, *table);
  table.reset();
  // Closed before the verdict, so that a failure on the last delivery is not
  // reported as a completed run.
  sData.close();
  if (!files_.finishReplacement("s_data.dat", !sData.fail())) {
    return exitWith(kNotWrittenMessage, ExitStatus::kOutputNotWritten);
  }

  console_.out() << "処理が完了しました。";
  console_.out().endLine();
  return ExitStatus::kCompleted;
}

ExitStatus FrequencyAnalysis::countResults(FrequencyTable& table, double* dataSum) {
  // Results are taken off one at a time, so a fractional count reads one
  // result more (2.5 reads three); results after those are never read.
  for (double remaining = dataCount_; remaining > 0; remaining -= 1) {
    double result = 0.0;
    if (!dice::readResultRecord(dataFile_, &result)) {
      return exitWith(kShortageMessage, ExitStatus::kDataShortage);
    }
    *dataSum += result;
    if (!table.add(result)) {
      return exitWith(kOutsideMessage, ExitStatus::kResultOutsideTable);
    }
  }
  return ExitStatus::kCompleted;
}

void FrequencyAnalysis::checkMean(double dataSum) {
  double dataMean = dataSum / dataCount_;
  // Compared exactly: the recorded mean is only the 6-decimal text of
  // dicetrial's mean, so a mean such as 28/3 warns even for matching files.
  if (dataMean == recordedMean_) return;
  OutputStream& out = console_.out();
  out << "Warning : データの平均値が一致しません\n"
      << "データの平均値：" << dataMean << "\n記録された平均値:"
      << recordedMean_ << "\nその差：" << (dataMean - recordedMean_);
  out.endLine();
}

ExitStatus FrequencyAnalysis::abortDamagedFile() {
  return exitWith(kDamagedFileMessage, ExitStatus::kDamagedFile);
}

ExitStatus FrequencyAnalysis::exitWith(std::string_view message,
                                       ExitStatus status) {
  OutputStream& out = console_.out();
  out << message;
  out.endLine();
  console_.waitForKey();
  return status;
}

}  // namespace dicefreq
