// The named files of a run, all in the current directory. Abstract so that
// the drivers can be tested in memory; DirectoryFileSystem is the real one.
#ifndef COMMON_FILE_SYSTEM_H_
#define COMMON_FILE_SYSTEM_H_

#include <map>
#include <set>
#include <string>

#include "common/input_stream.h"
#include "common/output_stream.h"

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

// Files held in memory, with failures to order.
class MemoryFileSystem : public FileSystem {
 public:
  OutputStream createTextFile(const std::string& name) override;
  InputStream openTextFileForReading(const std::string& name) override;

  // Contents by name. A created file appears here at once, empty.
  std::map<std::string, std::string> files;
  // Names that cannot be created.
  std::set<std::string> uncreatable;
  // Names whose writes are refused once the file holds this many bytes.
  std::map<std::string, std::size_t> writeLimits;
  // Names that exist but cannot be opened for reading.
  std::set<std::string> unreadable;
};

#endif  // COMMON_FILE_SYSTEM_H_
