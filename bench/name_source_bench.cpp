// The sources of names: 20,000 names of the built-in pools looked up in the
// build's index (one iteration is all 20,000), one name outside the pools by
// a scan of the corpus, and the one-pass scan the build runs for the index.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "generation/builtin_pools.h"
#include "generation/name_source.h"
#include "generation/poems.h"
#include "generation/verse_search.h"

namespace {

constexpr std::size_t kLookups = 20000;

// The given names of the four built-in pools, repeated up to `count`.
std::vector<std::string> PoolNames(std::size_t count) {
  const qorvel::NamePools pools = qorvel::BuiltInNamePools();
  std::vector<std::string> all;
  for (qorvel::PoolKind kind : {qorvel::PoolKind::BoyTwoChar, qorvel::PoolKind::GirlTwoChar,
                                qorvel::PoolKind::BoyOneChar, qorvel::PoolKind::GirlOneChar}) {
    for (std::string_view name : qorvel::SplitBarList(pools.Get(kind))) all.emplace_back(name);
  }
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; names.size() < count; ++i) names.push_back(all[i % all.size()]);
  return names;
}

void BM_SourcesOfPoolNames(benchmark::State& state) {
  const std::vector<std::string> names = PoolNames(kLookups);
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    for (const std::string& name : names) found += qorvel::FindNameSource(name) ? 1 : 0;
    benchmark::DoNotOptimize(found);
  }
  state.counters["names"] = static_cast<double>(names.size());
  state.counters["with_verse"] = static_cast<double>(found);
  state.counters["index_entries"] = static_cast<double>(qorvel::SourceIndexSize());
}
BENCHMARK(BM_SourcesOfPoolNames)->Unit(benchmark::kMillisecond);

void BM_SourceOutsideThePools(benchmark::State& state) {
  // 鸟道 (found early, in the first poet's verse) and 轩梓 (found in none:
  // the whole corpus is read).
  const std::string name = qorvel::Gbk(state.range(0) == 0 ? "鸟道" : "轩梓");
  for (auto _ : state) benchmark::DoNotOptimize(qorvel::FindNameSource(name));
}
BENCHMARK(BM_SourceOutsideThePools)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_IndexBuildScan(benchmark::State& state) {
  const qorvel::NamePools pools = qorvel::BuiltInNamePools();
  std::vector<std::string> givens;
  for (int k = 0; k < 4; ++k) {
    for (std::string_view name : qorvel::SplitBarList(pools.pools[k])) givens.emplace_back(name);
  }
  const qorvel::PoetRanks ranks(qorvel::PoetList());
  const qorvel::UnwantedSubjects unwanted(qorvel::EmbeddedFile("poems/unwanted_subjects.txt"));
  for (auto _ : state)
    benchmark::DoNotOptimize(qorvel::ScanVerses(qorvel::PoemCorpus(), ranks, unwanted, givens));
  state.counters["names"] = static_cast<double>(givens.size());
}
BENCHMARK(BM_IndexBuildScan)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
