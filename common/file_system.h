// The files a program reads and writes, named as paths (relative ones from
// the current directory). Abstract so that the drivers can be tested in
// memory; DirectoryFileSystem is the real one.
#ifndef COMMON_FILE_SYSTEM_H_
#define COMMON_FILE_SYSTEM_H_

#include <map>
#include <memory>
#include <string>

#include "common/input_stream.h"
#include "common/output_stream.h"

namespace common {

// An advisory lock on a file, held until the object goes.
class FileLock {
 public:
  virtual ~FileLock() = default;
};

enum class LockKind {
  kShared,     // for reading: any number at once, but no writer
  kExclusive,  // for writing: no one else, reader or writer
};

// Why a file could not be opened for reading.
struct OpenFailure {
  enum class Cause {
    kMissing,         // no such file, or no such folder on its path
    kNoPermission,
    kNotRegularFile,  // a directory, a named pipe, a device
    kOther,           // any other error of the system: see systemError
  };
  Cause cause = Cause::kMissing;
  int systemError = 0;  // the errno value of the failed call, when there is one
};

// What createReplacement replaces when the name is a symbolic link.
enum class LinkRule {
  kReplaceTarget,  // the file the link leads to; the link stays
  kReplaceLink,    // the link itself; the file it leads to is never opened
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // Takes a lock of `kind` on `name` without waiting for it. Returns null when
  // another process holds a lock on it that conflicts. A file that cannot be
  // opened (or locked at all), or is no regular file, gives a lock that
  // holds nothing: a run goes on as it would have without locks. For
  // kExclusive a missing file is created, empty, but never through a
  // symbolic link that leads nowhere; for kShared it is not.
  virtual std::unique_ptr<FileLock> lockFile(const std::string& name,
                                             LockKind kind) = 0;
  // Writes `name` anew without touching it until the new text is complete:
  // the stream goes to a temporary file beside the file `name` stands for
  // (`links` says which that is). Whatever `name` is, not a regular file (a
  // device, a named pipe) is written directly, as createTextFile does.
  virtual OutputStream createReplacement(const std::string& name,
                                         LinkRule links) = 0;
  OutputStream createReplacement(const std::string& name) {
    return createReplacement(name, LinkRule::kReplaceTarget);
  }
  // To call once the stream of createReplacement is closed. When `complete`,
  // flushes the new file to the disk and puts it in the place of `name`;
  // otherwise, or when that fails, removes it and leaves `name` as it was.
  // Returns whether `name` now holds the new text.
  virtual bool finishReplacement(const std::string& name, bool complete) = 0;
  // Creates `name` for writing as text, emptying it if present. A file that
  // cannot be created (a named pipe nobody reads among them) gives a stream
  // that is not open and has failed.
  virtual OutputStream createTextFile(const std::string& name) = 0;
  // Opens `name` for reading as text, never creating it. A file that is
  // missing or cannot be read (a directory, a named pipe or a device, no
  // permission) gives a stream with no file attached (isOpen() false) and,
  // when `why` is not null, the cause in *why.
  virtual InputStream openTextFileForReading(const std::string& name,
                                             OpenFailure* why) = 0;
  InputStream openTextFileForReading(const std::string& name) {
    return openTextFileForReading(name, nullptr);
  }
};

// The files of the disk: a name is a path, relative ones taken from the
// current directory. New files are readable and writable by the user (mode
// 0666 less the umask).
class DirectoryFileSystem : public FileSystem {
 public:
  using FileSystem::createReplacement;
  using FileSystem::openTextFileForReading;

  std::unique_ptr<FileLock> lockFile(const std::string& name,
                                     LockKind kind) override;
  OutputStream createReplacement(const std::string& name,
                                 LinkRule links) override;
  bool finishReplacement(const std::string& name, bool complete) override;
  OutputStream createTextFile(const std::string& name) override;
  InputStream openTextFileForReading(const std::string& name,
                                     OpenFailure* why) override;

 private:
  struct Replacement {
    std::string temporary;  // empty when written directly
    std::string target;     // the file `name` stands for
  };
  std::map<std::string, Replacement> replacements_;
};

}  // namespace common

#endif  // COMMON_FILE_SYSTEM_H_
