// qorvel-publisher as its own process: start, a bounded load from this
// process over loopback, the access log, and the clean stop on a signal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <regex>
#include <thread>
#include <vector>

#include "base/files.h"
#include "base/gbk_text.h"
#include "fixture.h"
#include "publisher/request_path.h"
#include "publisher/site_builder.h"
#include "raw_client.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::TempDir;
using testing::WriteFixtureSources;

// The publisher started on a free port, its output going to a log file.
class PublisherProcess {
 public:
  PublisherProcess(const fs::path& site, const fs::path& log) : log_(log) {
    pid_ = fork();
    if (pid_ == 0) {
      const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(fd, 1);
      dup2(fd, 2);
      execl(QORVEL_PUBLISHER_EXE, "qorvel-publisher", "--port", "0", "--site", site.c_str(),
            static_cast<char*>(nullptr));
      // Reached only if execl fails. _exit skips the atexit handlers and stdio flushing of the
      // copied test process.
      _exit(127);
    }
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    const std::regex serving("at http://127\\.0\\.0\\.1:([0-9]+)/");
    while (port_ == 0 && Clock::now() < deadline) {
      std::smatch m;
      const std::string text = ReadWholeFile(log_).value_or("");
      if (std::regex_search(text, m, serving)) {
        port_ = std::stoi(m[1]);
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
  }
  ~PublisherProcess() {
    // Only a child that Stop did not reap is killed and waited for, so none is left running after
    // a test.
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  int port() const { return port_; }
  // Sends the signal and waits up to 10 s: the exit status, or -1.
  int Stop(int signal) {
    kill(pid_, signal);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int status = 0;
    while (Clock::now() < deadline) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        // The exit code is returned only for a normal exit; death by a signal gives -1.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
  }
  std::string Log() const { return ReadWholeFile(log_).value_or(""); }

 private:
  fs::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
  bool exited_ = false;
};

class ServerProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureSources(dir_.path() / "data");
    ASSERT_TRUE(BuildSite({dir_.path() / "data", dir_.path() / "site", "http://127.0.0.1:8641"}).ok);
  }
  TempDir dir_{"process"};
};

// Runs 8 threads, each making up to 1500 keep-alive requests within 20 s. Each thread starts at a
// different offset (t + i) in the target list, so different targets are requested at once. After
// SIGTERM the log must hold one "\"GET " entry per request made, plus the stop line.
TEST_F(ServerProcessTest, HoldsABoundedLoadAndLogsEveryRequest) {
  PublisherProcess server(dir_.path() / "site", dir_.path() / "log.txt");
  ASSERT_GT(server.port(), 0) << server.Log();

  // The mix the program sends: pages, articles by both encodings, the
  // configuration, the surname list, dream lookups, and a missing page.
  const std::vector<std::pair<std::string, int>> targets = {
      {"/index.htm", 200},
      {"/knowledge/" + PercentEncode("育儿知识") + "/1.htm", 200},
      {"/knowledge/" + PercentEncode(Gbk("取名知识")) + "/-9.htm", 200},
      {"/cloud/config.txt", 200},
      {"/knowledge/name/surnames.txt", 200},
      {"/dream?q=" + PercentEncode(Gbk("手")), 200},
      {"/dream?q=" + PercentEncode("会飞的自行车"), 200},
      {"/knowledge/name/" + PercentEncode("王") + ".htm", 200},
      {"/no-such-page.htm", 404},
  };
  constexpr int kThreads = 8;
  constexpr int kRequestsPerThread = 1500;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  std::atomic<int> done{0}, errors{0};
  const auto start = Clock::now();
  std::vector<std::thread> clients;
  for (int t = 0; t < kThreads; ++t) {
    clients.emplace_back([&, t] {
      httplib::Client client("127.0.0.1", server.port());
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);
      // The targets are already percent-encoded, so the client must send them as they are.
      client.set_url_encode(false);
      client.set_connection_timeout(5);
      client.set_read_timeout(5);
      for (int i = 0; i < kRequestsPerThread && Clock::now() < deadline; ++i) {
        const auto& [target, status] = targets[(t + i) % targets.size()];
        auto res = client.Get(target);
        ++done;
        // A missing answer and an unexpected status both count as errors.
        if (!res || res->status != status) ++errors;
      }
    });
  }
  for (auto& c : clients) c.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double rate = done / seconds;
  std::printf("load: %d requests from %d connections in %.2f s, %.0f requests per second, %d errors\n",
              done.load(), kThreads, seconds, rate, errors.load());
  // The measured rate is reported as a test property and never asserted.
  RecordProperty("requests_per_second", static_cast<int>(rate));
  EXPECT_EQ(errors, 0);
  EXPECT_GT(done, 0);

