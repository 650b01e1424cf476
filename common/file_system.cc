#include "common/file_system.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/fd_channel.h"

namespace common {

namespace {

class HeldLock : public FileLock {
 public:
  explicit HeldLock(int fd) : fd_(fd) {}
  ~HeldLock() override {
    if (fd_ >= 0) ::close(fd_);  // closing the file gives the lock back
  }

 private:
  int fd_;
};

// Opens a new file for writing without waiting on a named pipe, as every
// writer here does; -1 when it cannot.
int openForWriting(const std::string& path, int flags) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | flags,
                  0666);
  if (fd >= 0) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

OpenFailure openFailureOf(int error) {
  switch (error) {
    case ENOENT:
      return {OpenFailure::Cause::kMissing, error};
    case EACCES:
    case EPERM:
      return {OpenFailure::Cause::kNoPermission, error};
    default:
      return {OpenFailure::Cause::kOther, error};
  }
}

OutputStream streamTo(int fd) {
  if (fd < 0) return OutputStream(nullptr);
  return OutputStream(std::make_unique<FdSink>(fd, true));
}

}  // namespace

std::unique_ptr<FileLock> DirectoryFileSystem::lockFile(const std::string& name,
                                                        LockKind kind) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
  int fd = ::open(name.c_str(), flags);
  // A missing file is made where the name stands, never where a link
  // planted there leads: O_EXCL does not follow it.
  if (fd < 0 && errno == ENOENT && kind == LockKind::kExclusive) {
    fd = ::open(name.c_str(), flags | O_CREAT | O_EXCL, 0666);
    // Made meanwhile by another process: lock that one.
    if (fd < 0 && errno == EEXIST) fd = ::open(name.c_str(), flags);
  }
  // Only a regular file is locked: held open, a named pipe would have a
  // reader, and its writer would no longer fail.
  struct stat info;
  if (fd >= 0 && (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    ::close(fd);
    fd = -1;
  }
  if (fd < 0) return std::make_unique<HeldLock>(-1);
  int operation = kind == LockKind::kExclusive ? LOCK_EX : LOCK_SH;
  if (::flock(fd, operation | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<HeldLock>(fd);
}

OutputStream DirectoryFileSystem::createReplacement(const std::string& name,
                                                   LinkRule links) {
  Replacement replacement{"", name};
  struct stat info;
  bool exists = false;
  if (links == LinkRule::kReplaceLink && ::lstat(name.c_str(), &info) == 0 &&
      S_ISLNK(info.st_mode)) {
    // The rename puts a regular file in the link's place; whatever the link
    // leads to is left as it is.
  } else {
    char* resolved = ::realpath(name.c_str(), nullptr);
    if (resolved != nullptr) {
      replacement.target = resolved;
      std::free(resolved);
    }
    exists = ::stat(replacement.target.c_str(), &info) == 0;
  }
  if (exists && !S_ISREG(info.st_mode)) {
    replacements_[name] = replacement;
    return createTextFile(name);
  }
  // A file the user may not write stays as it is, as it did when written
  // in place.
  if (exists && ::access(replacement.target.c_str(), W_OK) != 0) {
    replacements_[name] = replacement;
    return OutputStream(nullptr);
  }
  replacement.temporary =
      replacement.target + "." + std::to_string(::getpid()) + ".new";
  // Left by an earlier process of the same number that was killed.
  ::unlink(replacement.temporary.c_str());
  int fd = openForWriting(replacement.temporary, O_EXCL);
  if (fd >= 0 && exists) ::fchmod(fd, info.st_mode & 07777);
  if (fd < 0) replacement.temporary.clear();
  replacements_[name] = replacement;
  return streamTo(fd);
}

bool DirectoryFileSystem::finishReplacement(const std::string& name,
                                            bool complete) {
  auto found = replacements_.find(name);
  if (found == replacements_.end()) return false;
  Replacement replacement = found->second;
  replacements_.erase(found);
  if (replacement.temporary.empty()) return complete;
  const char* temporary = replacement.temporary.c_str();
  if (complete) {
    int fd = ::open(temporary, O_RDONLY | O_CLOEXEC);
    complete = fd >= 0 && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
  }
  if (complete && ::rename(temporary, replacement.target.c_str()) == 0) {
    return true;
  }
  ::unlink(temporary);
  return false;
}

OutputStream DirectoryFileSystem::createTextFile(const std::string& name) {
  // Opened without waiting: a named pipe that nobody reads would otherwise
  // hold the run for ever; it fails like any file that cannot be created.
  return streamTo(openForWriting(name, O_TRUNC));
}

InputStream DirectoryFileSystem::openTextFileForReading(
    const std::string& name, OpenFailure* why) {
  // Opened without waiting, for a named pipe that nobody writes.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (why != nullptr) *why = openFailureOf(errno);
    return InputStream(nullptr);
  }
  // Only a regular file reads as one: a directory never can, and a named
  // pipe or a device may wait for ever or never end.
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    if (why != nullptr) *why = {OpenFailure::Cause::kNotRegularFile, 0};
    ::close(fd);
    return InputStream(nullptr);
  }
  return InputStream(std::make_unique<FdSource>(fd, true));
}

}  // namespace common
