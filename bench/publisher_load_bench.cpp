// The publisher's server under the load its event engine is for, all on
// loopback and bounded in count and time:
//   GetBesideSlowAndIdleClients  a normal GET while 1,000 clients hold half-sent
//                                heads and 1,000 connections sit idle
//                                (counters median_ms, max_ms; goal < 10 and <= 100)
//   WrkBesideIdleConnections     wrk on /cloud/config.txt without and beside 200
//                                idle connections (ratio; goal >= 0.8)
//   MemoryThroughFloodsAndRanges resident memory through header floods and 32
//                                one-byte ranges of a 60 MB file (peak_rss_mb; goal < 100)
//   AgainstNginx                 wrk on /cloud/config.txt, publisher and nginx in the
//                                same run, set up alike (workers, log; ratio; goal >= 0.9)
// Clients come from several loopback addresses (127.0.1.x) so that the
// per-address limit (64) does not turn them away; the server listens on
// 127.0.0.1. wrk and nginx are optional: without them those cases skip.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "publisher/publisher.h"
#include "publisher/site_builder.h"
#include "serving_publisher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void RaiseDescriptorLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = limit.rlim_max;
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

long RssKb(const char* field) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
  }
  return 0;
}

// A connection to 127.0.0.1:port from 127.0.1.(1 + n / 50).
int Connect(int port, int n) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in from{};
  from.sin_family = AF_INET;
  from.sin_addr.s_addr = htonl((127u << 24) | (1u << 8) | static_cast<unsigned>(1 + n / 50));
  ::bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<std::uint16_t>(port));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
    ::close(fd);
    return -1;
  }
  const int one = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  return fd;
}

void SendAll(int fd, const std::string& s) {
  std::size_t off = 0;
  while (off < s.size()) {
    const ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return;
    off += static_cast<std::size_t>(n);
  }
}

// Reads one answer with a Content-Length body; false on close or time-out.
bool ReadAnswer(int fd, std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
  const auto end = Clock::now() + timeout;
  std::string buf;
  std::size_t need = std::string::npos;
  std::size_t got = 0;  // bytes after the head is known
  char chunk[65536];
  for (;;) {
    if (need == std::string::npos) {
      const std::size_t head = buf.find("\r\n\r\n");
      if (head != std::string::npos) {
        std::smatch m;
        const std::string top = buf.substr(0, head);
        static const std::regex length("[Cc]ontent-[Ll]ength: *([0-9]+)");
        need = head + 4 + (std::regex_search(top, m, length) ? std::stoull(m[1]) : 0);
      }
    }
    if (need != std::string::npos && buf.size() + got >= need) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    // Only the head is kept; the body is counted.
    if (need == std::string::npos) {
      buf.append(chunk, static_cast<std::size_t>(n));
    } else {
      got += static_cast<std::size_t>(n);
    }
  }
}

