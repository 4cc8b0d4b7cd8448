/*
 * Dispatches the command line: a leading help flag prints the usage, a leading build-site builds
 * the site, and anything else serves. Serving reads its options, opens a Publisher over the site
 * folder and raises the descriptor limit. It then blocks the stop signals before the server
 * exists, binds, and runs while a waiter thread turns SIGINT or SIGTERM into Stop(). Afterwards it
 * drains the log. Argument errors go through Bad with exit code 2, and runtime failures return 1.
 */
#include "publisher/publisher_cli.h"

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <thread>

#include "publisher/publisher.h"
#include "publisher/site_builder.h"

#ifndef QORVEL_DEFAULT_SOURCES_DIR
// A build may define the macro to set a different default sources folder. It appears both in the
// usage text and in BuildSiteCommand.
#define QORVEL_DEFAULT_SOURCES_DIR "data"
#endif

namespace qorvel::publisher {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: qorvel-publisher [--port N] [--bind ADDRESS] [--site DIR] [--threads N]\n"
    "       qorvel-publisher build-site OUT-DIR [--sources DIR] [--base URL] [--strict]\n"
    "\n"
    "Serves the publisher's site (default: the folder 'site' beside this program)\n"
    "on 127.0.0.1:8641, answering GET and HEAD, and logs one line per request.\n"
    "--threads sets the event threads (default 4); each serves many connections.\n"
    "--port 0 takes any free port and prints it.\n"
    "\n"
    "build-site writes the whole site from the sources into OUT-DIR (replacing it\n"
    "in one step). --sources is the repository's data/ folder (default\n"
    "" QORVEL_DEFAULT_SOURCES_DIR
    "), --base the address the program reaches the\n"
    "server at (default http://127.0.0.1:8641). Missing content is listed and the\n"
    "rest still builds; with --strict anything missing makes it fail.\n";

// Every argument error prints the reason and then the full usage. It returns 2, the code the
// header gives for bad arguments.
int Bad(std::ostream& err, const std::string& message) {
  err << "qorvel-publisher: " << message << "\n" << kUsage;
  return 2;
}

// Accepts only a whole decimal number within [lo, hi]. For example, "80x" fails because from_chars
// stops before the x, and "+80" or " 80" fail because from_chars takes neither a plus sign nor
// spaces.
bool ReadInt(const std::string& text, long lo, long hi, long& value) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && value >= lo && value <= hi;
}

// Room for every connection the server allows: the soft limit raised
// toward the hard one.
void RaiseDescriptorLimit(std::size_t wanted) {
  // The limit is left as it is when it cannot be read or is already high enough. Otherwise the
  // soft limit is raised, capped at the hard limit, and a refused setrlimit keeps the old limit.
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= wanted) return;
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, static_cast<rlim_t>(wanted));
  ::setrlimit(RLIMIT_NOFILE, &limit);
}

fs::path DefaultSite() {
  std::error_code ec;
  // Without a readable /proc/self/exe, the fallback is a folder named site relative to the working
  // directory.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path("site") : exe.parent_path() / "site";
}

int BuildSiteCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  BuildOptions o;
  o.sources = QORVEL_DEFAULT_SOURCES_DIR;
  bool strict = false;
  std::vector<std::string> positional;
  // Starts at 1 to skip the build-site word itself. Options and OUT-DIR may come in any order.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--strict") {
      strict = true;
    } else if (a == "--sources" || a == "--base") {
      if (i + 1 >= args.size()) return Bad(err, a + " needs a value");
      const std::string& v = args[++i];
      if (a == "--sources") {
        o.sources = v;
      } else {
        // rfind with position 0 works as a prefix test.
        if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0)
          return Bad(err, "--base must be an http or https address");
        if (v.find_first_of("[]{}| \t\r\n\"<>") != std::string::npos)
          return Bad(err, "--base has characters an address cannot hold");
        o.base = v;
        while (!o.base.empty() && o.base.back() == '/') o.base.pop_back();
      }
    } else if (a.rfind("--", 0) == 0) {
      return Bad(err, "unknown option " + a);
    } else {
      positional.push_back(a);
    }
  }
  if (positional.size() != 1) return Bad(err, "build-site takes one OUT-DIR");
  o.out = positional[0];
  const BuildReport r = BuildSite(o);
  if (!r.ok) {
    err << "qorvel-publisher build-site: " << r.error << "\n";
    return 1;
  }
  out << "built " << o.out.string() << " from " << o.sources.string() << " for " << o.base << "\n"
      << "  parenting articles " << r.parentingPages << " of " << r.parentingTitles << "\n"
      << "  naming articles    " << r.namingPages << " of " << r.namingTitles << "\n"
      << "  surnames           " << r.surnames << "\n"
      << "  dream keywords     " << r.dreamKeywordsCovered << " of " << r.dreamKeywords << "\n"
      << "  tutorial videos    " << r.videos << "\n"
      << "  name-pool version  " << (r.poolVersion.empty() ? "(no pool file)" : r.poolVersion) << "\n";
  for (const auto& m : r.missing) out << "missing: " << m << "\n";
  for (const auto& p : r.problems) out << "problem: " << p << "\n";
  for (const auto& p : r.pending) out << "not recorded yet: " << p << "\n";
  // Only --strict turns missing content or problems into exit code 1. Entries that are not
  // recorded yet never fail the build.
  return strict && (!r.missing.empty() || !r.problems.empty()) ? 1 : 0;
}

