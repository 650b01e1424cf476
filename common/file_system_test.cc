// The real file system in a fresh folder: why a read cannot open, and what
// the writers do with symbolic links planted in place of a file.
#include "common/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace common {
namespace {

// A fresh folder made by mkdtemp under the system temporary directory, removed with all its
// contents when the test ends; file() joins a name to its path.
struct Folder {
  std::string path;
  Folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "file_system_test.XXXXXX")
            .string();
    path = ::mkdtemp(pattern.data());
  }
  ~Folder() { std::filesystem::remove_all(path); }
  std::string file(const std::string& name) const { return path + "/" + name; }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(file(name), std::ios::binary) << text;
  }
  std::string read(const std::string& name) const {
    std::ostringstream text;
    text << std::ifstream(file(name), std::ios::binary).rdbuf();
    return text.str();
  }
  bool isLink(const std::string& name) const {
    return std::filesystem::is_symlink(file(name));
  }
};

TEST(DirectoryFileSystemTest, AFailedOpenSaysWhy) {
  Folder folder;
  folder.write("file", "x");
  ::mkdir(folder.file("folder").c_str(), 0777);
  struct Row {
    std::string name;
    OpenFailure::Cause cause;
  };
  // Each name gives the cause mapped from its failure: ENOENT for a missing file or folder, and
  // kNotRegularFile for a directory. ENOTDIR has no cause of its own and gives kOther.
  const Row rows[] = {
      {"missing", OpenFailure::Cause::kMissing},
      {"no-folder/file", OpenFailure::Cause::kMissing},
      {"folder", OpenFailure::Cause::kNotRegularFile},
      {"file/below", OpenFailure::Cause::kOther},  // ENOTDIR
  };
  DirectoryFileSystem files;
  for (const Row& row : rows) {
    OpenFailure why;
    EXPECT_FALSE(files.openTextFileForReading(folder.file(row.name), &why).isOpen());
    EXPECT_EQ(why.cause, row.cause) << row.name;
  }
  // kOther keeps the errno value, so a caller can still tell the failures apart.
  OpenFailure why;
  files.openTextFileForReading(folder.file("file/below"), &why);
  EXPECT_EQ(why.systemError, ENOTDIR);
  EXPECT_TRUE(files.openTextFileForReading(folder.file("file"), &why).isOpen());
}

TEST(DirectoryFileSystemTest, AnExclusiveLockMakesNoFileWhereADeadLinkLeads) {
  Folder folder;
  // data.dat is a dangling link to victim. The O_EXCL create fails with EEXIST instead of
  // following it, and the plain reopen fails too, so lockFile returns the lock that holds nothing,
  // not null.
  ASSERT_EQ(::symlink("victim", folder.file("data.dat").c_str()), 0);
  DirectoryFileSystem files;
  EXPECT_NE(files.lockFile(folder.file("data.dat"), LockKind::kExclusive),
            nullptr);
  EXPECT_FALSE(std::filesystem::exists(folder.file("victim")));

  // A missing file is made, and locked.
  auto lock = files.lockFile(folder.file("stat.dat"), LockKind::kExclusive);
  EXPECT_TRUE(std::filesystem::is_regular_file(folder.file("stat.dat")));
  EXPECT_EQ(files.lockFile(folder.file("stat.dat"), LockKind::kShared), nullptr);
}

TEST(DirectoryFileSystemTest, AReplacementFollowsOrReplacesALinkAsAsked) {
  Folder folder;
  folder.write("target", "old\n");
  ASSERT_EQ(::symlink("target", folder.file("followed").c_str()), 0);
  ASSERT_EQ(::symlink("target", folder.file("replaced").c_str()), 0);
  DirectoryFileSystem files;
  // Two links to the same target: kReplaceTarget resolves the link with realpath and renames onto
  // target, while kReplaceLink renames over the link itself.
  for (auto [name, links] : {std::pair{"followed", LinkRule::kReplaceTarget},
                             std::pair{"replaced", LinkRule::kReplaceLink}}) {
    {
      OutputStream stream = files.createReplacement(folder.file(name), links);
      stream << name;
    }
    EXPECT_TRUE(files.finishReplacement(folder.file(name), true)) << name;
  }
  EXPECT_TRUE(folder.isLink("followed"));
  EXPECT_FALSE(folder.isLink("replaced"));
  EXPECT_EQ(folder.read("replaced"), "replaced");
  // target holds what was written through followed; the second rename only put a regular file
  // where the other link stood.
  EXPECT_EQ(folder.read("target"), "followed");
}

TEST(DirectoryFileSystemTest, AnAbandonedReplacementLeavesTheFileAndNoTrace) {
  Folder folder;
  folder.write("data.dat", "old\n");
  DirectoryFileSystem files;
  {
    OutputStream stream =
        files.createReplacement(folder.file("data.dat"), LinkRule::kReplaceLink);
    stream << "new";
  }
  // Abandoned: finishReplacement unlinks the temporary file named with the process id and returns
  // false.
  EXPECT_FALSE(files.finishReplacement(folder.file("data.dat"), false));
  EXPECT_EQ(folder.read("data.dat"), "old\n");
  // Only data.dat remains, so no .new file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace common
