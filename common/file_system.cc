#include "common/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "common/fd_channel.h"

namespace common {

OutputStream DirectoryFileSystem::createTextFile(const std::string& name) {
  // Opened without waiting: a named pipe that nobody reads would otherwise
  // hold the run for ever; it fails like any file that cannot be created.
  int fd = ::open(name.c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return OutputStream(nullptr);
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return OutputStream(std::make_unique<FdSink>(fd, true));
}

InputStream DirectoryFileSystem::openTextFileForReading(
    const std::string& name) {
  // Opened without waiting, for a named pipe that nobody writes.
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return InputStream(nullptr);
  // Only a regular file reads as one: a directory never can, and a named
  // pipe or a device may wait for ever or never end.
  struct stat info;
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return InputStream(nullptr);
  }
  return InputStream(std::make_unique<FdSource>(fd, true));
}

}  // namespace common
