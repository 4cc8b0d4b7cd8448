/*
 * Covers top-level command dispatch, the tag command and the ParseArgs option parser. Tag reads a
 * GBK document from standard input, which is the second RunCapture argument, or from a named file,
 * and prints the bracketed value after the tag. Each bad argument or unreadable source exits with
 * kExitBadInput.
 */
#include "cli/cli.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/gbk_text.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace qorvel::cli {
namespace {

TEST(Cli, HelpVersionAndUnknownCommands) {
  CliRun help = RunCapture({"--help"});
  EXPECT_EQ(help.code, kExitOk);
  EXPECT_NE(help.out.find("tag TAG [FILE]"), std::string::npos);
  CliRun version = RunCapture({"--version"});
  EXPECT_EQ(version.code, kExitOk);
  EXPECT_EQ(version.out, "qorvel-cli 3.0\n");
  EXPECT_EQ(RunCapture({}).code, kExitBadInput);
  CliRun unknown = RunCapture({"frobnicate"});
  EXPECT_EQ(unknown.code, kExitBadInput);
  EXPECT_NE(unknown.err.find("unknown command"), std::string::npos);
}

TEST(Cli, TagReadsGbkFromStandardInputOrAFile) {
  // The text 版本号 first appears inside 备用版本号, so the expected value is 3.0 from that earlier
  // bracket, not 3.1.
  const std::string doc = Gbk("备用版本号[3.0]版本号[3.1]周公解梦[http://x/{关键词}]");
  CliRun r = RunCapture({"tag", "周公解梦"}, doc);
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.out, "http://x/{关键词}\n");
  EXPECT_EQ(RunCapture({"tag", "版本号", "--json"}, doc).out, "{\"tag\":\"版本号\",\"value\":\"3.0\"}\n");

  const testing::TempDir dir("tag");
  EXPECT_EQ(RunCapture({"tag", "版本号", dir.Write("doc.txt", doc).string()}).out, "3.0\n");
}

TEST(Cli, TagRejectsBadInputWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"tag"}, "give the tag"},
      {{"tag", "a", "b", "c"}, "give the tag"},
      {{"tag", "\xF0\x9F\x98\x80"}, "GBK"},
      {{"tag", "\xE7\x8E"}, "UTF-8"},
      {{"tag", "a", "/no/such/file"}, "does not exist"},
      {{"tag", "a", "/tmp"}, "/tmp is a folder"},
      {{"tag", "a", "/dev/zero"}, "not a regular file"},
      {{"tag", "a", "--bogus"}, "unknown option"},
  };
  // Every case, including /dev/zero, must be refused with its message on stderr; /dev/zero is
  // refused by type, since reading it would never reach an end.
  for (const Case& c : cases) {
    CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
  // The tag is found, but its value bytes do not convert from GBK, so the input is still refused.
  CliRun badValue = RunCapture({"tag", "a"}, "a[\xFF\xFF]");
  EXPECT_EQ(badValue.code, kExitBadInput);
}

TEST(Cli, ParsesFlagsAndValuedOptions) {
  std::string error;
  auto parsed =
      ParseArgs({"x", "--month", "3", "--day=5", "--json", "-7"}, {"--json"}, {"--month", "--day"}, error);
  // '-7' is not a known option, so it stays positional. '--day=5' and '--month 3' both yield a
  // value.
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->positional, (std::vector<std::string>{"x", "-7"}));
  EXPECT_EQ(parsed->Value("--month"), "3");
  EXPECT_EQ(parsed->Value("--day"), "5");
  EXPECT_TRUE(parsed->Has("--json"));
  // A valued option at the end of the list has nothing left to take, so parsing fails and fills
  // error.
  EXPECT_FALSE(ParseArgs({"--month"}, {}, {"--month"}, error));
  EXPECT_EQ(error, "--month needs a value");
}

}  // namespace
}  // namespace qorvel::cli
