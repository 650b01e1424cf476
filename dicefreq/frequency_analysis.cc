#include "dicefreq/frequency_analysis.h"

#include <new>
#include <optional>
#include <string>

#include "common/number_parse.h"
#include "common/output_stream.h"
#include "common/text_input.h"

namespace dicefreq {

using common::Console;
using common::FileSystem;
using common::OutputStream;
using common::readToken;
using common::readDouble;
using common::parseLeadingInt;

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

constexpr std::string_view kWidthPrompt = "１つの階級の幅を指定してください：";
constexpr std::string_view kWaitMessage =
    "\n\n[[[[[ ただ今処理中です・・・。\nしばらくお待ち下さい。]]]]]";

}  // namespace

FrequencyAnalysis::FrequencyAnalysis(Console& console, FileSystem& files)
    : console_(console), files_(files) {}

int FrequencyAnalysis::openFiles() {
  dataFile_ = files_.openTextFileForReading("data.dat");
  if (!dataFile_.isOpen()) return exitWith(kNoDataFileMessage, kMissingFile);
  statFile_ = files_.openTextFileForReading("stat.dat");
  if (!statFile_.isOpen()) return exitWith(kNoStatFileMessage, kMissingFile);
  return kCompleted;
}

int FrequencyAnalysis::analyse() {
  if (int status = readSummary(); status != kCompleted) return status;
  // Refused before the question: no width can make a table of these.
  if (!(maxValue_ >= minValue_) || !truncatedDifference(maxValue_, minValue_)) {
    return exitWith(kUnusableExtremesMessage, kUnusableRange);
  }
  if (int status = askClassWidth(); status != kCompleted) return status;

  // maxValue falls in the last class, so the same rule gives both.
  divisionCount_ = *classIndex(maxValue_, minValue_, classWidth_);
  OutputStream& out = console_.out();
  out << "実際の分割数：" << divisionCount_;
  out.endLine();
  if (divisionCount_ >= kMaxClassCount) {
    return exitWith(kTableTooLargeMessage, kUnusableRange);
  }

  out << kWaitMessage;
  out.endLine();
  out.endLine();
  return frequencyPass();
}

int FrequencyAnalysis::readSummary() {
  OutputStream& out = console_.out();
  // The settings line holds no whitespace, so it is one token however long.
  std::string settingsText;
  if (!readToken(statFile_, &settingsText)) return abortDamagedFile();
  out << "設定：" << settingsText;
  out.endLine();

  if (!readDouble(statFile_, &dataCount_) || !(dataCount_ > 0)) {
    return abortDamagedFile();
  }
  out << "データ個数：" << dataCount_;
  out.endLine();

  // The mean stands before the maximum in the file, although it is used last.
  if (!readDouble(statFile_, &recordedMean_) ||
      !readDouble(statFile_, &maxValue_)) {
    return abortDamagedFile();
  }
  out << "データ最大値：" << maxValue_;
  out.endLine();

  if (!readDouble(statFile_, &minValue_)) return abortDamagedFile();
  out << "データ最小値：" << minValue_;
  out.endLine();

  // The number of whole values from the minimum to the maximum.
  valueSpan_ = maxValue_ - minValue_ + 1;
  out << "最大値と最小値の差：" << valueSpan_;
  out.endLine();
  return kCompleted;
}

int FrequencyAnalysis::askClassWidth() {
  std::string answer;
  do {
    console_.writePrompt(kWidthPrompt);
    if (!console_.readToken(&answer)) {
      // Without an end here the prompt would be written again forever. The
      // line end moves the message off the prompt's line.
      console_.out().endLine();
      return exitWith(kInputEndedMessage, kInputEnded);
    }
    classWidth_ = parseLeadingInt(answer);
  } while (classWidth_ < 1);
  return kCompleted;
}

int FrequencyAnalysis::frequencyPass() {
  std::optional<FrequencyTable> table;
  try {
    table.emplace(minValue_, classWidth_, divisionCount_);
  } catch (const std::bad_alloc&) {
    return exitWith(kTableTooLargeMessage, kUnusableRange);
  }
  double dataSum = 0.0;
  if (int status = countResults(*table, &dataSum); status != kCompleted) {
    return status;
  }
  checkMean(dataSum);

  OutputStream sData = files_.createTextFile("s_data.dat");
  sData.setFixedNotation();
  table->writeLines(sData);
  table.reset();
  // Closed before the verdict, so that a failure on the last delivery is not
  // reported as a completed run.
  sData.close();
  if (sData.fail()) return exitWith(kNotWrittenMessage, kOutputNotWritten);

  console_.out() << "処理が完了しました。";
  console_.out().endLine();
  return kCompleted;
}

int FrequencyAnalysis::countResults(FrequencyTable& table, double* dataSum) {
  // Results are taken off one at a time, so a fractional count reads one
  // result more (2.5 reads three); results after those are never read.
  for (double remaining = dataCount_; remaining > 0; remaining -= 1) {
    double result = 0.0;
    if (!readDouble(dataFile_, &result)) {
      return exitWith(kShortageMessage, kDataShortage);
    }
    *dataSum += result;
    if (!table.add(result)) {
      return exitWith(kOutsideMessage, kResultOutsideTable);
    }
  }
  return kCompleted;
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

int FrequencyAnalysis::abortDamagedFile() {
  return exitWith(kDamagedFileMessage, kDamagedFile);
}

int FrequencyAnalysis::exitWith(std::string_view message, int status) {
  OutputStream& out = console_.out();
  out << message;
  out.endLine();
  console_.waitForKey();
  return status;
}

}  // namespace dicefreq
