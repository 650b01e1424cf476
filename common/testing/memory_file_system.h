// Files held in memory for tests and fuzzers, with failures to order.
#ifndef COMMON_TESTING_MEMORY_FILE_SYSTEM_H_
#define COMMON_TESTING_MEMORY_FILE_SYSTEM_H_

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "common/file_system.h"

namespace common {

class MemoryFileSystem : public FileSystem {
 public:
  using FileSystem::createReplacement;
  using FileSystem::openTextFileForReading;

  std::unique_ptr<FileLock> lockFile(const std::string& name,
                                     LockKind kind) override;
  // The new text goes to `name` + ".new", under the failures set for `name`.
  // There are no links here: `links` changes nothing.
  OutputStream createReplacement(const std::string& name,
                                 LinkRule links) override;
  bool finishReplacement(const std::string& name, bool complete) override;
  OutputStream createTextFile(const std::string& name) override;
  // A missing file fails as kMissing, an unreadable one as kNoPermission.
  InputStream openTextFileForReading(const std::string& name,
                                     OpenFailure* why) override;

  // Contents by name. A created file appears here at once, empty.
  std::map<std::string, std::string> files;
  // Names that cannot be created.
  std::set<std::string> uncreatable;
  // Names whose writes are refused once the file holds this many bytes.
  std::map<std::string, std::size_t> writeLimits;
  // Names that exist but cannot be opened for reading.
  std::set<std::string> unreadable;
  // Names that another process holds a lock on.
  std::set<std::string> lockedElsewhere;

 private:
  // Creates the file stored as `stored`, failing as `name` is set to.
  OutputStream createFile(const std::string& name, const std::string& stored);
};

}  // namespace common

#endif  // COMMON_TESTING_MEMORY_FILE_SYSTEM_H_
