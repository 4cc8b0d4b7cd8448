// Watching the interface thread while a window works: a 5 ms timer on that
// thread keeps the longest wall-clock gap between its ticks beyond the
// interval (how long the thread ran no events), and the most CPU time the
// thread itself spent between two ticks. Wall-clock gaps also count the time
// the machine gave to other processes; the CPU figure is the thread's own
// work alone.
#pragma once

#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <string>

namespace qorvel::bench {

class StallProbe {
 public:
  static constexpr int kIntervalMs = 5;

  StallProbe() {
    clock_.start();
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(kIntervalMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
  }

  void Start() {
    Restart();
    timer_.start();
  }
  void Stop() { timer_.stop(); }

  // Call right before the measured action, so the time between iterations
  // does not count.
  void Restart() {
    last_ = clock_.elapsed();
    lastCpu_ = ThreadCpuNs();
  }

  // Sets the counters max_stall_ms and max_busy_cpu_ms, each name after
  // `prefix` when one is given.
  void Report(benchmark::State& state, const std::string& prefix = {}) const {
    state.counters[prefix + "max_stall_ms"] = static_cast<double>(longest_);
    state.counters[prefix + "max_busy_cpu_ms"] = static_cast<double>(busiest_) / 1e6;
  }

 private:
  static long long ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
  }

  void Tick() {
    const qint64 now = clock_.elapsed();
    longest_ = std::max(longest_, now - last_ - kIntervalMs);
    last_ = now;
    const long long cpu = ThreadCpuNs();
    busiest_ = std::max(busiest_, cpu - lastCpu_);
    lastCpu_ = cpu;
  }

  QElapsedTimer clock_;
  QTimer timer_;
  qint64 last_ = 0, longest_ = 0;
  long long lastCpu_ = 0, busiest_ = 0;
};

}  // namespace qorvel::bench

// The main of a benchmark program that shows windows (offscreen).
#define QORVEL_WINDOW_BENCHMARK_MAIN()       \
  int main(int argc, char** argv) {          \
    qputenv("QT_QPA_PLATFORM", "offscreen"); \
    QApplication app(argc, argv);            \
    benchmark::Initialize(&argc, argv);      \
    benchmark::RunSpecifiedBenchmarks();     \
    benchmark::Shutdown();                   \
    return 0;                                \
  }
