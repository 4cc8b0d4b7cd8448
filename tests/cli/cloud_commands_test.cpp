/*
 * Drives the pool and cloud commands end to end against a LoopbackServer on the local machine. The
 * fixture writes five small source lists, builds encrypted pool files with the pool build command,
 * and serves configuration documents made of the built-in marker followed by GBK entries. The
 * tests check what fetch, check and refresh print. They also check that refresh installs a
 * downloaded pool into the folder set by SetRunDirectory only when the versions differ, and that
 * each failure keeps the local pool file and names its cause.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "cloud/pool_file.h"
#include "generation/pool_text.h"
#include "support/cli_run.h"
#include "support/loopback_server.h"
#include "support/temp_dir.h"

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

class CloudCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* files[] = {"boys_one.txt", "girls_one.txt", "boys_two.txt", "girls_two.txt", "nicknames.txt"};
    // The third list begins with a comment line, and the built pool keeps only 子轩 and 浩然 from it,
    // as the decrypt check and poolSizes show.
    const char* names[] = {"轩\n浩\n", "婷\n", "# comment\n子轩\n浩然\n", "欣怡\n", "宝宝\n小米\n"};
    for (int i = 0; i < 5; ++i) tmp_.Write(fs::path("src") / files[i], names[i]);
  }
  // Clears the run directory so the next test does not write into a folder this fixture deletes.
  void TearDown() override { SetRunDirectory({}); }
  std::string Url(const std::string& path) { return server_.Url(path); }
  // Serves `body` at `path`; its address.
  std::string Serve(const std::string& path, const std::string& body) {
    // The handler holds its own copy of body, so the served content outlives this call.
    server_.server().Get(path, [body](const httplib::Request&, httplib::Response& res) {
      res.set_content(body, "application/octet-stream");
    });
    return Url(path);
  }
  // A configuration document (GBK) with the marker and the given entries (UTF-8).
  static std::string Document(const std::string& entries) {
    // Only the entries are converted to GBK; the marker from BuiltinText is put in front as it
    // stands.
    return BuiltinText(TextRole::CloudConfigMarker) + Gbk("\r\n" + entries);
  }
  std::string BuildPool(const std::string& version) {
    const fs::path file = dir_ / ("pool-" + version + ".qnp");
    EXPECT_EQ(
        RunCapture({"pool", "build", (dir_ / "src").string(), file.string(), "--version", version}).code, 0);
    // An unreadable result gives an empty string, which callers then serve or write; the EXPECT
    // above has already reported the failed build.
    return ReadWholeFile(file).value_or("");
  }

  // tmp_ must stay declared before dir_, because dir_ is a reference to tmp_.path() and members
  // are bound in declaration order.
  testing::TempDir tmp_{"cli-cloud"};
  const fs::path& dir_ = tmp_.path();
  LoopbackServer server_;
};

TEST_F(CloudCommandsTest, BuildsDecryptsAndReadsPoolFiles) {
  const std::string file = (dir_ / "pool.qnp").string();
  ASSERT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file, "--version", "2026.12"}).code, 0);
  EXPECT_EQ(RunCapture({"pool", "version", file}).out, "2026.12\n");
  const CliRun text = RunCapture({"pool", "decrypt", file});
  // Decrypted text shows each pool as a bracketed list joined by '|'.
  EXPECT_NE(text.out.find("[子轩|浩然]"), std::string::npos) << text.out;
  EXPECT_EQ(ParsePoolText(DecryptPoolFile(ReadWholeFile(file).value())).Get(PoolKind::Nickname),
            Gbk("宝宝|小米"));

  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "none").string(), file, "--version", "1"}).code,
            kExitBadInput);
  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file}).code, kExitBadInput);
  // A version containing ']' is refused; the pool text keeps values between brackets, as the
  // decrypt output shows.
  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file, "--version", "a]b"}).code,
            kExitBadInput);
  // A plain source list is not a pool file, so version cannot read a version from it.
  EXPECT_EQ(RunCapture({"pool", "version", (dir_ / "src" / "boys_one.txt").string()}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"pool", "decrypt"}).code, kExitBadInput);
}

TEST_F(CloudCommandsTest, FetchesChecksAndRefreshesFromAPublisher) {
  ASSERT_EQ(
      RunCapture({"pool", "build", (dir_ / "src").string(), (dir_ / "served.qnp").string(), "--version", "7"})
          .code,
      0);
  const std::string pool = ReadWholeFile(dir_ / "served.qnp").value();
  const std::string doc = BuiltinText(TextRole::CloudConfigMarker) +
                          Gbk("\r\n版本号[9.9]备用版本号[3.0]云数据库_版本号[7]云数据库[" + Url("/pool.qnp") +
                              "]教学视频[入门|http://v]");
  server_.server().Get("/config.txt", [doc](const httplib::Request&, httplib::Response& res) {
    res.set_content(doc, "text/plain; charset=GBK");
  });
  server_.server().Get("/pool.qnp", [pool](const httplib::Request&, httplib::Response& res) {
    res.set_content(pool, "application/octet-stream");
  });
  const CliRun fetch = RunCapture({"cloud", "fetch", "--address", Url("/config.txt"), "--json"});
  ASSERT_EQ(fetch.code, 0) << fetch.err;
  const auto j = nlohmann::json::parse(fetch.out);
  EXPECT_EQ(j["latestVersion"], "9.9");
  EXPECT_EQ(j["videos"][0], "入门|http://v");
  // fetch reports 版本号 as latestVersion, but check prints current: with 备用版本号 present, its value
  // 3.0 is what gets compared, which the check test's last case confirms.
  EXPECT_EQ(RunCapture({"cloud", "check", "--address", Url("/config.txt")}).out, "current\t3.0\n");

  // refresh writes into the run directory, so the directory must be set before the command runs.
  SetRunDirectory(dir_);
  const CliRun refresh = RunCapture({"cloud", "refresh", "--address", Url("/config.txt"), "--json"});
  ASSERT_EQ(refresh.code, 0) << refresh.err << refresh.out;
  const auto r = nlohmann::json::parse(refresh.out);
  EXPECT_EQ(r["downloaded"], true);
  // Five sizes, one per source list in the order SetUp writes them: 2, 1, 2, 1 and 2 names, with
  // the comment line not counted.
  EXPECT_EQ(r["poolSizes"], nlohmann::json::parse("[2,1,2,1,2]"));
  EXPECT_EQ(LocalPoolVersion(PoolFilePath(dir_)), "7");
  // The second refresh finds local version 7 equal to 云数据库_版本号 and downloads nothing.
  EXPECT_EQ(
      nlohmann::json::parse(
          RunCapture({"cloud", "refresh", "--address", Url("/config.txt"), "--json"}).out)["downloaded"],
      false);

  // An ftp address is bad input, and so are three --address options.
  EXPECT_EQ(RunCapture({"cloud", "fetch", "--address", "ftp://x"}).code, kExitBadInput);
  EXPECT_EQ(
      RunCapture({"cloud", "fetch", "--address", Url("/a"), "--address", Url("/b"), "--address", Url("/c")})
          .code,
      kExitBadInput);
}

TEST_F(CloudCommandsTest, CheckAnnouncesOnlyAStrictlyNewerVersion) {
  struct Case {
    const char* entries;
    int code;
    const char* out;
    const char* err;
  } cases[] = {
      {"版本号[2.9]", kExitOk, "current\t3.0\n", ""},
      {"版本号[3.0]", kExitOk, "current\t3.0\n", ""},
      {"版本号[3.10]", kExitOk, "newer\t3.10 (this is 3.0)\n", ""},
      {"版本号[3.1]备用版本号[3.00]", kExitOk, "current\t3.0\n", ""},
  };
  // Each case is served at a new path, so no earlier handler answers it.
  int n = 0;
  // Versions compare as numbers part by part, so 3.10 is newer than 3.0. A 备用版本号 of 3.00 counts as
  // equal to 3.0, even though 版本号 says 3.1.
  for (const Case& c : cases) {
    const std::string address = Serve("/doc" + std::to_string(++n), Document(c.entries));
    const CliRun r = RunCapture({"cloud", "check", "--address", address});
    EXPECT_EQ(r.code, c.code) << c.entries;
    EXPECT_EQ(r.out, c.out) << c.entries;
  }
}

TEST_F(CloudCommandsTest, APublisherThatCannotBeReachedIsAFailure) {
  // The page can be reached but lacks the marker, so check must report that it is not a
  // configuration document.
  const std::string page = Serve("/page", "<html>a page, no document</html>");
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"cloud", "check", "--address", "http://127.0.0.1:1/config.txt"}, "无法连接到服务器"},
      {{"cloud", "refresh", "--address", "http://127.0.0.1:1/config.txt"}, "无法连接到服务器"},
      {{"cloud", "check", "--address", page}, "不是配置文件"},
  };
  // Nothing is expected to listen on loopback port 1, so both commands fail to connect and exit
  // with kExitFailure, not kExitBadInput.
  SetRunDirectory(dir_);
  for (const Case& c : cases) {
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitFailure) << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // A failed check must not print a verdict on stdout.
    EXPECT_EQ(r.out.find("current"), std::string::npos) << r.out;
  }
}

TEST_F(CloudCommandsTest, RefreshReportsTheLocalVersionAndKeepsItsFileOnEveryFailure) {
  SetRunDirectory(dir_);
  const std::string good = BuildPool("7");
  // A valid version 7 pool is installed first, and every case must leave exactly these bytes in
  // place.
  ASSERT_TRUE(WriteFileAtomically(PoolFilePath(dir_), good));
  std::string corrupt = BuildPool("8");
  corrupt[corrupt.size() - 20] ^= 0x01;  // one byte inside the nickname pool
  struct Case {
    std::string entries;
    const char* says;
  } cases[] = {
      {"云数据库[" + Url("/none") + "]", "没有名字库版本"},
      {"云数据库_版本号[8]云数据库[" + Serve("/corrupt.qnp", corrupt) + "]", "不是完整的名字库"},
      {"云数据库_版本号[8]云数据库[" + Url("/missing.qnp") + "]", "服务器上没有找到所需的文件"},
  };
  // The cases are a document with no pool version entry, a version 8 pool with one flipped byte,
  // and a pool address the server does not serve.
  int n = 0;
  for (const Case& c : cases) {
    const std::string address = Serve("/refresh" + std::to_string(++n), Document(c.entries));
    const CliRun r = RunCapture({"cloud", "refresh", "--address", address, "--json"});
    EXPECT_EQ(r.code, kExitFailure) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    // Even on failure, the --json output carries the local version, so stdout is still valid JSON.
    EXPECT_EQ(nlohmann::json::parse(r.out)["localVersion"], "7") << r.out;
    EXPECT_EQ(ReadWholeFile(PoolFilePath(dir_)), good) << c.says;
  }
}

TEST_F(CloudCommandsTest, FoldersWhereFilesBelongAreClearErrors) {
  SetRunDirectory(dir_);
  // A folder sits where the pool file goes; refresh must fail with a message naming it and leave
  // the folder as it is.
  fs::create_directories(PoolFilePath(dir_));
  const std::string doc =
      Serve("/config.txt", Document("云数据库_版本号[8]云数据库[" + Serve("/p", BuildPool("8")) + "]"));
  const CliRun refresh = RunCapture({"cloud", "refresh", "--address", doc});
  EXPECT_EQ(refresh.code, kExitFailure);
  EXPECT_NE(refresh.err.find(PoolFilePath(dir_).string() + " is a folder"), std::string::npos) << refresh.err;
  EXPECT_TRUE(fs::is_directory(PoolFilePath(dir_)));

  // pool decrypt and pool version treat a folder given as input as bad input, while the folder in
  // refresh's target is a kExitFailure.
  for (const char* command : {"decrypt", "version"}) {
    const CliRun r = RunCapture({"pool", command, dir_.string()});
    EXPECT_EQ(r.code, kExitBadInput);
    EXPECT_NE(r.err.find("is a folder"), std::string::npos) << r.err;
  }
  // A build whose output path is a folder is refused as well.
  const CliRun build =
      RunCapture({"pool", "build", (dir_ / "src").string(), dir_.string(), "--version", "1"});
  EXPECT_EQ(build.code, kExitBadInput);
  EXPECT_NE(build.err.find("is a folder"), std::string::npos) << build.err;
}

}  // namespace
}  // namespace qorvel::cli
