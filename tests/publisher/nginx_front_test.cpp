// The shipped nginx configuration in front of the publisher, both on free
// loopback ports: static pages from disk, the two lookups through the
// publisher, one range at most, and slow clients held by nginx.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/gbk_text.h"
#include "fixture.h"
#include "publisher/publisher.h"
#include "publisher/request_path.h"
#include "raw_client.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PlainGet;
using testing::RawConnection;
using testing::TempDir;
using testing::WriteText;

constexpr const char* kNginx = "/usr/sbin/nginx";

int FreeLoopbackPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
    port = ntohs(a.sin_port);
  }
  ::close(fd);
  return port;
}

// The shipped configuration with its three marked lines set for this test;
// empty when a marker is missing or doubled.
std::string LocalConfiguration(const fs::path& site, int nginxPort, int publisherPort) {
  const std::string shipped =
      ReadWholeFile(fs::path(QORVEL_SOURCE_DIR) / "deploy/nginx/qorvel-publisher.conf").value_or("");
  const std::pair<std::string, std::string> marks[] = {
      {"# LISTEN", "    listen 127.0.0.1:" + std::to_string(nginxPort) + ";"},
      {"# SITE", "    root " + site.string() + ";"},
      {"# UPSTREAM", "    server 127.0.0.1:" + std::to_string(publisherPort) + ";"},
  };
  std::istringstream in(shipped);
  std::string out, line;
  int found[3] = {0, 0, 0};
  while (std::getline(in, line)) {
    for (int i = 0; i < 3; ++i) {
      if (line.size() >= marks[i].first.size() &&
          line.compare(line.size() - marks[i].first.size(), std::string::npos, marks[i].first) == 0) {
        line = marks[i].second;
        ++found[i];
      }
    }
    out += line + "\n";
  }
  for (int n : found) {
    if (n != 1) return "";
  }
  return out;
}

// Debian's default site moved to the test's port (its IPv6 line left out),
// or a copy of its directives when the file is not installed.
std::string DebianDefaultSite(int port) {
  std::string shipped = ReadWholeFile("/etc/nginx/sites-available/default").value_or("");
  if (shipped.empty()) {
    shipped =
        "server {\n\tlisten 80 default_server;\n\tlisten [::]:80 default_server;\n\troot /var/www/html;\n"
        "\tindex index.html index.htm index.nginx-debian.html;\n\tserver_name _;\n"
        "\tlocation / {\n\t\ttry_files $uri $uri/ =404;\n\t}\n}\n";
  }
  std::istringstream in(shipped);
  std::string out, line;
  while (std::getline(in, line)) {
    if (line.find("listen [::]:80 default_server;") != std::string::npos) continue;
    const std::size_t at = line.find("listen 80 default_server;");
    if (at != std::string::npos && line.find('#') > at) {
      line = "\tlisten 127.0.0.1:" + std::to_string(port) + " default_server;";
    }
    out += line + "\n";
  }
  return out;
}

class NginxFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::access(kNginx, X_OK) != 0) GTEST_SKIP() << "nginx is not installed (scripts/setup.sh installs it)";
    testing::WriteFixtureSources(dir_.path() / "data");
    site_ = dir_.path() / "site";
    ASSERT_TRUE(BuildSite({dir_.path() / "data", site_, "http://127.0.0.1:8641"}).ok);

    ServerOptions options;
    options.port = 0;
    publisher_ = std::make_unique<testing::RunningPublisher>(site_, options);
    const int publisherPort = publisher_->port();
    ASSERT_GT(publisherPort, 0);

    port_ = FreeLoopbackPort();
    ASSERT_GT(port_, 0);
    const fs::path conf = dir_.path() / "nginx";
    fs::create_directories(conf);
    const std::string site = LocalConfiguration(site_, port_, publisherPort);
    ASSERT_FALSE(site.empty()) << "the shipped configuration lost one of its marked lines";
    WriteText(conf / "qorvel-publisher.conf", site);
    // As root nginx hands its workers to "nobody", who may not read a
    // private temporary folder.
    WriteText(
        conf / "nginx.conf",
        std::string(::geteuid() == 0 ? "user root;\n" : "") +
            "daemon off;\nworker_processes 1;\npid nginx.pid;\nerror_log error.log warn;\n"
            "events { worker_connections 256; }\n"
            "http {\n  access_log access.log;\n  client_body_temp_path body;\n  proxy_temp_path proxy;\n"
            "  fastcgi_temp_path fastcgi;\n  uwsgi_temp_path uwsgi;\n  scgi_temp_path scgi;\n"
            "  include qorvel-publisher.conf;\n  include debian-default.conf;\n}\n");
    // Debian's own default site beside it, on the same port, as on a stock
    // install.
    WriteText(conf / "debian-default.conf", DebianDefaultSite(port_));
    const std::string prefix = conf.string() + "/";
    const std::string errorLog = (conf / "error.log").string();
    const std::string mainConf = (conf / "nginx.conf").string();
    nginx_ = fork();
    if (nginx_ == 0) {
      const int fd = ::open((conf / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 2);
      execl(kNginx, "nginx", "-p", prefix.c_str(), "-e", errorLog.c_str(), "-c", mainConf.c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 200; ++i) {
      RawConnection probe(port_);
      if (probe.ok()) return;
      std::this_thread::sleep_for(25ms);
    }
    FAIL() << "nginx did not start: " << ReadWholeFile(conf / "stderr.txt").value_or("")
           << ReadWholeFile(conf / "error.log").value_or("");
  }
  void TearDown() override {
    if (nginx_ > 0) {
      kill(nginx_, SIGTERM);
      waitpid(nginx_, nullptr, 0);
    }
    publisher_.reset();
  }

  std::optional<testing::RawResponse> Get(const std::string& target, const std::string& headers = "",
                                          std::chrono::milliseconds timeout = 5s) {
    RawConnection conn(port_);
    if (!conn.Send(PlainGet(target, headers))) return std::nullopt;
    return conn.Read(false, timeout);
  }

  TempDir dir_{"nginx"};
  fs::path site_;
  std::unique_ptr<testing::RunningPublisher> publisher_;
  pid_t nginx_ = -1;
  int port_ = 0;
};

