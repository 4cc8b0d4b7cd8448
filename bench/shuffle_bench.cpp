// The shuffle of a full two-character name pool (21,000 names must take
// under 5 ms).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/bar_list.h"

namespace {

std::string MakePool(int items) {
  std::string pool;
  for (int i = 0; i < items; ++i) {
    if (i) pool.push_back('|');
    pool.push_back(static_cast<char>(0xB0 + i % 40));
    pool.push_back(static_cast<char>(0xA1 + i % 90));
    pool.push_back(static_cast<char>(0xC0 + i / 90 % 40));
    pool.push_back(static_cast<char>(0xA1 + i % 77));
  }
  return pool;
}

void BM_ShuffleBarList(benchmark::State& state) {
  const std::string pool = MakePool(static_cast<int>(state.range(0)));
  std::uint64_t seed = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qorvel::ShuffleBarList(pool, seed++));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShuffleBarList)->Arg(500)->Arg(21000)->Unit(benchmark::kMicrosecond);

// The shuffle as the generators use it: the items themselves, no joined text.
void BM_ShuffledItems(benchmark::State& state) {
  const std::string pool = MakePool(static_cast<int>(state.range(0)));
  std::uint64_t seed = 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(qorvel::ShuffledItems(pool, seed++));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ShuffledItems)->Arg(21000)->Unit(benchmark::kMicrosecond);

}  // namespace
