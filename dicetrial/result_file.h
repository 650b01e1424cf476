// The warnings about one result file of a dicetrial run. The run goes on
// whatever happens to the file, but the user is told, once, when it cannot be
// created or a write to it fails: a result that silently goes missing is
// worse than a warning line.
#ifndef DICETRIAL_RESULT_FILE_H_
#define DICETRIAL_RESULT_FILE_H_

#include <string>

#include "common/console.h"
#include "common/output_stream.h"

namespace dicetrial {

class ResultFile {
 public:
  // Watches `stream`, the file `name` just created; warns on `console` if it
  // could not be created. Both must outlive this object.
  ResultFile(const common::OutputStream& stream, const std::string& name,
             common::Console& console);

  // Warns once when the file's stream has failed since it was created.
  void checkWrites();
  // Whether the file could not be created or some write to it failed.
  bool failed() const { return warned_; }

 private:
  const common::OutputStream& stream_;
  std::string name_;
  common::Console& console_;
  bool warned_ = false;
};

}  // namespace dicetrial

#endif  // DICETRIAL_RESULT_FILE_H_
