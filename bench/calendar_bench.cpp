// The calendar conversions a chart or a list of birth moments runs through.
#include <benchmark/benchmark.h>

#include <vector>

#include "calendar/four_pillars.h"
#include "calendar/gregorian.h"
#include "calendar/lunar_calendar.h"

namespace {

// Moments spread over 1901-2048, every hour of the day, a few near terms.
std::vector<qorvel::DateTime> Moments(int count) {
  std::vector<qorvel::DateTime> moments;
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245u + 12345u;
    const int year = 1902 + static_cast<int>(state >> 8) % 146;
    const int month = 1 + static_cast<int>(state >> 4) % 12;
    const int day = 1 + static_cast<int>(state >> 12) % qorvel::DaysInMonth(year, month);
    moments.push_back({year, month, day, i % 24, (i * 7) % 60, (i * 13) % 60});
  }
  return moments;
}

void BM_FourPillarsOf(benchmark::State& state) {
  const std::vector<qorvel::DateTime> moments = Moments(4096);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qorvel::FourPillarsOf(moments[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FourPillarsOf);

void BM_LunarDateText(benchmark::State& state) {
  const std::vector<qorvel::DateTime> moments = Moments(4096);
  std::size_t i = 0;
  for (auto _ : state) {
    const qorvel::DateTime& t = moments[i++ & 4095];
    benchmark::DoNotOptimize(qorvel::LunarDateText(t.year, t.month, t.day));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LunarDateText);

}  // namespace
