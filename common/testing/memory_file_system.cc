/*
 * Keeps every file as a string in the public maps of MemoryFileSystem, and looks up the failures a
 * test has set by name. Both plain and replacement files are made through createFile, which checks
 * uncreatable and writeLimits under the name asked for but stores the contents under the name
 * given. A replacement lives under name + ".new" until finishReplacement either moves it over name
 * or drops it. Reads and locks check unreadable and lockedElsewhere.
 */
#include "common/testing/memory_file_system.h"

#include <algorithm>
#include <memory>

namespace common {

namespace {

// Appends to a file of a MemoryFileSystem, refusing writes past a limit.
class LimitedStringSink : public ByteSink {
 public:
  LimitedStringSink(std::string* target, std::size_t limit)
      : target_(target), limit_(limit) {}
  bool write(const char* data, std::size_t size) override {
    // The min keeps the subtraction from wrapping when the file already holds more than limit_.
    // With limit 10 and 8 bytes held, a 5-byte write appends 2 bytes and returns false, so a
    // refused write still leaves its first bytes.
    std::size_t room = limit_ - std::min(limit_, target_->size());
    target_->append(data, std::min(room, size));
    return size <= room;
  }

 private:
  std::string* target_;
  std::size_t limit_;
};

}  // namespace

std::unique_ptr<FileLock> MemoryFileSystem::lockFile(const std::string& name,
                                                     LockKind kind) {
  (void)kind;  // a lock here holds nothing: only other processes conflict
  if (lockedElsewhere.count(name) != 0) return nullptr;
  return std::make_unique<FileLock>();
}

OutputStream MemoryFileSystem::createReplacement(const std::string& name,
                                                LinkRule links) {
  (void)links;
  return createFile(name, name + ".new");
}

bool MemoryFileSystem::finishReplacement(const std::string& name,
                                         bool complete) {
  auto temporary = files.find(name + ".new");
  if (temporary == files.end()) return false;
  // The temporary is erased either way, so an incomplete replacement leaves the old contents of
  // name as they were and returns false.
  if (complete) files[name] = std::move(temporary->second);
  files.erase(temporary);
  return complete;
}

OutputStream MemoryFileSystem::createTextFile(const std::string& name) {
  return createFile(name, name);
}

OutputStream MemoryFileSystem::createFile(const std::string& name,
                                          const std::string& stored) {
  if (uncreatable.count(name) != 0) return OutputStream(nullptr);
  // operator[] makes a missing entry and clear() empties an existing one, so creating always
  // truncates; std::map never moves its elements, so &file stays valid as other files are added.
  std::string& file = files[stored];
  file.clear();
  auto limit = writeLimits.find(name);
  if (limit != writeLimits.end()) {
    return OutputStream(
        std::make_unique<LimitedStringSink>(&file, limit->second));
  }
  return OutputStream(std::make_unique<StringSink>(&file));
}

InputStream MemoryFileSystem::openTextFileForReading(const std::string& name,
                                                    OpenFailure* why) {
  auto file = files.find(name);
  // A missing name reports kMissing even when it is also listed in unreadable.
  if (file == files.end() || unreadable.count(name) != 0) {
    if (why != nullptr) {
      why->cause = file == files.end() ? OpenFailure::Cause::kMissing
                                       : OpenFailure::Cause::kNoPermission;
      why->systemError = 0;
    }
    return InputStream(nullptr);
  }
  return InputStream(std::make_unique<StringSource>(file->second));
}

}  // namespace common
