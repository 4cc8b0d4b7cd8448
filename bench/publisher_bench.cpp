// The publisher's server over loopback, as many clients meet it: keep-alive
// connections, one per benchmark thread, asking for the configuration
// document and for a dream lookup; and the range probe that once multiplied
// a file a thousandfold (now the whole file, once). The figure to watch is items_per_second (requests
// answered); the site is built from this checkout's data/.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "publisher/publisher.h"
#include "publisher/site_builder.h"
#include "serving_publisher.h"

namespace {

namespace fs = std::filesystem;

// One server for the whole program, on a free loopback port.
class Loopback {
 public:
  Loopback() : site_(fs::temp_directory_path() / ("qorvel-bench-site-" + std::to_string(::getpid()))) {
    qorvel::publisher::BuildSite({fs::path(QORVEL_SOURCE_DIR) / "data", site_, "http://127.0.0.1:8641"});
    server_ = std::make_unique<qorvel::bench::ServingPublisher>(site_, qorvel::publisher::ServerOptions{});
  }
  ~Loopback() {
    server_.reset();
    std::error_code ec;
    fs::remove_all(site_, ec);
  }
  int port() const { return server_->port(); }

 private:
  fs::path site_;
  std::unique_ptr<qorvel::bench::ServingPublisher> server_;
};

Loopback& Server() {
  static Loopback server;
  return server;
}

void Fetch(benchmark::State& state, const std::string& target, const httplib::Headers& headers, int status) {
  httplib::Client client("127.0.0.1", Server().port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_url_encode(false);
  for (auto _ : state) {
    auto res = client.Get(target, headers);
    if (!res || res->status != status) {
      state.SkipWithError("unexpected answer");
      break;
    }
    benchmark::DoNotOptimize(res->body.data());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_ConfigurationDocument(benchmark::State& state) { Fetch(state, "/cloud/config.txt", {}, 200); }
BENCHMARK(BM_ConfigurationDocument)->Threads(8)->UseRealTime();

void BM_DreamLookup(benchmark::State& state) { Fetch(state, "/dream?q=%CA%D6", {}, 200); }
BENCHMARK(BM_DreamLookup)->Threads(8)->UseRealTime();

void BM_ThousandRangeProbe(benchmark::State& state) {
  std::string ranges = "bytes=0-";
  for (int i = 1; i < 1000; ++i) ranges += ",0-";
  Fetch(state, "/cloud/namepool.qnp", {{"Range", ranges}}, 200);  // the whole file, once
}
BENCHMARK(BM_ThousandRangeProbe)->Threads(4)->UseRealTime();

}  // namespace
