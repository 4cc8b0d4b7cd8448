#include <gtest/gtest.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cli/cli.h"
#include "cloud/pool_file.h"
#include "generation/pool_text.h"

namespace qorvel::cli {
namespace {

namespace fs = std::filesystem;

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

class CloudCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    const char* files[] = {"boys_one.txt", "girls_one.txt", "boys_two.txt", "girls_two.txt", "nicknames.txt"};
    const char* names[] = {"轩\n浩\n", "婷\n", "# comment\n子轩\n浩然\n", "欣怡\n", "宝宝\n小米\n"};
    for (int i = 0; i < 5; ++i) std::ofstream(dir_ / "src" / files[i]) << names[i];
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void TearDown() override {
    server_.stop();
    thread_.join();
    SetRunDirectory({});
    fs::remove_all(dir_);
  }
  std::string Url(const std::string& path) { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  fs::path dir_ = fs::temp_directory_path() / ("qorvel-cli-cloud-" + std::to_string(::getpid()));
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(CloudCommandsTest, BuildsDecryptsAndReadsPoolFiles) {
  const std::string file = (dir_ / "pool.qnp").string();
  ASSERT_EQ(Cli({"pool", "build", (dir_ / "src").string(), file, "--version", "2026.12"}).code, 0);
  EXPECT_EQ(Cli({"pool", "version", file}).out, "2026.12\n");
  const Result text = Cli({"pool", "decrypt", file});
  EXPECT_NE(text.out.find("[子轩|浩然]"), std::string::npos) << text.out;
  EXPECT_EQ(ParsePoolText(DecryptPoolFile(ReadWholeFile(file).value())).Get(PoolKind::Nickname), Gbk("宝宝|小米"));

  EXPECT_EQ(Cli({"pool", "build", (dir_ / "none").string(), file, "--version", "1"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"pool", "build", (dir_ / "src").string(), file}).code, kExitBadInput);
  EXPECT_EQ(Cli({"pool", "build", (dir_ / "src").string(), file, "--version", "a]b"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"pool", "version", (dir_ / "src" / "boys_one.txt").string()}).code, kExitBadInput);
  EXPECT_EQ(Cli({"pool", "decrypt"}).code, kExitBadInput);
}

TEST_F(CloudCommandsTest, FetchesChecksAndRefreshesFromAPublisher) {
  ASSERT_EQ(Cli({"pool", "build", (dir_ / "src").string(), (dir_ / "served.qnp").string(), "--version", "7"}).code, 0);
  const std::string pool = ReadWholeFile(dir_ / "served.qnp").value();
  const std::string doc = BuiltinText(TextRole::CloudConfigMarker) +
                          Gbk("\r\n版本号[9.9]备用版本号[3.0]云数据库_版本号[7]云数据库[" + Url("/pool.qnp") +
                              "]教学视频[入门|http://v]");
  server_.Get("/config.txt", [doc](const httplib::Request&, httplib::Response& res) {
    res.set_content(doc, "text/plain; charset=GBK");
  });
  server_.Get("/pool.qnp", [pool](const httplib::Request&, httplib::Response& res) {
    res.set_content(pool, "application/octet-stream");
  });
  const Result fetch = Cli({"cloud", "fetch", "--address", Url("/config.txt"), "--json"});
  ASSERT_EQ(fetch.code, 0) << fetch.err;
  const auto j = nlohmann::json::parse(fetch.out);
  EXPECT_EQ(j["latestVersion"], "9.9");
  EXPECT_EQ(j["videos"][0], "入门|http://v");
  EXPECT_EQ(Cli({"cloud", "check", "--address", Url("/config.txt")}).out, "current\t3.0\n");

  SetRunDirectory(dir_);
  const Result refresh = Cli({"cloud", "refresh", "--address", Url("/config.txt"), "--json"});
  ASSERT_EQ(refresh.code, 0) << refresh.err << refresh.out;
  const auto r = nlohmann::json::parse(refresh.out);
  EXPECT_EQ(r["downloaded"], true);
  EXPECT_EQ(r["poolSizes"], nlohmann::json::parse("[2,1,2,1,2]"));
  EXPECT_EQ(LocalPoolVersion(PoolFilePath(dir_)), "7");
  EXPECT_EQ(nlohmann::json::parse(Cli({"cloud", "refresh", "--address", Url("/config.txt"), "--json"}).out)["downloaded"],
            false);

  EXPECT_EQ(Cli({"cloud", "fetch", "--address", "ftp://x"}).code, kExitBadInput);
  EXPECT_EQ(Cli({"cloud", "fetch", "--address", Url("/a"), "--address", Url("/b"), "--address", Url("/c")}).code,
            kExitBadInput);
}

}  // namespace
}  // namespace qorvel::cli
