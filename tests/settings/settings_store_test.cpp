#include "settings/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "base/files.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qorvel-settings-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ini_ = dir_ / "server.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }
  void WriteRaw(const std::string& content) { std::ofstream(ini_, std::ios::binary) << content; }
  std::string Raw() { return ReadWholeFile(ini_).value_or(""); }

  fs::path dir_, ini_;
};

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
  EXPECT_EQ(Raw(), Gbk("[常用]\n姓=李\n月=2\n\n[基本设置]\n版本号=3.0\n"));
  EXPECT_EQ(ReadValue(ini_, common, Gbk("月")), "2");

  // A hand-edited file: comments, CR LF, blanks around keys, other case.
  WriteRaw("; note\r\n[Main]\r\n  Key = v1 \r\nother=x\r\n[Next]\r\nk=2\r\n");
  EXPECT_EQ(ReadValue(ini_, "main", "key"), " v1 ");
  ASSERT_TRUE(WriteValue(ini_, "Main", "new", "n"));
  ASSERT_TRUE(WriteValue(ini_, "Next", "k", "3"));
  EXPECT_EQ(Raw(), "; note\r\n[Main]\r\n  Key = v1 \r\nother=x\r\nnew=n\n[Next]\r\nk=3\n");
}

TEST_F(SettingsStoreTest, SurroundingBlanksSurviveAndLineBreaksCannotBreakTheFile) {
  ASSERT_TRUE(WriteValue(ini_, "s", "k", "  two  "));
  EXPECT_EQ(ReadValue(ini_, "s", "k"), "  two  ");
  ASSERT_TRUE(WriteValue(ini_, "s", "k", "a\n[x]\nk=evil"));
  EXPECT_EQ(ReadValue(ini_, "s", "k"), "a [x] k=evil");
  EXPECT_EQ(ReadValue(ini_, "x", "k", "none"), "none");
}

TEST_F(SettingsStoreTest, ReadsAreCutAt10239Bytes) {
  const std::string longValue(10239 + 500, 'x');
  ASSERT_TRUE(WriteValue(ini_, "s", "k", longValue));
  EXPECT_EQ(ReadValue(ini_, "s", "k").size(), 10239u);
  ASSERT_TRUE(WriteValue(ini_, "s", "k", std::string(10239, 'y')));
  EXPECT_EQ(ReadValue(ini_, "s", "k"), std::string(10239, 'y'));
}

TEST_F(SettingsStoreTest, NumbersReadByTheirLeadingDigits) {
  WriteRaw("[s]\na=12\nb=7x\nc=\xC4\xD0\nd=\n");
  EXPECT_EQ(ReadNumber(ini_, "s", "a"), 12);
  EXPECT_EQ(ReadNumber(ini_, "s", "b"), 7);
  EXPECT_EQ(ReadNumber(ini_, "s", "c"), 0);  // 男
  EXPECT_EQ(ReadNumber(ini_, "s", "d"), 0);
}

TEST_F(SettingsStoreTest, WritesFromTwoThreadsLoseNoKey) {
  auto writer = [this](char prefix) {
    for (int i = 0; i < 150; ++i) WriteValue(ini_, "s", std::string(1, prefix) + std::to_string(i), "v");
  };
  std::thread a(writer, 'a'), b(writer, 'b');
  a.join();
  b.join();
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(ReadValue(ini_, "s", "a" + std::to_string(i)), "v");
    EXPECT_EQ(ReadValue(ini_, "s", "b" + std::to_string(i)), "v");
  }
}

TEST_F(SettingsStoreTest, AProcessKilledDuringWritesNeverLeavesAPartialFile) {
  ASSERT_TRUE(WriteValue(ini_, "base", "anchor", "kept"));
  std::mt19937 rng(86);
  for (int round = 0; round < 40; ++round) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) {
        WriteValue(ini_, "burst", "k" + std::to_string(i % 64), std::string(200 + i % 300, 'a' + i % 26));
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

TEST(SettingsStore, PathsOfTheRunDirectory) {
  SettingsStore store("/opt/run");
  EXPECT_EQ(store.ServerIni(), fs::path("/opt/run/server.ini"));
  EXPECT_EQ(store.SkinConfig(), fs::path("/opt/run/Skin/config.ini"));
}

TEST(RunDirectory, FallsBackToThePerUserFolderWhenTheProgramFolderIsReadOnly) {
  const fs::path base = fs::temp_directory_path() / ("qorvel-rundir-" + std::to_string(::getpid()));
  fs::create_directories(base / "exe");
  EXPECT_EQ(ChooseRunDirectory(base / "exe", nullptr, "/nonexistent"), base / "exe");
  const fs::path missing = base / "no-such-folder";
  EXPECT_EQ(ChooseRunDirectory(missing, (base / "xdg").c_str(), "/home/x"), base / "xdg" / "qorvel-naming");
  EXPECT_TRUE(fs::is_directory(base / "xdg" / "qorvel-naming"));
  EXPECT_EQ(ChooseRunDirectory(missing, "", base.c_str()), base / ".local/share/qorvel-naming");
  EXPECT_EQ(ChooseRunDirectory(missing, "relative", base.c_str()), base / ".local/share/qorvel-naming");
  fs::remove_all(base);
}

}  // namespace
}  // namespace qorvel
