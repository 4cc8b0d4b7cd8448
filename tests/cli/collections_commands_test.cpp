#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/files.h"
#include "cli/cli.h"
#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

TEST(PoemCommands, FindPoetsAndPoems) {
  CliRun poets = RunCapture({"poets", "李", "--json"});
  ASSERT_EQ(poets.code, 0);
  EXPECT_EQ(poets.out.rfind("{\"poets\":[{\"name\":\"李白\",\"position\":1}", 0), 0u) << poets.out;
  CliRun poems = RunCapture({"poems", "--title", "静夜思"});
  ASSERT_EQ(poems.code, 0);
  EXPECT_NE(poems.out.find("静夜思\t李白\t"), std::string::npos);
  for (const auto& bad : std::vector<std::vector<std::string>>{{"poems"},
                                                               {"poems", "--author", "a", "--title", "b"},
                                                               {"poems", "--title", "　"},
                                                               {"poems", "--title", "\xE7\x8E"},
                                                               {"poets", "a", "b"}}) {
    EXPECT_EQ(RunCapture(bad).code, kExitBadInput) << bad.size();
  }
}

TEST(LikedCommand, AddsDeletesAndClearsInTheRunDirectory) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("qorvel-cli-liked-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SetRunDirectory(dir);
  EXPECT_EQ(RunCapture({"liked", "add", "王梓轩"}).out, "1\t王梓轩\n");
  EXPECT_EQ(RunCapture({"liked", "add", "李明"}).code, 0);
  EXPECT_EQ(RunCapture({"liked", "delete", "1", "--json"}).out, "{\"names\":[\"李明\"]}\n");
  EXPECT_EQ(RunCapture({"liked", "list"}).out, "1\t李明\n");
  EXPECT_EQ(RunCapture({"liked", "delete", "2"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "add", "张|三"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "frob"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"liked", "clear"}).out, "");
  EXPECT_EQ(RunCapture({"liked", "delete", "1"}).code, kExitBadInput);
  SetRunDirectory({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qorvel::cli