TEST_F(NginxFrontTest, ServesTheSiteAndHandsTheLookupsToThePublisher) {
  auto page = Get("/index.htm");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->body, ReadWholeFile(site_ / "index.htm").value_or("?"));
  EXPECT_EQ(page->Header("content-type"), "text/html; charset=utf-8");

  auto config = Get("/cloud/config.txt");
  ASSERT_TRUE(config);
  EXPECT_EQ(config->status, 200);
  EXPECT_EQ(config->Header("content-type"), "text/plain; charset=GBK");

  // The program sends the dream keyword GBK percent-encoded and reads GBK.
  auto dream = Get("/dream?q=" + PercentEncode(Gbk("手")));
  ASSERT_TRUE(dream);
  EXPECT_EQ(dream->status, 200);
  EXPECT_EQ(dream->Header("content-type"), "text/html; charset=GBK");
  EXPECT_NE(dream->body.find(Gbk("多与做事的能力有关")), std::string::npos);

  auto surname = Get("/knowledge/name/search?q=" + PercentEncode("王"));
  ASSERT_TRUE(surname);
  EXPECT_EQ(surname->status, 200);
  EXPECT_NE(surname->body.find("王姓源自姬姓"), std::string::npos);

  // An article asked for by its GBK folder name is not on disk under that
  // name; the publisher still finds it.
  auto article = Get("/knowledge/" + PercentEncode(Gbk("取名知识")) + "/-9.htm");
  ASSERT_TRUE(article);
  EXPECT_EQ(article->status, 200);

  // A thousand ranges: the file once at most, never a thousand times.
  const auto poolSize = fs::file_size(site_ / "cloud/namepool.qnp");
  std::string ranges = "Range: bytes=0-";
  for (int i = 1; i < 1000; ++i) ranges += ",0-";
  auto many = Get("/cloud/namepool.qnp", ranges + "\r\n");
  ASSERT_TRUE(many);
  EXPECT_TRUE(many->status == 200 || many->status == 416) << many->status;
  EXPECT_LE(many->body.size(), poolSize);
  auto one = Get("/cloud/namepool.qnp", "Range: bytes=0-9\r\n");
  ASSERT_TRUE(one);
  EXPECT_EQ(one->status, 206);
  EXPECT_EQ(one->body.size(), 10u);
}

TEST_F(NginxFrontTest, AnswersTheProgramBesideDebiansDefaultSite) {
  // The program names the server by address or by name; both reach this
  // site, not the default one.
  for (const std::string& host : {"127.0.0.1:" + std::to_string(port_), std::string("publisher.example")}) {
    SCOPED_TRACE(host);
    RawConnection conn(port_);
    ASSERT_TRUE(conn.Send("GET /cloud/config.txt HTTP/1.1\r\nHost: " + host + "\r\n\r\n"));
    const auto config = conn.Read();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->status, 200);
    EXPECT_EQ(config->body, ReadWholeFile(site_ / "cloud/config.txt").value_or("?"));
  }
  const auto video = Get("/tutorials/videos/naming.webm");
  ASSERT_TRUE(video);
  EXPECT_EQ(video->status, 200);
  EXPECT_EQ(video->Header("content-type"), "video/webm");
}

TEST_F(NginxFrontTest, FollowsOnlyLinksThatStayInsideTheSite) {
  WriteText(dir_.path() / "outside.htm", "secret outside the site");
  fs::create_symlink(site_ / "index.htm", site_ / "inside-link.htm");
  fs::create_symlink(dir_.path() / "outside.htm", site_ / "outside-link.htm");
  const auto inside = Get("/inside-link.htm");
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->status, 200);
  EXPECT_EQ(inside->body, ReadWholeFile(site_ / "index.htm").value_or("?"));
  const auto outside = Get("/outside-link.htm");
  ASSERT_TRUE(outside);
  EXPECT_EQ(outside->status, 403);
  EXPECT_EQ(outside->body.find("secret"), std::string::npos);
}

TEST_F(NginxFrontTest, SlowClientsDoNotDelayOthers) {
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(slow.back()->Send("GET /dream?q=x HTTP/1.1\r\nHost: test\r\n"));
  }
  std::this_thread::sleep_for(100ms);
  auto page = Get("/index.htm", "", 1000ms);
  ASSERT_TRUE(page) << "a static page waited behind slow clients";
  EXPECT_EQ(page->status, 200);
  auto dream = Get("/dream?q=" + PercentEncode(Gbk("手")), "", 1000ms);
  ASSERT_TRUE(dream) << "a lookup waited behind slow clients";
  EXPECT_EQ(dream->status, 200);
}

}  // namespace
}  // namespace qorvel::publisher
