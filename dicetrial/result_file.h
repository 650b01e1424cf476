// One result file of a dicetrial run. The run goes on whatever happens to
// the file, but the user is told, once, when it cannot be created or a write
// to it fails: a result that silently goes missing is worse than a warning
// line.
#ifndef DICETRIAL_RESULT_FILE_H_
#define DICETRIAL_RESULT_FILE_H_

#include <string>

#include "common/console.h"
#include "common/file_system.h"
#include "common/output_stream.h"

namespace dicetrial {

class ResultFile {
 public:
  // Creates (or empties) `name`; warns on `console` if that fails.
  // `console` must outlive this object.
  ResultFile(common::FileSystem& files, const std::string& name,
             common::Console& console);

  common::OutputStream& stream() { return stream_; }
  // Warns once when the file's stream has failed since it was created.
  void checkWrites();
  // Delivers what is left and closes the file, warning if that fails.
  void close();
  // Whether the file could not be created or some write to it failed.
  bool failed() const { return warned_; }

 private:
  std::string name_;
  common::Console& console_;
  common::OutputStream stream_;
  bool warned_ = false;
};

}  // namespace dicetrial

#endif  // DICETRIAL_RESULT_FILE_H_
