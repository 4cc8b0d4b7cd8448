// Cold start of the program to its final visible main window, watched from
// the X server: the program is started as a user starts it, and the root
// window's children are polled (xcb, every 2 ms) for a mapped window of class
// qorvel-naming. Reported per start: the first map, the final map (when the
// window that stays on screen was mapped; later than the first map when the
// window is re-created), how many distinct windows were mapped, and the
// resident memory of the program and of its web page processes 4 s after the
// launch. Needs an X server (run under xvfb-run); the publisher's built-in
// address 127.0.0.1:8641 should answer for the news panel to load (the
// benchmark starts qorvel-publisher on it when nothing answers).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
extern char** environ;

namespace {

bool PublisherAnswers() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(8641);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

pid_t Spawn(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

long RssKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// The web page processes (and the zygotes) below `pid`.
long WebRssKb(pid_t pid) {
  long total = 0;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmd(entry.path() / "cmdline");
    std::string cmdline((std::istreambuf_iterator<char>(cmd)), {});
    if (cmdline.find("QtWebEngineProcess") == std::string::npos) continue;
    // Under this program: walk the parents.
    pid_t p = std::atoi(name.c_str());
    for (int depth = 0; depth < 4 && p > 1 && p != pid; ++depth) {
      std::ifstream stat("/proc/" + std::to_string(p) + "/stat");
      std::string s((std::istreambuf_iterator<char>(stat)), {});
      const auto close = s.rfind(')');
      p = close == std::string::npos ? 0 : std::atoi(s.c_str() + close + 4);
    }
    if (p == pid) total += RssKb(std::atoi(name.c_str()));
  }
  return total;
}

bool IsProgramWindow(xcb_connection_t* c, xcb_window_t w) {
  auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
  xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
  if (!reply) return false;
  const std::string value(static_cast<const char*>(xcb_get_property_value(reply)),
                          xcb_get_property_value_length(reply));
  free(reply);
  return value.find("qorvel-naming") != std::string::npos;
}

// The mapped (viewable) program windows among the root's children.
std::set<xcb_window_t> MappedWindows(xcb_connection_t* c, xcb_window_t root) {
  std::set<xcb_window_t> out;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return out;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
    auto* attrs = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, children[i]), nullptr);
    const bool viewable = attrs && attrs->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attrs);
    if (viewable && IsProgramWindow(c, children[i])) out.insert(children[i]);
  }
  free(tree);
  return out;
}

void BM_ColdStartToFinalWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X server (run under xvfb-run)");
    return;
  }
  // QORVEL_NAMING_EXE in the environment measures another build of the program.
  const char* other = std::getenv("QORVEL_NAMING_EXE");
  const std::string program = other && *other ? other : QORVEL_NAMING_EXE;
  // No first-start question: this version counts as started before.
  const fs::path runDir = fs::path(program).parent_path();
  static_cast<void>(qorvel::WriteValue(runDir / "server.ini", qorvel::Gbk("基本设置"), qorvel::Gbk("版本号"),
                                       qorvel::BuiltinText(qorvel::TextRole::VersionText)));
  pid_t publisher = -1;
  const fs::path site = fs::temp_directory_path() / "qorvel-startup-bench-site";
  if (!PublisherAnswers()) {
    const pid_t build = Spawn({QORVEL_PUBLISHER_EXE, "build-site", site.string()});
    int status = 0;
    waitpid(build, &status, 0);
    publisher = Spawn({QORVEL_PUBLISHER_EXE, "--site", site.string(), "--port", "8641"});
    for (int i = 0; i < 200 && !PublisherAnswers(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  std::vector<double> firsts, finals;
  long rss = 0, webRss = 0, windows = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    const pid_t pid = Spawn({program});
    double firstMap = -1, finalMap = -1;
    xcb_window_t current = 0;
    std::set<xcb_window_t> seen;
    // Watch for 4 s: long enough for the news page to load and for a
    // re-created window to come back.
    while (Clock::now() - start < std::chrono::seconds(4)) {
      const std::set<xcb_window_t> mapped = MappedWindows(c, root);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      if (!mapped.empty()) {
        if (firstMap < 0) firstMap = ms;
        const xcb_window_t w = *mapped.begin();
        if (w != current) {
          current = w;
          finalMap = ms;
          seen.insert(w);
        }
      } else {
        current = 0;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    rss = RssKb(pid);
    webRss = WebRssKb(pid);
    windows = static_cast<long>(seen.size());
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    state.SetIterationTime(finalMap / 1000.0);
    firsts.push_back(firstMap);
    finals.push_back(finalMap);
  }
  xcb_disconnect(c);
  if (publisher > 0) {
    kill(publisher, SIGTERM);
    waitpid(publisher, nullptr, 0);
  }
  state.counters["first_map_ms"] = firsts.empty() ? 0 : firsts.back();
  state.counters["final_map_ms"] = finals.empty() ? 0 : finals.back();
  state.counters["windows_mapped"] = static_cast<double>(windows);
  state.counters["rss_kb"] = static_cast<double>(rss);
  state.counters["web_rss_kb"] = static_cast<double>(webRss);
}
BENCHMARK(BM_ColdStartToFinalWindow)
    ->UseManualTime()
    ->Iterations(5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
