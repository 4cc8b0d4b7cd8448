/*
 * Tests the INI reader and writer used for server.ini, together with the choice of run folder.
 * Reads fall back to a default for a missing file, section or key. Writes keep untouched lines
 * byte for byte, replace keys in place and add new keys at the end of their section. The writes
 * must never leave a partial file, lose keys between threads, or replace a file that exists but
 * cannot be read. ChooseRunDirectory keeps a build tree's own folder and sends installed or
 * unusable ones to a private per-user folder.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <thread>

#include "base/files.h"
#include "base/gbk_text.h"
#include "support/as_user.h"
#include "support/temp_dir.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  // Written in binary so CR LF endings and GBK bytes land exactly as given.
  void WriteRaw(const std::string& content) { std::ofstream(ini_, std::ios::binary) << content; }
  std::string Raw() { return ReadWholeFile(ini_).value_or(""); }

  testing::TempDir dir_{"settings"};
  fs::path ini_ = dir_ / "server.ini";
};

// A missing file, section or key all give the default, which is empty when none is passed.
// ReadNumber of a missing key gives 0.
TEST_F(SettingsStoreTest, MissingFileSectionOrKeyReadsAsDefault) {
  EXPECT_EQ(ReadValue(ini_, "a", "b"), "");
  EXPECT_EQ(ReadValue(ini_, "a", "b", "255"), "255");
  WriteRaw("[a]\nb=1\nempty=\n");
  EXPECT_EQ(ReadValue(ini_, "a", "c", "x"), "x");
  EXPECT_EQ(ReadValue(ini_, "z", "b", "x"), "x");
  EXPECT_EQ(ReadValue(ini_, "a", "empty", "x"), "");  // present but empty is not missing
  EXPECT_EQ(ReadNumber(ini_, "a", "missing"), 0);
}

TEST_F(SettingsStoreTest, WritesCreateAndReplaceLeavingOtherLinesAlone) {
  const std::string common = Gbk("常用"), surname = Gbk("姓");
  ASSERT_TRUE(WriteValue(ini_, common, surname, Gbk(" 王 ")));
  ASSERT_TRUE(WriteValue(ini_, common, Gbk("月"), "2"));
  ASSERT_TRUE(WriteValue(ini_, Gbk("基本设置"), Gbk("版本号"), "3.0"));
  ASSERT_TRUE(WriteValue(ini_, common, surname, Gbk("李")));
  // 姓 keeps its place before 月 when it is replaced, and a blank line separates the two sections.
  EXPECT_EQ(Raw(), Gbk("[常用]\n姓=李\n月=2\n\n[基本设置]\n版本号=3.0\n"));
  EXPECT_EQ(ReadValue(ini_, common, Gbk("月")), "2");

  // A hand-edited file: comments, CR LF, blanks around keys, other case.
  WriteRaw("; note\r\n[Main]\r\n  Key = v1 \r\nother=x\r\n[Next]\r\nk=2\r\n");
  // The section and key match ignoring case and the blanks around the key, but the value keeps its
  // own blanks.
  EXPECT_EQ(ReadValue(ini_, "main", "key"), " v1 ");
  ASSERT_TRUE(WriteValue(ini_, "Main", "new", "n"));
  ASSERT_TRUE(WriteValue(ini_, "Next", "k", "3"));
  // new=n is added at the end of [Main], after other=x. The replaced k=3 and the added line end in
  // "\n", while untouched lines keep "\r\n".
  EXPECT_EQ(Raw(), "; note\r\n[Main]\r\n  Key = v1 \r\nother=x\r\nnew=n\n[Next]\r\nk=3\n");
}

TEST_F(SettingsStoreTest, SurroundingBlanksSurviveAndLineBreaksCannotBreakTheFile) {
  ASSERT_TRUE(WriteValue(ini_, "s", "k", "  two  "));
  EXPECT_EQ(ReadValue(ini_, "s", "k"), "  two  ");
  ASSERT_TRUE(WriteValue(ini_, "s", "k", "a\n[x]\nk=evil"));
  // Line breaks in a value become spaces, so the value cannot start a section [x] of its own.
  EXPECT_EQ(ReadValue(ini_, "s", "k"), "a [x] k=evil");
  EXPECT_EQ(ReadValue(ini_, "x", "k", "none"), "none");
}

// A longer value reads back cut to exactly 10239 bytes, and a value of exactly 10239 bytes reads
// back whole.
TEST_F(SettingsStoreTest, ReadsAreCutAt10239Bytes) {
  const std::string longValue(10239 + 500, 'x');
  ASSERT_TRUE(WriteValue(ini_, "s", "k", longValue));
  EXPECT_EQ(ReadValue(ini_, "s", "k").size(), 10239u);
  ASSERT_TRUE(WriteValue(ini_, "s", "k", std::string(10239, 'y')));
  EXPECT_EQ(ReadValue(ini_, "s", "k"), std::string(10239, 'y'));
}

TEST_F(SettingsStoreTest, NumbersReadByTheirLeadingDigits) {
  // Only leading ASCII digits count: "7x" reads as 7, and a value with no leading digit reads as
  // 0.
  WriteRaw("[s]\na=12\nb=7x\nc=\xC4\xD0\nd=\n");
  EXPECT_EQ(ReadNumber(ini_, "s", "a"), 12);
  EXPECT_EQ(ReadNumber(ini_, "s", "b"), 7);
  EXPECT_EQ(ReadNumber(ini_, "s", "c"), 0);  // 男
  EXPECT_EQ(ReadNumber(ini_, "s", "d"), 0);
}

// 300 keys in all. A write that read the file before the other thread's write landed and then
// replaced it would drop the other thread's keys.
TEST_F(SettingsStoreTest, WritesFromTwoThreadsLoseNoKey) {
  auto writer = [this](char prefix) {
    for (int i = 0; i < 150; ++i)
      EXPECT_TRUE(WriteValue(ini_, "s", std::string(1, prefix) + std::to_string(i), "v"));
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(ReadValue(ini_, "s", "a" + std::to_string(i)), "v");
    EXPECT_EQ(ReadValue(ini_, "s", "b" + std::to_string(i)), "v");
  }
}

// Over 40 rounds, a child process writes 64 keys with values of 200 to 499 bytes in an endless
// loop and never returns to the test. It is killed after 500 to 20499 microseconds. Each time, the
// file must be non-empty, end in a newline and still hold the key written before the rounds.
TEST_F(SettingsStoreTest, AProcessKilledDuringWritesNeverLeavesAPartialFile) {
  ASSERT_TRUE(WriteValue(ini_, "base", "anchor", "kept"));
  std::mt19937 rng(86);
  for (int round = 0; round < 40; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        (void)WriteValue(ini_, "burst", "k" + std::to_string(i % 64),
                         std::string(200 + i % 300, 'a' + i % 26));
      }
    }
    ::usleep(500 + rng() % 20000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    const std::string content = Raw();
    ASSERT_FALSE(content.empty()) << "round " << round;
    ASSERT_EQ(content.back(), '\n') << "round " << round;
    ASSERT_EQ(ReadValue(ini_, "base", "anchor"), "kept") << "round " << round;
  }
}

TEST_F(SettingsStoreTest, SectionAndKeyMatchIgnoresOnlyAsciiCase) {
  // The trail byte of a GBK character may be an ASCII letter: 0x81 0x41 and
  // 0x81 0x61 are two different characters, not one in two cases.
  WriteRaw("[\x81\x61]\nKey=lower\n[\x81\x41]\nkey=upper\n");
  EXPECT_EQ(ReadValue(ini_, "\x81\x41", "KEY"), "upper");
  EXPECT_EQ(ReadValue(ini_, "\x81\x61", "key"), "lower");
  // Only the 0x81 0x41 section matches. Its key line is rewritten with the key spelled as passed,
  // "KEY=new".
  ASSERT_TRUE(WriteValue(ini_, "\x81\x41", "KEY", "new"));
  EXPECT_EQ(Raw(), "[\x81\x61]\nKey=lower\n[\x81\x41]\nKEY=new\n");
}

// Each case makes a file that exists but cannot be read. WriteValue and UpdateValue must both
// fail, FileProblem must name the kind and the path, and a read must give its fallback.
TEST_F(SettingsStoreTest, AFileThatExistsButCannotBeReadIsNeverReplaced) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
    FileProblemKind kind;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, FileProblemKind::Folder},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
       FileProblemKind::NotRegular},
      {"too large",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "[s]\nk=v\n";
         // One byte over kSettingsFileLimit, made without writing that many bytes.
         fs::resize_file(p, kSettingsFileLimit + 1);  // sparse: no disk used
       },
       FileProblemKind::TooLarge},
      {"write-only file of another owner, in a folder anyone may write",
       [](const fs::path& p) {
         std::ofstream(p, std::ios::binary) << "[s]\nk=v\n";
         // The owner may write but not read. The folder lets anyone write, so a writer could still
         // replace the file there, and the checks below show it does not.
         fs::permissions(p, fs::perms::owner_write);
         fs::permissions(p.parent_path(), fs::perms::all);
       },
       FileProblemKind::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempDir dir("unreadable");
    const fs::path ini = dir / "server.ini";
    c.make(ini);
    struct stat before {};
    ASSERT_EQ(::stat(ini.c_str(), &before), 0);
    auto check = [&] {
      FileProblem problem;
      const bool written = WriteValue(ini, "s", "k", "new", &problem);
      const bool updated = UpdateValue(ini, "s", "k", [](const std::string&) { return std::string("x"); });
      return !written && !updated && problem.kind == c.kind &&
             problem.Describe(ini).find(ini.string()) != std::string::npos &&
             ReadValue(ini, "s", "k", "fallback") == "fallback";  // reads give the fallback
    };
    // The permission case as another user when root runs the test.
    EXPECT_TRUE(c.kind == FileProblemKind::Unreadable ? testing::HoldsAsNonRoot(check) : check());
    struct stat after {};
    ASSERT_EQ(::stat(ini.c_str(), &after), 0);
    // Same inode, size and mode: the file was neither replaced nor changed.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_size, before.st_size);
    EXPECT_EQ(after.st_mode, before.st_mode);
  }
}

TEST_F(SettingsStoreTest, SeveralKeysAndUpdatesInOneReplacement) {
  // The later "a" wins and keeps the place of the first.
  ASSERT_TRUE(WriteValues(ini_, "s", {{"a", "1"}, {"b", "2"}, {"a", "3"}}));
  EXPECT_EQ(Raw(), "[s]\na=3\nb=2\n");
  ASSERT_TRUE(UpdateValue(ini_, "s", "b", [](const std::string& stored) { return stored + "|x"; }));
  // A missing key reaches the update as "", so "new" becomes "y".
  ASSERT_TRUE(UpdateValue(ini_, "s", "new", [](const std::string& stored) { return stored + "y"; }));
  EXPECT_EQ(Raw(), "[s]\na=3\nb=2|x\nnew=y\n");
}

TEST_F(SettingsStoreTest, AWriteRemovesOnlyStaleTemporariesOfItsOwnFile) {
  // Eleven minutes old counts as stale for the cleanup done by WriteValue.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(11);
  struct Leftover {
    const char* name;
    bool stale;
    bool removed;
  } leftovers[] = {
      {".server.ini.tmp-a1B2c3", true, true},
      {".server.ini.tmp-Zz9yY8", false, false},  // a writer may still be busy with it
      {".server.ini.tmp-a1B2c3d", true, false},  // not our naming
      {"server.ini.tmp-a1B2c3", true, false},
      {".config.ini.tmp-a1B2c3", true, false},  // another file's: its own writes clean it
  };
  for (const Leftover& l : leftovers) {
    const fs::path p = dir_.Write(l.name, "partial");
    if (l.stale) fs::last_write_time(p, old);
  }
  ASSERT_TRUE(WriteValue(ini_, "s", "k", "v"));
  for (const Leftover& l : leftovers) EXPECT_EQ(fs::exists(dir_ / l.name), !l.removed) << l.name;
}

TEST(SettingsStore, PathsOfTheRunDirectory) {
  SettingsStore store("/opt/run");
  EXPECT_EQ(store.ServerIni(), fs::path("/opt/run/server.ini"));
  EXPECT_EQ(store.SkinConfig(), fs::path("/opt/run/Skin/config.ini"));
}

// The program folder is kept when it exists and is not an installed one. Otherwise an absolute
// second argument gets qorvel-naming created inside it. An empty or relative second argument falls
// back to the third, a home, under .local/share.
TEST(RunDirectory, FallsBackToThePerUserFolderWhenTheProgramFolderIsReadOnly) {
  const testing::TempDir dir("rundir");
  const fs::path& base = dir.path();
  fs::create_directories(base / "exe");
  EXPECT_EQ(ChooseRunDirectory(base / "exe", nullptr, "/nonexistent"), base / "exe");
  const fs::path missing = base / "no-such-folder";
  EXPECT_EQ(ChooseRunDirectory(missing, (base / "xdg").c_str(), "/home/x"), base / "xdg" / "qorvel-naming");
  EXPECT_TRUE(fs::is_directory(base / "xdg" / "qorvel-naming"));
  EXPECT_EQ(ChooseRunDirectory(missing, "", base.c_str()), base / ".local/share/qorvel-naming");
  EXPECT_EQ(ChooseRunDirectory(missing, "relative", base.c_str()), base / ".local/share/qorvel-naming");
}

// An installed copy keeps its settings per user, even where it could write
// beside itself (root and /usr/bin); a build tree keeps them beside itself.
TEST(RunDirectory, InstalledCopiesKeepTheirSettingsPerUser) {
  const testing::TempDir dir("rundir");
  const fs::path& base = dir.path();
  const fs::path xdg = base / "xdg";
  for (const char* folder : {"build", "bin", "local/bin", "tools/sbin", "lib/qorvel/libexec"}) {
    fs::create_directories(base / folder);
  }
  EXPECT_EQ(ChooseRunDirectory(base / "build", xdg.c_str(), nullptr), base / "build");
  EXPECT_EQ(ChooseRunDirectory(base / "bin", xdg.c_str(), nullptr), xdg / "qorvel-naming");
  EXPECT_EQ(ChooseRunDirectory(base / "local/bin/", xdg.c_str(), nullptr), xdg / "qorvel-naming");
  EXPECT_EQ(ChooseRunDirectory("/usr/bin", xdg.c_str(), nullptr), xdg / "qorvel-naming");

  struct Case {
    const char* folder;
    bool installed;
  };
  // Matching goes by whole folder names: bin, sbin, libexec and paths under /usr, /opt or /snap
  // count as installed. "binaries", build trees, /tmp and "/" do not, and a closing "/" changes
  // nothing.
  const Case cases[] = {
      {"/usr/bin", true},          {"/usr/local/bin", true},      {"/usr/games", true},
      {"/bin", true},              {"/opt/qorvel", true},         {"/snap/qorvel/12", true},
      {"/home/li/.local/bin", true}, {"/home/li/tools/sbin/", true}, {"/usr/lib/qorvel/libexec", true},
      {"/home/li/qorvel/build", false}, {"/work/main/build", false}, {"/tmp/qorvel-1.0", false},
      {"/", false},                {"build", false},              {"/home/li/binaries", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsInstalledProgramFolder(c.folder), c.installed) << c.folder;
}

TEST(RunDirectory, FallsBackOnlyToPrivateFoldersOfThisUser) {
  const testing::TempDir dir("rundir");
  const fs::path& base = dir.path();
  const fs::path missing = base / "no-such-folder";
  const auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
  // A home that cannot be used: the runtime folder, created private.
  const fs::path runtime = ChooseRunDirectory(missing, nullptr, "/proc/no-home", base.c_str());
  EXPECT_EQ(runtime, base / "qorvel-naming");
  EXPECT_EQ(mode(runtime), fs::perms::owner_all);
  // The account's home when $HOME is unusable.
  const fs::path account = ChooseRunDirectory(missing, nullptr, "", nullptr, (base / "acct").c_str());
  EXPECT_EQ(account, base / "acct/.local/share/qorvel-naming");
  EXPECT_EQ(mode(account), fs::perms::owner_all);
  // A link standing at the folder's place is not taken for it.
  fs::create_directories(base / "elsewhere");
  fs::create_directories(base / "linked");
  // A symlink already named qorvel-naming under the data folder is refused, so the choice falls
  // back to the fourth argument.
  fs::create_directory_symlink(base / "elsewhere", base / "linked/qorvel-naming");
  EXPECT_EQ(ChooseRunDirectory(missing, (base / "linked").c_str(), nullptr, base.c_str()),
            base / "qorvel-naming");
  // Nowhere at all: a fresh private folder, never one shared path.
  const fs::path first = ChooseRunDirectory(missing, nullptr, nullptr);
  const fs::path second = ChooseRunDirectory(missing, nullptr, nullptr);
  EXPECT_NE(first, second);
  EXPECT_NE(first, fs::temp_directory_path() / "qorvel-naming");
  EXPECT_EQ(mode(first), fs::perms::owner_all);
  fs::remove(first);
  fs::remove(second);
}

TEST(SettingsStore, WritesThroughALinkedServerIni) {
  const testing::TempDir dir("linked-ini");
  fs::create_directories(dir.path() / "shared");
  const fs::path target = dir.path() / "shared/server.ini";
  std::ofstream(target) << "[a]\nx=1\n";
  const fs::path link = dir.path() / "server.ini";
  fs::create_symlink(target, link);
  // The write goes through the link to its target. The link stays a link, and the other key in the
  // target survives.
  ASSERT_TRUE(WriteValue(link, "a", "y", "2"));
  EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a copy";
  EXPECT_EQ(ReadValue(target, "a", "y"), "2");
  EXPECT_EQ(ReadValue(target, "a", "x"), "1");
  // A link that leads nowhere is refused, and stays as it was.
  const fs::path dangling = dir.path() / "dangling.ini";
  fs::create_symlink(dir.path() / "gone/server.ini", dangling);
  FileProblem problem;
  // A dangling link is refused with a non-empty description and left as it was.
  EXPECT_FALSE(WriteValue(dangling, "a", "y", "2", &problem));
  EXPECT_FALSE(problem.Describe(dangling).empty());
  EXPECT_TRUE(fs::is_symlink(dangling));
}

}  // namespace
}  // namespace qorvel