  EXPECT_EQ(server.Stop(SIGTERM), 0);
  // The log is read only after the process has exited, so every line it wrote is in the file.
  const std::string log = server.Log();
  std::size_t lines = 0;
  for (std::size_t p = log.find("\"GET "); p != std::string::npos; p = log.find("\"GET ", p + 1)) ++lines;
  EXPECT_EQ(lines, static_cast<std::size_t>(done.load()));
  EXPECT_NE(log.find("qorvel-publisher: stopped"), std::string::npos);
}

TEST_F(ServerProcessTest, StopsCleanlyOnInterrupt) {
  PublisherProcess server(dir_.path() / "site", dir_.path() / "log.txt");
  ASSERT_GT(server.port(), 0) << server.Log();
  httplib::Client client("127.0.0.1", server.port());
  auto res = client.Get("/index.htm");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(server.Stop(SIGINT), 0);
  EXPECT_NE(server.Log().find("\"GET /index.htm\" 200 "), std::string::npos);
}

// Fifty connections hold unfinished heads while SIGTERM is sent; the process must still exit with
// 0 within 3 s.
TEST_F(ServerProcessTest, StopsPromptlyWhileSlowClientsHoldConnections) {
  PublisherProcess server(dir_.path() / "site", dir_.path() / "log.txt");
  ASSERT_GT(server.port(), 0) << server.Log();
  std::vector<std::unique_ptr<testing::RawConnection>> slow;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<testing::RawConnection>(server.port()));
    ASSERT_TRUE(slow.back()->Send("GET /index.htm HTTP/1.1\r\nHost: test\r\n"));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const auto start = Clock::now();
  EXPECT_EQ(server.Stop(SIGTERM), 0);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(3));
}

// The server's output goes to a pipe, and the test reads only the first line. After that the pipe
// fills and nobody drains it. Each of 3000 requests must still be answered within 2 s, and SIGTERM
// must still end the process within 10 s.
TEST_F(ServerProcessTest, KeepsAnsweringAndStopsWhenNobodyReadsItsLog) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], 1);
    dup2(pipeFds[1], 2);
    ::close(pipeFds[0]);
    execl(QORVEL_PUBLISHER_EXE, "qorvel-publisher", "--port", "0", "--site", (dir_.path() / "site").c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(pipeFds[1]);
  // Only the first line is read: where it serves.
  std::string first;
  char c;
  while (first.find('\n') == std::string::npos && ::read(pipeFds[0], &c, 1) == 1) first.push_back(c);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(first, m, std::regex(":([0-9]+)/"))) << first;
  const int port = std::stoi(m[1]);
  testing::RawConnection conn(port);
  for (int i = 0; i < 3000; ++i) {  // far more lines than a pipe holds
    ASSERT_TRUE(conn.Send(testing::PlainGet("/cloud/config.txt")));
    const auto res = conn.Read(false, std::chrono::seconds(2));
    ASSERT_TRUE(res) << "request " << i << " went unanswered";
  }
  kill(pid, SIGTERM);
  int status = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  bool exited = false;
  while (!exited && Clock::now() < deadline) {
    exited = waitpid(pid, &status, WNOHANG) == pid;
    if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // Kills and reaps the child if SIGTERM failed, so no process outlives the test.
  if (!exited) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  ::close(pipeFds[0]);
  EXPECT_TRUE(exited) << "SIGTERM was ignored while the log was blocked";
}

}  // namespace
}  // namespace qorvel::publisher
