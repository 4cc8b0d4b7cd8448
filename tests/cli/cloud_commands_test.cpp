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

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

class CloudCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    const char* files[] = {"boys_one.txt", "girls_one.txt", "boys_two.txt", "girls_two.txt", "nicknames.txt"};
    const char* names[] = {"轩\n浩\n", "婷\n", "# comment\n子轩\n浩然\n", "欣怡\n", "宝宝\n小米\n"};
    for (int i = 0; i < 5; ++i) std::ofstream(dir_ / "src" / files[i]) << names[i];
  }
  void TearDown() override {
    SetRunDirectory({});
    fs::remove_all(dir_);
  }
  std::string Url(const std::string& path) { return server_.Url(path); }

  fs::path dir_ = fs::temp_directory_path() / ("qorvel-cli-cloud-" + std::to_string(::getpid()));
  LoopbackServer server_;
};

TEST_F(CloudCommandsTest, BuildsDecryptsAndReadsPoolFiles) {
  const std::string file = (dir_ / "pool.qnp").string();
  ASSERT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file, "--version", "2026.12"}).code, 0);
  EXPECT_EQ(RunCapture({"pool", "version", file}).out, "2026.12\n");
  const CliRun text = RunCapture({"pool", "decrypt", file});
  EXPECT_NE(text.out.find("[子轩|浩然]"), std::string::npos) << text.out;
  EXPECT_EQ(ParsePoolText(DecryptPoolFile(ReadWholeFile(file).value())).Get(PoolKind::Nickname),
            Gbk("宝宝|小米"));

  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "none").string(), file, "--version", "1"}).code,
            kExitBadInput);
  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"pool", "build", (dir_ / "src").string(), file, "--version", "a]b"}).code,
            kExitBadInput);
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
  EXPECT_EQ(RunCapture({"cloud", "check", "--address", Url("/config.txt")}).out, "current\t3.0\n");

  SetRunDirectory(dir_);
  const CliRun refresh = RunCapture({"cloud", "refresh", "--address", Url("/config.txt"), "--json"});
  ASSERT_EQ(refresh.code, 0) << refresh.err << refresh.out;
  const auto r = nlohmann::json::parse(refresh.out);
  EXPECT_EQ(r["downloaded"], true);
  EXPECT_EQ(r["poolSizes"], nlohmann::json::parse("[2,1,2,1,2]"));
  EXPECT_EQ(LocalPoolVersion(PoolFilePath(dir_)), "7");
  EXPECT_EQ(
      nlohmann::json::parse(
          RunCapture({"cloud", "refresh", "--address", Url("/config.txt"), "--json"}).out)["downloaded"],
      false);

  EXPECT_EQ(RunCapture({"cloud", "fetch", "--address", "ftp://x"}).code, kExitBadInput);
  EXPECT_EQ(
      RunCapture({"cloud", "fetch", "--address", Url("/a"), "--address", Url("/b"), "--address", Url("/c")})
          .code,
      kExitBadInput);
}

}  // namespace
}  // namespace qorvel::cli
