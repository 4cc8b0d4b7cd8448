/*
 * Tests the poets, poems and liked commands. The liked tests run with the run directory set to a
 * fresh temporary folder, where the commands keep their list in server.ini. They check output
 * formats and the refusal of bad indexes and names. They also check that an unreadable or
 * unwritable server.ini gives kExitFailure and keeps its contents, that twenty concurrent adds
 * lose no name, and the CSV export.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "collections/liked_names.h"
#include "settings/settings_store.h"
#include "support/as_user.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

TEST(PoemCommands, FindPoetsAndPoems) {
  CliRun poets = RunCapture({"poets", "李", "--json"});
  ASSERT_EQ(poets.code, 0);
  // rfind at position 0 tests that the output starts with this prefix, so 李白 must come first, at
  // position 1.
  EXPECT_EQ(poets.out.rfind("{\"poets\":[{\"name\":\"李白\",\"position\":1}", 0), 0u) << poets.out;
  CliRun poems = RunCapture({"poems", "--title", "静夜思"});
  ASSERT_EQ(poems.code, 0);
  EXPECT_NE(poems.out.find("静夜思\t李白\t"), std::string::npos);
  // Refused inputs: no search field, both --author and --title, a title of only a full-width
  // space, a title whose bytes fail UTF-8 decoding, and two poet arguments.
  for (const auto& bad : std::vector<std::vector<std::string>>{{"poems"},
                                                               {"poems", "--author", "a", "--title", "b"},
                                                               {"poems", "--title", "　"},
                                                               {"poems", "--title", "\xE7\x8E"},
                                                               {"poets", "a", "b"}}) {
    EXPECT_EQ(RunCapture(bad).code, kExitBadInput) << bad.size();
  }
}

class LikedCommand : public ::testing::Test {
 protected:
  // Every liked command reads and writes server.ini in the run directory, so each test gets its
  // own folder.
  void SetUp() override { SetRunDirectory(dir_.path()); }
  void TearDown() override { SetRunDirectory({}); }
  fs::path Ini() const { return dir_ / "server.ini"; }

  testing::TempDir dir_{"cli-liked"};
};

TEST_F(LikedCommand, AddsDeletesAndClearsInTheRunDirectory) {
  // Each output line is a 1-based index, a tab and the name.
  EXPECT_EQ(RunCapture({"liked", "add", "王梓轩"}).out, "1\t王梓轩\n");
  EXPECT_EQ(RunCapture({"liked", "add", "李明"}).code, 0);
  // delete takes the 1-based index; after deleting 1, 李明 is the only name left, with an empty
  // note.
  EXPECT_EQ(RunCapture({"liked", "delete", "1", "--json"}).out, "{\"names\":[\"李明\"],\"notes\":[\"\"]}\n");
  EXPECT_EQ(RunCapture({"liked", "list"}).out, "1\t李明\n");
  EXPECT_EQ(RunCapture({"liked", "delete", "2"}).code, kExitBadInput);
  // A name containing '|' is refused; the names are stored as one '|'-joined value, as the notes
  // test shows.
  EXPECT_EQ(RunCapture({"liked", "add", "张|三"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "frob"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "clear"}).out, "");
  // After clear the list is empty, so index 1 is out of range.
  EXPECT_EQ(RunCapture({"liked", "delete", "1"}).code, kExitBadInput);
}

TEST_F(LikedCommand, AServerIniThatCannotBeReadIsAFailureAndStaysAsItIs) {
  // With server.ini made a folder, both listing and adding fail with a message naming it, and the
  // folder remains.
  fs::create_directories(Ini());
  for (const auto& args :
       std::vector<std::vector<std::string>>{{"liked", "list"}, {"liked", "add", "李四"}}) {
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitFailure) << args[1];
    EXPECT_NE(r.err.find(Ini().string() + " is a folder"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(fs::is_directory(Ini()));

  // A write-only server.ini of another owner in a folder anyone may write.
  fs::remove_all(Ini());
  ASSERT_EQ(RunCapture({"liked", "add", "张伟"}).code, kExitOk);
  const std::string before = ReadWholeFile(Ini()).value();
  // The file keeps only owner write and the folder is opened to all, so for a non-root run the
  // failure lies in reading the file, not in access to the folder.
  fs::permissions(Ini(), fs::perms::owner_write);
  fs::permissions(dir_.path(), fs::perms::all);
  EXPECT_TRUE(testing::HoldsAsNonRoot([&] {
    const CliRun r = RunCapture({"liked", "add", "李四"});
    return r.code == kExitFailure && r.err.find("cannot read " + Ini().string()) != std::string::npos;
  }));
  // Read permission is restored so the comparison below can read the file.
  fs::permissions(Ini(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(Ini()), before);
}

TEST_F(LikedCommand, AWriteThatFailsHalfwayIsAFailureAndLosesNothing) {
  ASSERT_EQ(RunCapture({"liked", "add", "张伟"}).code, kExitOk);
  const std::string before = ReadWholeFile(Ini()).value();
  // A full disk, as the write sees it: no file may grow past a few bytes.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // SIGXFSZ is ignored, so a write past the size limit fails with an error instead of ending the
  // process.
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  // The limit is four bytes above the current size, so the contents with a second name cannot be
  // written in full.
  tiny.rlim_cur = before.size() + 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const CliRun r = RunCapture({"liked", "add", "李四"});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  // The limit and the handler were restored right after the run, so the checks and the list run
  // below work under normal limits.
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.err.find("was not saved: cannot write " + Ini().string()), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(ReadWholeFile(Ini()), before);
  // The earlier name is still listed, so the failed add lost nothing.
  EXPECT_EQ(RunCapture({"liked", "list"}).out, "1\t张伟\n");
}

TEST_F(LikedCommand, TwentyParallelAddsKeepEveryName) {
  // Each child adds one distinct name. All twenty must survive, so concurrent read-modify-write
  // cycles on server.ini must not overwrite each other.
  constexpr int kWriters = 20;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < kWriters; ++i) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(gate[1]);
      char c;
      // Each child closed its copy of the write end, so once the parent closes its own copy, read
      // returns end of file. The loop repeats only while read reports an error.
      while (::read(gate[0], &c, 1) < 0) {
      }  // all start together when the gate closes
      ::_exit(RunCapture({"liked", "add", "王" + std::to_string(100 + i)}).code);
    }
    children.push_back(child);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  // Every child must exit normally with kExitOk, since _exit passes on its add's exit code.
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitOk);
  }
  const CliRun list = RunCapture({"liked", "list", "--json"});
  const auto names = nlohmann::json::parse(list.out)["names"];
  // A count of twenty, together with each name being found, shows that no add was lost.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters)) << list.out;
  for (int i = 0; i < kWriters; ++i) {
    EXPECT_NE(std::find(names.begin(), names.end(), "王" + std::to_string(100 + i)), names.end()) << i;
  }
}

TEST_F(LikedCommand, NotesAreSetShownAndAFailedWriteIsReported) {
  ASSERT_EQ(RunCapture({"liked", "add", "王梓轩"}).code, kExitOk);
  ASSERT_EQ(RunCapture({"liked", "add", "王思远"}).code, kExitOk);
  // Unlike a name, a note may contain '|'; list lines with a note end in a tab followed by the
  // note.
  EXPECT_EQ(RunCapture({"liked", "note", "2", "奶奶喜欢|好记"}).out, "1\t王梓轩\n2\t王思远\t奶奶喜欢|好记\n");
  EXPECT_EQ(RunCapture({"liked", "list", "--json"}).out,
            "{\"names\":[\"王梓轩\",\"王思远\"],\"notes\":[\"\",\"奶奶喜欢|好记\"]}\n");
  // The stored names value holds only the names, joined by '|', without any notes.
  EXPECT_EQ(Utf8(ReadWholeValue(Ini(), kSectionBasicSettings, kKeyLikedNames)), "王梓轩|王思远");
  // Refused inputs: an index past the end, a missing note, and a 201-character note.
  EXPECT_EQ(RunCapture({"liked", "note", "3", "x"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "note", "1"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "note", "1", std::string(201, 'x')}).code, kExitBadInput);

  // A full disk: the note is not saved, the command says so, nothing is lost.
  const std::string before = ReadWholeFile(Ini()).value();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  tiny.rlim_cur = before.size() + 4;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
  const CliRun r = RunCapture({"liked", "note", "1", "外公取的名字，寓意好"});
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(r.code, kExitFailure);
  EXPECT_NE(r.err.find("was not saved"), std::string::npos) << r.err;
  EXPECT_EQ(ReadWholeFile(Ini()), before);

  EXPECT_EQ(RunCapture({"liked", "note", "2", ""}).out, "1\t王梓轩\n2\t王思远\n");
}

TEST_F(LikedCommand, ExportWritesTheCsvFile) {
  ASSERT_EQ(RunCapture({"liked", "add", "王梓轩"}).code, kExitOk);
  ASSERT_EQ(RunCapture({"liked", "note", "1", "舅舅说的, \"好听\""}).code, kExitOk);
  const auto out = dir_.path() / "liked.csv";
  ASSERT_EQ(RunCapture({"liked", "export", out.string()}).code, kExitOk);
  const std::string csv = ReadWholeFile(out).value();
  EXPECT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  // Fields are wrapped in double quotes, and a quote inside a note is doubled, following CSV
  // quoting.
  EXPECT_NE(csv.find("\"王梓轩\""), std::string::npos);
  EXPECT_NE(csv.find("\"舅舅说的, \"\"好听\"\"\""), std::string::npos) << csv;
  EXPECT_EQ(RunCapture({"liked", "export", dir_.path().string()}).code, kExitBadInput);  // a folder
}

}  // namespace
}  // namespace qorvel::cli
