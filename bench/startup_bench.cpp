// The program's start-up, measured two ways.
//
// BM_ColdStartToFinalWindow: cold start to the final visible main window,
// watched from the X server. The program is started as a user starts it, and
// the root window's children are polled (xcb, every 2 ms) for a mapped window
// of class qorvel-naming. Reported over the starts: the median and the
// longest first map and final map (when the window that stays on screen was
// mapped; later than the first map when the window is re-created), how many
// distinct windows the last start mapped, and the resident memory of the
// program and of its web page processes 4 s after the last launch.
//
// BM_StartupInProcess: the main window built and started in this process,
// with the interface thread watched by the stall probe: the time Start()
// holds the thread, the time until the start-up has finished, the longest
// stall until then and while the news page loads, and the resident memory.
//
// Needs an X server (run under xvfb-run); the publisher's built-in address
// 127.0.0.1:8641 should answer for the news panel to load (the benchmark
// starts qorvel-publisher on it when nothing answers).
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/app_context.h"
#include "app/home_page.h"
#include "app/main_window.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"
#include "stall_probe.h"
#include "support/widget_driver.h"
#include "ui_support/message_service.h"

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

// No first-start question: this version counts as started before in `runDir`.
void MarkVersionStarted(const fs::path& runDir) {
  static_cast<void>(qorvel::WriteValue(runDir / "server.ini", qorvel::Gbk("基本设置"), qorvel::Gbk("版本号"),
                                       qorvel::BuiltinText(qorvel::TextRole::VersionText)));
}

// Serves the built-in configuration address while a benchmark runs, unless
// something answers there already.
class LocalPublisher {
 public:
  LocalPublisher() {
    if (PublisherAnswers()) return;
    const pid_t build = Spawn({QORVEL_PUBLISHER_EXE, "build-site", site_.string()});
    int status = 0;
    waitpid(build, &status, 0);
    pid_ = Spawn({QORVEL_PUBLISHER_EXE, "--site", site_.string(), "--port", "8641"});
    for (int i = 0; i < 200 && !PublisherAnswers(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ~LocalPublisher() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  LocalPublisher(const LocalPublisher&) = delete;
  LocalPublisher& operator=(const LocalPublisher&) = delete;

 private:
  fs::path site_ = fs::temp_directory_path() / "qorvel-startup-bench-site";
  pid_t pid_ = -1;
};

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Longest(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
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
  MarkVersionStarted(fs::path(program).parent_path());
  const LocalPublisher publisher;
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
  state.counters["first_map_median_ms"] = Median(firsts);
  state.counters["first_map_max_ms"] = Longest(firsts);
  state.counters["final_map_median_ms"] = Median(finals);
  state.counters["final_map_max_ms"] = Longest(finals);
  state.counters["windows_mapped"] = static_cast<double>(windows);
  state.counters["rss_kb"] = static_cast<double>(rss);
  state.counters["web_rss_kb"] = static_cast<double>(webRss);
}
BENCHMARK(BM_ColdStartToFinalWindow)
    ->UseManualTime()
    ->Iterations(7)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// Answers every question No and shows nothing.
class SilentMessages final : public qorvel::MessageService {
 public:
  void Information(QWidget*, const QString&, const QString&) override {}
  void Warning(QWidget*, const QString&, const QString&) override {}
  void Error(QWidget*, const QString&, const QString&) override {}
  bool Question(QWidget*, const QString&, const QString&) override { return false; }
};

void BM_StartupInProcess(benchmark::State& state) {
  const LocalPublisher publisher;
  std::vector<double> startPhases, finishes;
  for (auto _ : state) {
    QTemporaryDir run;
    QTemporaryDir desktop;
    MarkVersionStarted(run.path().toStdString());
    qorvel::AppSetup setup;
    setup.runDirectory = run.path().toStdString();
    setup.desktopFolder = desktop.path();
    setup.opacitySupported = QGuiApplication::platformName() == QLatin1String("xcb");
    SilentMessages messages;
    qorvel::AppContext context(std::move(setup), messages);
    qorvel::MainWindow window(context);
    window.SetBrowserOpener([](const QUrl&) {});

    qorvel::bench::StallProbe startup;
    const auto begin = Clock::now();
    startup.Start();
    window.Start();
    // Start() runs on the interface thread before the window shows; its
    // time is reported apart from the stalls that follow.
    const double startPhase = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    startup.Restart();
    if (!qorvel::testing::WaitUntil([&] { return window.IsStartupFinished(); }, 60000)) {
      state.SkipWithError("the start-up never finished");
      return;
    }
    const double finished = std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
    startup.Stop();
    state.SetIterationTime(finished / 1000.0);
    startPhases.push_back(startPhase);
    finishes.push_back(finished);
    state.counters["rss_kb"] = static_cast<double>(RssKb(getpid()));
    startup.Report(state, "startup_");

    // The news view starts the web engine after the start-up.
    qorvel::bench::StallProbe news;
    news.Start();
    qorvel::testing::WaitUntil([&] { return window.Home()->CurrentNewsPage() != qorvel::NewsPage::Loading; },
                               12000);
    qorvel::testing::Settle(200);
    news.Stop();
    news.Report(state, "news_");
    state.counters["rss_with_news_kb"] = static_cast<double>(RssKb(getpid()));
  }
  state.counters["start_phase_median_ms"] = Median(startPhases);
  state.counters["startup_finished_median_ms"] = Median(finishes);
  state.counters["startup_finished_max_ms"] = Longest(finishes);
}
BENCHMARK(BM_StartupInProcess)->UseManualTime()->Iterations(3)->Repetitions(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The in-process start needs a platform; without an X server it runs
  // offscreen (the X benchmark then says it was skipped).
  if (!std::getenv("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