int Serve(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  ServerOptions options;
  fs::path site = DefaultSite();
  // Each serving option takes exactly one value. Options may come in any order, and a repeated
  // option keeps its last value.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a != "--port" && a != "--bind" && a != "--site" && a != "--threads")
      return Bad(err, "unknown argument " + a);
    if (i + 1 >= args.size()) return Bad(err, a + " needs a value");
    const std::string& v = args[++i];
    long n = 0;
    if (a == "--port") {
      if (!ReadInt(v, 0, 65535, n)) return Bad(err, "--port takes 0 to 65535");
      options.port = static_cast<int>(n);
    } else if (a == "--threads") {
      if (!ReadInt(v, 1, 512, n)) return Bad(err, "--threads takes 1 to 512");
      options.threads = static_cast<std::size_t>(n);
    } else if (a == "--bind") {
      options.bind = v;
    } else {
      site = v;
    }
  }
  Publisher publisher(site);
  if (!publisher.valid()) {
    err << "qorvel-publisher: the site folder " << site.string()
        << " does not exist (build it with: qorvel-publisher build-site DIR)\n";
    return 1;
  }
  // Lines go out through the server's logging thread; a blocked output
  // costs dropped lines, never answers.
  options.log = [&out](const std::string& line) { out << line << '\n'; };
  options.flushLog = [&out] { out.flush(); };
  // Leaves 256 descriptors beyond the connection limit for the listener, site files and the rest.
  // With the defaults, that is 10000 + 256 = 10256.
  RaiseDescriptorLimit(options.maxConnections + 256);
  // SIGINT and SIGTERM go to one waiting thread, which stops the server.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // Every thread created after this inherits the blocked mask, including the server's threads. The
  // two signals are therefore left pending for sigwait in the waiter and do not run their default
  // action.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  PublisherServer server(publisher, options);
  const int port = server.Bind();
  if (port < 0) {
    err << "qorvel-publisher: cannot listen on " << options.bind << ":" << options.port << "\n";
    return 1;
  }
  server.Log("qorvel-publisher: serving " + publisher.root().string() + " at http://" + options.bind + ":" +
             std::to_string(port) + "/");
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    server.Stop();
  });
  const bool ok = server.Run();
  // When Run returns on its own, the waiter is still inside sigwait. Sending SIGTERM to it wakes
  // it so that join can return; it then calls Stop() once more.
  pthread_kill(waiter.native_handle(), SIGTERM);
  waiter.join();
  server.Log("qorvel-publisher: stopped");
  // std::_Exit skips destructors and stream flushing.
  if (!server.FinishLog(std::chrono::seconds(2))) {
    // Nobody reads the log: leave without waiting on it.
    std::_Exit(ok ? 0 : 1);
  }
  return ok ? 0 : 1;
}

}  // namespace

// Help and build-site are recognised only as the first argument. Any other arguments, including
// none, go to Serve.
int RunPublisherCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    out << kUsage;
    return 0;
  }
  if (!args.empty() && args[0] == "build-site") return BuildSiteCommand(args, out, err);
  return Serve(args, out, err);
}

}  // namespace qorvel::publisher