class Loopback {
 public:
  Loopback() : dir_(fs::temp_directory_path() / ("qorvel-load-bench-" + std::to_string(::getpid()))) {
    RaiseDescriptorLimit();
    ::signal(SIGPIPE, SIG_IGN);
    qorvel::publisher::BuildSite(
        {fs::path(QORVEL_SOURCE_DIR) / "data", dir_ / "site", "http://127.0.0.1:8641"});
    // The large file of the range probe, sparse on disk.
    std::ofstream(dir_ / "site/big.webm").close();
    fs::resize_file(dir_ / "site/big.webm", 60u << 20);
    qorvel::publisher::ServerOptions options;
    options.log = [](const std::string&) {};
    server_ = std::make_unique<qorvel::bench::ServingPublisher>(dir_ / "site", options);
  }
  ~Loopback() {
    server_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  int port() const { return server_->port(); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
  std::unique_ptr<qorvel::bench::ServingPublisher> server_;
};

Loopback& Server() {
  static Loopback server;
  return server;
}

struct Held {
  std::vector<int> fds;
  ~Held() {
    for (int fd : fds) ::close(fd);
  }
};

void BM_GetBesideSlowAndIdleClients(benchmark::State& state) {
  const int port = Server().port();
  Held held;
  for (int i = 0; i < 1000; ++i) {  // half-sent heads
    const int fd = Connect(port, i);
    if (fd < 0) continue;
    SendAll(fd, "GET /index.htm HTTP/1.1\r\nHost: bench\r\nX-Slow: ");
    held.fds.push_back(fd);
  }
  std::vector<int> idle;
  for (int i = 0; i < 1000; ++i) {  // idle, kept alive after one request
    const int fd = Connect(port, 1000 + i);
    if (fd < 0) continue;
    SendAll(fd, "GET /cloud/config.txt HTTP/1.1\r\nHost: bench\r\n\r\n");
    held.fds.push_back(fd);
    idle.push_back(fd);
  }
  // Timing starts once the server has taken them all in (on a loaded
  // machine that can take longer than the connecting did): every idle
  // connection has its answer, and one untimed GET has gone through.
  for (int fd : idle) ReadAnswer(fd);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  {
    const int fd = Connect(port, 2000);
    SendAll(fd, "GET /index.htm HTTP/1.1\r\nHost: bench\r\n\r\n");
    ReadAnswer(fd);
    ::close(fd);
  }
  std::vector<double> ms;
  for (auto _ : state) {
    for (int i = 0; i < 200; ++i) {
      const auto start = Clock::now();
      const int fd = Connect(port, 2000 + i % 50);
      SendAll(fd, "GET /index.htm HTTP/1.1\r\nHost: bench\r\n\r\n");
      const bool ok = ReadAnswer(fd);
      ::close(fd);
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
      if (!ok) state.SkipWithError("a normal GET went unanswered");
    }
  }
  std::sort(ms.begin(), ms.end());
  state.counters["held"] = static_cast<double>(held.fds.size());
  state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}
BENCHMARK(BM_GetBesideSlowAndIdleClients)->Iterations(1)->Unit(benchmark::kMillisecond);

// One wrk run: requests per second and requests answered, both -1 when wrk
// is missing or failed.
struct WrkResult {
  double perSecond = -1;
  double requests = -1;
};

WrkResult WrkRun(int port, const std::string& target) {
  const std::string command = "wrk -t1 -c32 -d3s http://127.0.0.1:" + std::to_string(port) + target + " 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (p == nullptr) return {};
  std::string out;
  char buf[4096];
  while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
  if (::pclose(p) != 0) return {};
  std::smatch rate, count;
  if (!std::regex_search(out, rate, std::regex("Requests/sec: *([0-9.]+)")) ||
      !std::regex_search(out, count, std::regex("([0-9]+) requests in")))
    return {};
  return {std::stod(rate[1]), std::stod(count[1])};
}

double Wrk(int port, const std::string& target) { return WrkRun(port, target).perSecond; }

// CPU seconds (user and system) this process has used.
double OwnCpuSeconds() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// CPU seconds used by a process and its children that are still running
// (nginx's master and its workers), from /proc.
double ProcessTreeCpuSeconds(pid_t root) {
  double ticks = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string line;
    if (!std::getline(in, line)) continue;
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream fields(line.substr(close + 2));
    std::string state;
    long ppid = 0;
    fields >> state >> ppid;
    if (std::stol(name) != root && ppid != root) continue;
    std::string skip;
    for (int i = 0; i < 9; ++i) fields >> skip;  // pgrp to cmajflt
    double utime = 0, stime = 0;
    fields >> utime >> stime;
    ticks += utime + stime;
  }
  return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

bool HaveWrk() { return ::access("/usr/bin/wrk", X_OK) == 0; }

int FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(fd);
  return port;
}

void BM_WrkBesideIdleConnections(benchmark::State& state) {
  if (!HaveWrk()) return state.SkipWithError("wrk is not installed");
  const int port = Server().port();
  double alone = 0, beside = 0;
  for (auto _ : state) {
    alone = Wrk(port, "/cloud/config.txt");
    Held idle;
    for (int i = 0; i < 200; ++i) {
      const int fd = Connect(port, 3000 + i);
      if (fd >= 0) idle.fds.push_back(fd);
    }
    beside = Wrk(port, "/cloud/config.txt");
  }
  state.counters["alone_rps"] = alone;
  state.counters["beside_200_idle_rps"] = beside;
  state.counters["ratio"] = alone > 0 ? beside / alone : 0;
}
BENCHMARK(BM_WrkBesideIdleConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MemoryThroughFloodsAndRanges(benchmark::State& state) {
  const int port = Server().port();
  const long before = RssKb("VmRSS:");
  long peak = before;
  for (auto _ : state) {
    {
      // Header floods: 1,000 clients each sending 31 KB of header lines and
      // never ending the head.
      Held flood;
      std::string lines;
      while (lines.size() < 31 * 1024)
        lines += "X-Flood-" + std::to_string(lines.size()) + ": aaaaaaaaaaaaaaaa\r\n";
      for (int i = 0; i < 1000; ++i) {
        const int fd = Connect(port, 4000 + i);
        if (fd < 0) continue;
        SendAll(fd, "GET /index.htm HTTP/1.1\r\nHost: bench\r\n" + lines);
        flood.fds.push_back(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      peak = std::max(peak, RssKb("VmRSS:"));
    }
    // 32 clients at once, each asking for 32 one-byte ranges of 60 MB.
    std::string ranges = "Range: bytes=0-0";
    for (int i = 1; i < 32; ++i)
      ranges += "," + std::to_string(i * 1000000) + "-" + std::to_string(i * 1000000);
    std::vector<std::thread> clients;
    for (int c = 0; c < 32; ++c) {
      clients.emplace_back([port, c, &ranges] {
        const int fd = Connect(port, 5000 + c);
        SendAll(fd, "GET /big.webm HTTP/1.1\r\nHost: bench\r\n" + ranges + "\r\n\r\n");
        ReadAnswer(fd, std::chrono::seconds(30));
        ::close(fd);
      });
    }
    for (int i = 0; i < 20; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      peak = std::max(peak, RssKb("VmRSS:"));
    }
    for (auto& t : clients) t.join();
  }
  state.counters["rss_before_mb"] = before / 1024.0;
  state.counters["peak_rss_mb"] = peak / 1024.0;
}
BENCHMARK(BM_MemoryThroughFloodsAndRanges)->Iterations(1)->Unit(benchmark::kMillisecond);

// The two servers set up alike: `workers` nginx worker processes against as
// many event threads of ours (the connections of one wrk run spread over
// them), sendfile on both, and the access log either off on both or on on
// both, written to a file in batches (nginx: buffer=64k flush=1s; ours: its
// logging thread, flushed after each batch). wrk runs with the same
// duration and connections against each, interleaved for three rounds so
// that load from elsewhere on the machine falls on both; the ratio is of the
// rounds' totals. Each server's CPU time per answer is measured beside it
// (ours from this process's usage, nginx's from its processes in /proc).
void BM_AgainstNginx(benchmark::State& state) {
  if (!HaveWrk()) return state.SkipWithError("wrk is not installed");
  if (::access("/usr/sbin/nginx", X_OK) != 0) return state.SkipWithError("nginx is not installed");
  const int workers = static_cast<int>(state.range(0));
  const bool logged = state.range(1) != 0;
  const fs::path conf = Server().dir() / ("nginx-" + std::to_string(workers) + (logged ? "-log" : ""));
  fs::create_directories(conf);
  const int nginxPort = FreePort();
  std::ofstream(conf / "nginx.conf")
      << (::geteuid() == 0 ? "user root;\n" : "") << "daemon off;\nworker_processes " << workers
      << ";\npid nginx.pid;\nerror_log error.log warn;\n"
         "events { worker_connections 1024; }\n"
         "http {\n  sendfile on;\n  tcp_nopush on;\n"
      << (logged ? "  access_log access.log combined buffer=64k flush=1s;\n" : "  access_log off;\n")
      << "  client_body_temp_path body;\n  proxy_temp_path proxy;\n  fastcgi_temp_path fastcgi;\n"
         "  uwsgi_temp_path uwsgi;\n  scgi_temp_path scgi;\n"
         "  server {\n    listen 127.0.0.1:"
      << nginxPort << ";\n    root " << (Server().dir() / "site").string() << ";\n  }\n}\n";
  const pid_t nginx = fork();
  if (nginx == 0) {
    const std::string prefix = conf.string() + "/";
    execl("/usr/sbin/nginx", "nginx", "-p", prefix.c_str(), "-e", (conf / "error.log").c_str(), "-c",
          (conf / "nginx.conf").c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::unique_ptr<FILE, int (*)(FILE*)> log(std::fopen((conf / "publisher.log").c_str(), "w"), &std::fclose);
  qorvel::publisher::ServerOptions options;
  options.threads = static_cast<std::size_t>(workers);
  if (logged && log) {
    FILE* out = log.get();
    options.log = [out](const std::string& line) {
      std::fwrite(line.data(), 1, line.size(), out);
      std::fputc('\n', out);
    };
    options.flushLog = [out] { std::fflush(out); };
  }
  double ours = 0, theirs = 0;
  double ourCpu = 0, theirCpu = 0, ourRequests = 0, theirRequests = 0;
  int rounds = 0;
  {
    qorvel::bench::ServingPublisher publisher(Server().dir() / "site", options);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    for (auto _ : state) {
      for (int round = 0; round < 3; ++round) {
        const double nginxBefore = ProcessTreeCpuSeconds(nginx);
        const WrkResult n = WrkRun(nginxPort, "/cloud/config.txt");
        const double nginxAfter = ProcessTreeCpuSeconds(nginx);
        const double ownBefore = OwnCpuSeconds();
        const WrkResult p = WrkRun(publisher.port(), "/cloud/config.txt");
        const double ownAfter = OwnCpuSeconds();
        if (n.perSecond <= 0 || p.perSecond <= 0) break;
        theirs += n.perSecond;
        ours += p.perSecond;
        theirCpu += nginxAfter - nginxBefore;
        ourCpu += ownAfter - ownBefore;
        theirRequests += n.requests;
        ourRequests += p.requests;
        ++rounds;
      }
    }
  }
  ::kill(nginx, SIGTERM);
  ::waitpid(nginx, nullptr, 0);
  if (rounds == 0) return state.SkipWithError("a server did not answer wrk");
  state.counters["publisher_rps"] = ours / rounds;
  state.counters["nginx_rps"] = theirs / rounds;
  state.counters["ratio"] = ours / theirs;
  // What each answer cost the server in CPU time, steadier than the rates
  // when the machine is shared.
  state.counters["publisher_cpu_us"] = ourRequests > 0 ? ourCpu / ourRequests * 1e6 : 0;
  state.counters["nginx_cpu_us"] = theirRequests > 0 ? theirCpu / theirRequests * 1e6 : 0;
}
BENCHMARK(BM_AgainstNginx)
    ->ArgNames({"workers", "log"})
    ->ArgsProduct({{1, 2}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
