/*
 * Checks the pool text command, which writes the built-in name pools to a file as plain pool text
 * and reports their sizes. A fixture gives each test its own temporary directory. The first test
 * reads the file back through the same parsers the program uses. The second runs malformed
 * argument lists and paths that cannot be written.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "base/files.h"
#include "base/gbk_text.h"
#include "generation/builtin_pools.h"
#include "generation/pool_text.h"
#include "support/cli_run.h"
#include "support/temp_dir.h"

namespace qorvel::cli {
namespace {

class PoolTextCommand : public ::testing::Test {
 protected:
  testing::TempDir tmp_{"pool-text"};
  const std::filesystem::path& dir_ = tmp_.path();
};

// The file goes under a subfolder that does not exist yet, so the command must create it. The
// content must parse back to the built-in pools and carry their version. No pool may end in a
// separator, and the whole file must decode as GBK.
TEST_F(PoolTextCommand, WritesTheBuiltInPoolsAsPlainPoolText) {
  const auto file = dir_ / "sub" / "pools.txt";
  CliRun r = RunCapture({"pool", "text", file.string(), "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto text = ReadWholeFile(file);
  ASSERT_TRUE(text);
  EXPECT_EQ(PoolTextVersion(*text), BuiltInPoolVersion());
  const NamePools pools = ParsePoolText(*text);
  EXPECT_EQ(pools.pools, BuiltInNamePools().pools);
  for (const std::string& p : pools.pools) {
    ASSERT_FALSE(p.empty());
    EXPECT_NE(p.back(), '|');
  }
  EXPECT_TRUE(GbkToUtf8(*text));
  EXPECT_NE(r.out.find("\"poolSizes\":["), std::string::npos) << r.out;

  // A second run replaces the file whole.
  ASSERT_TRUE(WriteFileAtomically(file, std::string(500000, 'x')));
  // The 500000 bytes of filler are larger than the real output, so any tail left behind by an
  // in-place overwrite would make the comparison below fail.
  ASSERT_EQ(RunCapture({"pool", "text", file.string()}).code, kExitOk);
  EXPECT_EQ(ReadWholeFile(file), text);
}

TEST_F(PoolTextCommand, RejectsBadArguments) {
  const auto blocker = dir_ / "a-file";
  ASSERT_TRUE(WriteFileAtomically(blocker, "x"));
  const std::vector<std::vector<std::string>> bad = {
      {"pool", "text"},
      {"pool", "text", ""},
      {"pool", "text", "a", "b"},
      {"pool", "text", "a", "--frob"},
      {"pool", "text", dir_.string()},                     // a folder
      {"pool", "text", (blocker / "pools.txt").string()},  // under a file
  };
  // Every bad case must exit with kExitBadInput and prefix its message with the command's name.
  for (const auto& args : bad) {
    CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitBadInput) << args.back();
    EXPECT_NE(r.err.find("qorvel-cli pool text:"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace qorvel::cli
