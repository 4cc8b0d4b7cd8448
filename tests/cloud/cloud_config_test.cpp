/*
 * Covers the cloud configuration in several stages. First, a GBK document of tag[value] entries
 * that must start with a marker text is parsed. It is then fetched from a list of addresses
 * through an HttpClient with pauses between tries. Version strings are compared, and an update is
 * decided on and acted upon. Finally, a real HTTP client must time out against a server that
 * stalls. ScriptedHttp, RecordedPause and RecordedActions replace the network, the sleep and the
 * side effects, so each test can assert the exact order of requests, waits and actions.
 */
#include "cloud/cloud_config.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <stop_token>
#include <thread>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "cloud/update_check.h"

namespace qorvel {
namespace {

// Builds a valid document: the built-in marker text, a CRLF, then the entries converted to GBK,
// since the parser reads GBK bytes.
std::string Document(const std::string& entries) {
  return BuiltinText(TextRole::CloudConfigMarker) + "\r\n" + Gbk(entries);
}

// An HttpClient whose answers are queued per address and handed out one per call. An empty queue
// and an empty queued body both act as a failed request, and every requested address is logged in
// order.
class ScriptedHttp : public HttpClient {
 public:
  std::map<std::string, std::vector<std::string>> answers;  // per address, in turn; "" = failure
  std::vector<std::string> requests;
  std::optional<std::string> Get(const std::string& url, const HttpLimits&) override {
    requests.push_back(url);
    auto& queue = answers[url];
    if (queue.empty()) return std::nullopt;
    std::string body = queue.front();
    queue.erase(queue.begin());
    if (body.empty()) return std::nullopt;
    return body;
  }
};

// A Pause that records each requested duration and returns at once, so the retry tests run without
// sleeping.
class RecordedPause : public Pause {
 public:
  std::vector<std::chrono::milliseconds> waits;
  void Wait(std::chrono::milliseconds d) override { waits.push_back(d); }
};

// The pause sleeps its whole duration unless a stop is requested, before or
// while it waits.
TEST(CloudConfig, SleepPauseEndsAtAStopRequest) {
  using namespace std::chrono;
  // Measures the wall time of one Wait on the steady clock.
  const auto timed = [](SleepPause& pause, milliseconds d) {
    const auto start = steady_clock::now();
    pause.Wait(d);
    return steady_clock::now() - start;
  };
  SleepPause plain;
  EXPECT_GE(timed(plain, milliseconds(60)), milliseconds(60));

  // The stop is requested before the pause is built, so the ten-second wait must return almost at
  // once.
  std::stop_source early;
  early.request_stop();
  SleepPause stopped(early.get_token());
  EXPECT_LT(timed(stopped, seconds(10)), seconds(1));

  // Here the stop comes from another thread 50 ms into the wait, which must then end early; the
  // two-second bound leaves room for a slow machine.
  std::stop_source later;
  SleepPause waiting(later.get_token());
  std::thread stopper([&later] {
    std::this_thread::sleep_for(milliseconds(50));
    later.request_stop();
  });
  EXPECT_LT(timed(waiting, seconds(10)), seconds(2));
  stopper.join();
}

// Each field is read from its own tag. The video tag may repeat, one per line; its values are
// trimmed of surrounding spaces and blank ones are dropped. The display texts come back as GBK and
// are converted to UTF-8 for comparison.
TEST(CloudConfig, ReadsEveryFieldOfAValidDocument) {
  const CloudConfig c = ParseCloudConfig(Document(
      "版本号[3.1]备用版本号[3.0]云数据库_版本号[2026.12]育儿知识地址[http://k]周公解梦[http://d/{关键词}]"
      "新闻地址[http://n]关于我们[http://a]更新地址[http://u]工具栏文本[欢迎]云数据库[http://p]"
      "教学视频[入门|http://v1]\r\n教学视频[ ]\r\n教学视频[ 取名 | http://v2 ]"));
  EXPECT_TRUE(c.valid);
  EXPECT_EQ(c.latestVersion, "3.1");
  EXPECT_EQ(c.alternateVersion, "3.0");
  EXPECT_EQ(c.poolFileVersion, "2026.12");
  EXPECT_EQ(Utf8(c.dreamAddress), "http://d/{关键词}");
  EXPECT_EQ(Utf8(c.toolbarText), "欢迎");
  EXPECT_EQ(c.poolFileAddress, "http://p");
  EXPECT_EQ(c.knowledgeAddress, "http://k");
  EXPECT_EQ(c.newsAddress, "http://n");
  EXPECT_EQ(c.aboutAddress, "http://a");
  EXPECT_EQ(c.updateAddress, "http://u");
  ASSERT_EQ(c.videos.size(), 2u);  // the blank entry is skipped
  EXPECT_EQ(Utf8(c.videos[0]), "入门|http://v1");
  EXPECT_EQ(Utf8(c.videos[1]), "取名 | http://v2");

  // The shorter tag placed after the longer one reads the longer one's value.
  EXPECT_EQ(ParseCloudConfig(Document("备用版本号[3.0]版本号[3.1]")).latestVersion, "3.0");
  // Without the marker nothing but the videos is read.
  const CloudConfig invalid = ParseCloudConfig(Gbk("版本号[3.1]教学视频[a|b]"));
  EXPECT_FALSE(invalid.valid);
  EXPECT_EQ(invalid.latestVersion, "");
  EXPECT_EQ(invalid.videos.size(), 1u);
}

TEST(CloudConfig, TriesEachAddressTwiceWithPauses) {
  ScriptedHttp http;
  RecordedPause pause;
  http.answers["http://one"] = {"no marker", "still none"};
  http.answers["http://two"] = {Document("版本号[3.0]")};
  const CloudConfig c = FetchCloudConfig(http, pause, {"http://one", "http://two"});
  EXPECT_TRUE(c.valid);
  EXPECT_EQ(http.requests, (std::vector<std::string>{"http://one", "http://one", "http://two"}));
  EXPECT_EQ(pause.waits, (std::vector<std::chrono::milliseconds>{kRetryPause, kRetryPause}));
  EXPECT_EQ(kRetryPause.count(), 600);

  ScriptedHttp down;
  RecordedPause pauses;
  // With no answers at all, each of the four tries fails and is followed by a pause, the last one
  // included, which gives four waits.
  const CloudConfig none = FetchCloudConfig(down, pauses, {"http://one", "http://two"});
  EXPECT_FALSE(none.valid);
  EXPECT_FALSE(none.answered);  // nobody answered: the publisher could not be reached
  EXPECT_EQ(down.requests.size(), 4u);
  EXPECT_EQ(pauses.waits.size(), 4u);

  // A body that arrives without the marker sets answered while valid stays false, which separates
  // an unreachable address from one serving the wrong content.
  ScriptedHttp pages;
  pages.answers["http://one"] = {"a page", "a page"};
  const CloudConfig page = FetchCloudConfig(pages, pauses, {"http://one"});
  EXPECT_FALSE(page.valid);
  EXPECT_TRUE(page.answered);
}

// Versions are split on dots and compared part by part as numbers, with the shorter one padded by
// zeros. Surrounding spaces and leading zeros are ignored, while an empty or non-numeric part
// makes the pair unordered. Both twenty-digit values exceed a 64-bit integer and still compare by
// value.
TEST(UpdateCheck, VersionsCompareNumericallyPartByPart) {
  struct Case {
    const char *a, *b;
    std::partial_ordering order;
  } cases[] = {
      {"2.9", "3.0", std::partial_ordering::less},
      {"3.10", "3.9", std::partial_ordering::greater},
      {"3", "3.0.0", std::partial_ordering::equivalent},
      {" 3.0 ", "03.0", std::partial_ordering::equivalent},
      {"3.0", "3.0.1", std::partial_ordering::less},
      {"3.a", "3.0", std::partial_ordering::unordered},
      {"", "3.0", std::partial_ordering::unordered},
      {"3.", "3", std::partial_ordering::unordered},
      {"100000000000000000000", "99999999999999999999", std::partial_ordering::greater},
  };
  for (const Case& c : cases) EXPECT_TRUE(CompareVersions(c.a, c.b) == c.order) << c.a << " vs " << c.b;
}

// Only a latest version strictly above the running 3.0 counts as newer. When the alternate version
// equals the running one, written as 3.0 or 3.00, nothing is offered. A latest version that does
// not parse, such as 3.1beta or v3.1, never counts as newer.
TEST(UpdateCheck, DecidesByBothVersions) {
  struct Case {
    const char *latest, *alternate;
    bool newer;
  } cases[] = {
      {"3.1", "3.0", false},
      {"3.0", "", false},
      {"3.1", "", true},
      {"3.1", "3.2", true},
      {"", "9.9", false},
      {"3.0 ", "", false},
      {"2.9", "", false},
      {"3.10", "", true},
      {"3.0.1", "", true},
      {"3", "", false},
      {"03.00", "", false},
      {"10.0", "", true},
      {"3.1", "3.00", false},
      {"3.1beta", "", false},
      {"3..1", "", false},
      {"v3.1", "", false},
      {"99999999999999999999999.0", "", true},
  };
  for (const Case& c : cases) {
    CloudConfig config;
    config.latestVersion = c.latest;
    config.alternateVersion = c.alternate;
    EXPECT_EQ(DecideUpdate(config, "3.0").newer, c.newer) << c.latest << "/" << c.alternate;
  }
  CloudConfig config;
  config.latestVersion = "9.9";
  EXPECT_TRUE(DecideUpdate(config).newer);  // against the built-in 3.0
}

// Logs each update action instead of carrying it out. FileExists answers with updaterPresent for
// any path, and StartProgram logs only its first two arguments.
class RecordedActions : public UpdateActions {
 public:
  bool updaterPresent = false;
  std::vector<std::string> log;
  void ShowNotice(const std::string&) override { log.push_back("notice"); }
  bool FileExists(const std::filesystem::path&) override { return updaterPresent; }
  void StartProgram(const std::vector<std::string>& argv) override {
    log.push_back("start " + argv.at(0) + " " + argv.at(1));
  }
  void OpenInBrowser(const std::string& url) override { log.push_back("open " + url); }
  void EndProcess(int code) override { log.push_back("end " + std::to_string(code)); }
};

// When an update is due, the notice comes first and the process end with code 0 comes last.
// Between them, either the updater in the given folder is started with the program name, or the
// update address is opened. CheckForUpdate returns false after ending the process, and true when
// nothing was newer and no action was taken.
TEST(UpdateCheck, StartsTheUpdaterOrOpensTheUpdatePageThenEnds) {
  CloudConfig config;
  config.latestVersion = "3.1";
  config.updateAddress = "https://example.test/update";
  RecordedActions withUpdater;
  withUpdater.updaterPresent = true;
  EXPECT_FALSE(CheckForUpdate(config, "/opt/q", "qorvel-naming", withUpdater));
  EXPECT_EQ(withUpdater.log,
            (std::vector<std::string>{"notice", "start /opt/q/qorvel-updater qorvel-naming", "end 0"}));

  RecordedActions browser;
  CheckForUpdate(config, "/opt/q", "qorvel-naming", browser);
  EXPECT_EQ(browser.log, (std::vector<std::string>{"notice", "open https://example.test/update", "end 0"}));

  config.updateAddress = "file:///etc/passwd";  // not a web address: not opened
  RecordedActions refused;
  CheckForUpdate(config, "/opt/q", "qorvel-naming", refused);
  EXPECT_EQ(refused.log, (std::vector<std::string>{"notice", "end 0"}));

  config.latestVersion = "";
  RecordedActions current;
  EXPECT_TRUE(CheckForUpdate(config, "/opt/q", "qorvel-naming", current));
  EXPECT_TRUE(current.log.empty());
}

// A server on a free loopback port that reads a request, sends a head
// promising a body, and then says nothing more.
class StallingServer {
 public:
  // Binding to port 0 lets the system pick a free port, which getsockname then reads back into the
  // same address structure.
  StallingServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::listen(fd_, 16);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // held_ keeps every answered connection open until destruction, so the client is left waiting
    // for the rest of the promised body; MSG_NOSIGNAL keeps a peer that has gone from raising
    // SIGPIPE.
    thread_ = std::thread([this] {
      for (;;) {
        const int c = ::accept(fd_, nullptr, nullptr);
        // done_ is checked after accept returns, so once the destructor shuts down the listening
        // socket, accept fails and the thread exits.
        if (c < 0 || done_) {
          if (c >= 0) ::close(c);
          return;
        }
        char buf[4096];
        ::recv(c, buf, sizeof buf, 0);
        const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + Document("");
        ::send(c, head.data(), head.size(), MSG_NOSIGNAL);
        held_.push_back(c);
      }
    });
  }
  // Order matters. done_ is set before the shutdown wakes accept, and the thread is joined before
  // the held sockets are closed, because the thread appends to held_ without a lock.
  ~StallingServer() {
    done_ = true;
    ::shutdown(fd_, SHUT_RDWR);
    thread_.join();
    ::close(fd_);
    for (int c : held_) ::close(c);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config.txt"; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> done_{false};
  std::vector<int> held_;
  std::thread thread_;
};

// Both addresses stall. The last argument bounds the time spent on each address, retries included,
// so the whole fetch must end within two such limits plus one second of slack. The recorded
// failure must be TimedOut, and its description must appear in the config failure text.
TEST(CloudConfig, AStalledAnswerEndsWithinTheTimeOfItsAddress) {
  StallingServer first, second;
  CurlHttpClient http;
  RecordedPause pause;
  const auto start = std::chrono::steady_clock::now();
  const CloudConfig config =
      FetchCloudConfig(http, pause, {first.Url(), second.Url()}, std::chrono::milliseconds(1500));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_FALSE(config.valid);
  EXPECT_EQ(config.failure, HttpFailure::TimedOut);
  EXPECT_LT(took, std::chrono::milliseconds(2 * 1500 + 1000));
  EXPECT_NE(DescribeConfigFailure(config).find(DescribeHttpFailure(HttpFailure::TimedOut)),
            std::string::npos);
}

}  // namespace
}  // namespace qorvel
