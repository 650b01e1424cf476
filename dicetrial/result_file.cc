#include "dicetrial/result_file.h"

namespace dicetrial {

ResultFile::ResultFile(common::FileSystem& files, const std::string& name,
                       common::Console& console)
    : name_(name), console_(console), stream_(files.createTextFile(name)) {
  if (!stream_.isOpen()) {
    console_.warn("警告：" + name_ + " を作成できません。結果は保存されません。");
    warned_ = true;
  }
}

void ResultFile::checkWrites() {
  if (warned_ || !stream_.fail()) return;
  console_.warn("警告：" + name_ +
                " への書き込みに失敗しました。結果は保存されません。");
  warned_ = true;
}

void ResultFile::close() {
  stream_.close();
  checkWrites();
}

}  // namespace dicetrial
