#include "base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "support/as_user.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

TEST(WholeFileReader, ReadsRegularFilesOnlyAndSaysWhyNot) {
  testing::TempDir dir("reader");
  struct Case {
    const char* what;
    std::function<fs::path()> make;
    std::size_t limit;
    FileProblemKind kind;
    const char* says;
  } cases[] = {
      {"regular", [&] { return dir.Write("a.txt", "abc"); }, kWholeFileLimit, FileProblemKind::None, ""},
      {"empty", [&] { return dir.Write("empty", ""); }, kWholeFileLimit, FileProblemKind::None, ""},
      {"at the limit", [&] { return dir.Write("three", "abc"); }, 3, FileProblemKind::None, ""},
      {"symlink to a file",
       [&] {
         fs::create_symlink(dir / "a.txt", dir / "link");
         return dir / "link";
       },
       kWholeFileLimit, FileProblemKind::None, ""},
      {"missing", [&] { return dir / "none"; }, kWholeFileLimit, FileProblemKind::Missing, "does not exist"},
      {"under a file", [&] { return dir / "a.txt" / "x"; }, kWholeFileLimit, FileProblemKind::Missing,
       "does not exist"},
      {"folder", [&] { return dir.path(); }, kWholeFileLimit, FileProblemKind::Folder, "is a folder"},
      {"fifo without a writer",
       [&] {
         EXPECT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
         return dir / "fifo";
       },
       kWholeFileLimit, FileProblemKind::NotRegular, "not a regular file"},
      {"endless device", [] { return fs::path("/dev/zero"); }, kWholeFileLimit, FileProblemKind::NotRegular,
       "not a regular file"},
      {"over the limit", [&] { return dir.Write("four", "abcd"); }, 3, FileProblemKind::TooLarge,
       "larger than 3 bytes"},
      {"over the default limit",
       [&] {
         const fs::path p = dir.Write("sparse", "");
         fs::resize_file(p, kWholeFileLimit + 1);  // sparse: no disk used
         return p;
       },
       kWholeFileLimit, FileProblemKind::TooLarge, "larger than"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path path = c.make();
    const FileRead read = ReadFileChecked(path, c.limit);
    EXPECT_EQ(read.problem.kind, c.kind);
    EXPECT_EQ(read.content.has_value(), c.kind == FileProblemKind::None);
    const std::string said = read.problem.Describe(path);
    EXPECT_NE(said.find(c.says), std::string::npos) << said;
    if (c.kind != FileProblemKind::None) {
      EXPECT_NE(said.find(path.string()), std::string::npos) << said;
    }
  }
  EXPECT_EQ(ReadWholeFile(dir / "a.txt"), "abc");
  EXPECT_EQ(ReadWholeFile(dir / "link"), "abc");
}

TEST(WholeFileReader, AFileWithoutReadPermissionIsUnreadableNotMissing) {
  testing::TempDir dir("reader");
  const fs::path p = dir.Write("secret", "x");
  fs::permissions(p, fs::perms::owner_write);
  fs::permissions(dir.path(), fs::perms::all);
  EXPECT_TRUE(testing::HoldsAsNonRoot([&] {
    const FileRead read = ReadFileChecked(p);
    return read.problem.kind == FileProblemKind::Unreadable && read.problem.sysError == EACCES &&
           read.problem.Describe(p) == "cannot read " + p.string() + ": Permission denied";
  }));
}

TEST(AtomicWrite, NeverReplacesAFolderOrAFifo) {
  testing::TempDir dir("write");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_directories(dir / "folder");
  const fs::path file = dir.Write("file", "old");
  struct Case {
    fs::path path;
    bool written;
    FileProblemKind kind;
  } cases[] = {
      {dir / "folder", false, FileProblemKind::Folder},
      {dir / "fifo", false, FileProblemKind::NotRegular},
      {dir / "file" / "below", false, FileProblemKind::Unwritable},
      {file, true, FileProblemKind::None},
      {dir / "new" / "deeper" / "file", true, FileProblemKind::None},
  };
  for (const Case& c : cases) {
    FileProblem problem;
    EXPECT_EQ(WriteFileAtomically(c.path, "new", &problem), c.written) << c.path;
    EXPECT_EQ(problem.kind, c.kind) << c.path;
  }
  EXPECT_TRUE(fs::is_directory(dir / "folder"));
  EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
  EXPECT_EQ(ReadWholeFile(file), "new");
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace qorvel
