#include "common/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "common/fd_channel.h"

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

namespace {

// Appends to a file of a MemoryFileSystem, refusing writes past a limit.
class LimitedStringSink : public ByteSink {
 public:
  LimitedStringSink(std::string* target, std::size_t limit)
      : target_(target), limit_(limit) {}
  bool write(const char* data, std::size_t size) override {
    std::size_t room = limit_ - std::min(limit_, target_->size());
    target_->append(data, std::min(room, size));
    return size <= room;
  }

 private:
  std::string* target_;
  std::size_t limit_;
};

}  // namespace

OutputStream MemoryFileSystem::createTextFile(const std::string& name) {
  if (uncreatable.count(name) != 0) return OutputStream(nullptr);
  std::string& file = files[name];
  file.clear();
  auto limit = writeLimits.find(name);
  if (limit != writeLimits.end()) {
    return OutputStream(std::make_unique<LimitedStringSink>(&file, limit->second));
  }
  return OutputStream(std::make_unique<StringSink>(&file));
}

InputStream MemoryFileSystem::openTextFileForReading(const std::string& name) {
  auto file = files.find(name);
  if (file == files.end() || unreadable.count(name) != 0) {
    return InputStream(nullptr);
  }
  return InputStream(std::make_unique<StringSource>(file->second));
}
