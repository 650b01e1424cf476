/*
 * Warns on the console at most once per file: when the watched stream never opened, or when it
 * later reports failure. warned_ both limits the warning and answers failed().
 */
#include "dicetrial/result_file.h"

namespace dicetrial {

ResultFile::ResultFile(const common::OutputStream& stream,
                       const std::string& name, common::Console& console)
    : stream_(stream), name_(name), console_(console) {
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

}  // namespace dicetrial
