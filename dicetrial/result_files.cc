/*
 * Writes the data.dat records and the stat.dat block. Each result file's stream is wrapped so that
 * a failed creation, write or close gives one warning line on the console stream, after which the
 * run goes on.
 */
#include "dicetrial/result_files.h"

void writeResultRecord(OutputStream& dataFile, double result) {
  dataFile << result;
  dataFile.endLine();
}

void writeStatFile(OutputStream& statFile, const ExperimentSettings& settings,
                   const RunningStats& resultStats) {
  statFile << settings.diceCount << "D" << settings.faces << "/追加:"
           << settings.extraDice << "/修正:" << settings.correctionRule;
  statFile.endLine();
  // This is set after the settings line, so only the four figures below take fixed notation.
  statFile.setFixedNotation();
  for (double value : {resultStats.getCount(), resultStats.getMean(),
                       resultStats.getMaximum(), resultStats.getMinimum()}) {
    statFile << value;
    statFile.endLine();
  }
}

ResultFile::ResultFile(FileSystem& files, const std::string& name,
                       OutputStream& console)
    : name_(name), console_(console), stream_(files.createTextFile(name)) {
  if (!stream_.isOpen()) {
    console_ << "警告：" << name_ << " を作成できません。結果は保存されません。";
    console_.endLine();
    warned_ = true;
  }
}

void ResultFile::checkWrites() {
  if (warned_ || !stream_.fail()) return;
  console_ << "警告：" << name_ << " への書き込みに失敗しました。結果は保存されません。";
  console_.endLine();
  warned_ = true;
}

void ResultFile::close() {
  // Checked after the close, so a failure while delivering the remaining text is also reported.
  stream_.close();
  checkWrites();
}
