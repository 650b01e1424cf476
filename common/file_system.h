// The named files of a run, all in the current directory. Abstract so that
// the drivers can be tested in memory; DirectoryFileSystem is the real one.
#ifndef COMMON_FILE_SYSTEM_H_
#define COMMON_FILE_SYSTEM_H_

#include <string>

#include "common/input_stream.h"
#include "common/output_stream.h"

namespace common {

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Creates `name` for writing as text, emptying it if present. A file that
  // cannot be created (a named pipe nobody reads among them) gives a stream
  // that is not open and has failed.
  virtual OutputStream createTextFile(const std::string& name) = 0;
  // Opens `name` for reading as text, never creating it. A file that is
  // missing or cannot be read (a directory, a named pipe or a device, no
  // permission) gives a stream with no file attached (isOpen() false).
  virtual InputStream openTextFileForReading(const std::string& name) = 0;
};

// The files of the current directory. New files are readable and writable
// by the user (mode 0666 less the umask).
class DirectoryFileSystem : public FileSystem {
 public:
  OutputStream createTextFile(const std::string& name) override;
  InputStream openTextFileForReading(const std::string& name) override;
};

}  // namespace common

#endif  // COMMON_FILE_SYSTEM_H_
