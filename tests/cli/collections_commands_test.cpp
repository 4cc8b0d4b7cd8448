#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>

#include "base/files.h"
#include "cli/cli.h"

namespace qorvel::cli {
namespace {

struct Result {
  int code;
  std::string out, err;
};

Result Cli(const std::vector<std::string>& args) {
  std::istringstream in;
  std::ostringstream out, err;
  const int code = RunCli(args, in, out, err);
  return {code, out.str(), err.str()};
}

TEST(PoemCommands, FindPoetsAndPoems) {
  Result poets = Cli({"poets", "李", "--json"});
  ASSERT_EQ(poets.code, 0);
  EXPECT_EQ(poets.out.rfind("{\"poets\":[{\"name\":\"李白\",\"position\":1}", 0), 0u) << poets.out;
  Result poems = Cli({"poems", "--title", "静夜思"});
  ASSERT_EQ(poems.code, 0);
  EXPECT_NE(poems.out.find("静夜思\t李白\t"), std::string::npos);
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"poems"}, {"poems", "--author", "a", "--title", "b"}, {"poems", "--title", "　"},
           {"poems", "--title", "\xE7\x8E"}, {"poets", "a", "b"}}) {
    EXPECT_EQ(Cli(bad).code, kExitBadInput) << bad.size();
  }
}

TEST(LikedCommand, AddsDeletesAndClearsInTheRunDirectory) {
  const auto dir = std::filesystem::temp_directory_path() / ("qorvel-cli-liked-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  SetRunDirectory(dir);
  EXPECT_EQ(Cli({"liked", "add", "王梓轩"}).out, "1\t王梓轩\n");
  EXPECT_EQ(Cli({"liked", "add", "李明"}).code, 0);
  EXPECT_EQ(Cli({"liked", "delete", "1", "--json"}).out, "{\"names\":[\"李明\"]}\n");
  EXPECT_EQ(Cli({"liked", "list"}).out, "1\t李明\n");
  EXPECT_EQ(Cli({"liked", "delete", "2"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"liked", "add", "张|三"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"liked", "frob"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"liked", "clear"}).out, "");
  EXPECT_EQ(Cli({"liked", "delete", "1"}).code, kExitBadInput);
  SetRunDirectory({});
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qorvel::cli
