// Name generation over a whole two-character pool in high-score mode, and the
// sort of a 600-row result list.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "generation/name_generator.h"
#include "generation/name_rows.h"
#include "generation/report_list.h"
#include "numerology/sound_check.h"
#include "synthetic_pool.h"

namespace {

// Generation over the whole synthetic pool for a boy's two-character name:
// the limit is above the pool size, so every candidate is walked.
void RunWholePool(benchmark::State& state, const char* surname, bool highScore, const char* label) {
  qorvel::NamePools pools;
  pools.Get(qorvel::PoolKind::BoyTwoChar) = qorvel::bench::MakeSyntheticPool();
  qorvel::NullProgress progress;
  qorvel::GenerationRequest request;
  request.surname = qorvel::Gbk(surname);
  request.sex = qorvel::SexCode::Boy;
  request.length = qorvel::NameLengthCode::TwoChars;
  request.limit = 100000;
  request.highScore = highScore;
  request.seed = 1;
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<std::string> names = qorvel::GenerateNames(request, pools, progress);
    found = names.size();
    benchmark::DoNotOptimize(names);
  }
  state.SetLabel(std::to_string(found) + " of 20000 " + label);
  state.SetItemsProcessed(state.iterations() * qorvel::bench::kSyntheticPoolSize);
}

// High-score mode: every candidate is scored.
void BM_GenerateNamesHighScoreWholePool(benchmark::State& state) {
  RunWholePool(state, "李", true, "score 90 or more");
}
BENCHMARK(BM_GenerateNamesHighScoreWholePool)->Unit(benchmark::kMillisecond);

// Classic mode: every candidate goes through the sound check, none through
// the score.
void BM_GenerateNamesClassicWholePool(benchmark::State& state) {
  RunWholePool(state, "杨", false, "sound clean");
}
BENCHMARK(BM_GenerateNamesClassicWholePool)->Unit(benchmark::kMillisecond);

void BM_SoundCheck(benchmark::State& state) {
  const std::string surname = qorvel::Gbk("杜"), given = qorvel::Gbk("子轩");
  for (auto _ : state) benchmark::DoNotOptimize(qorvel::SoundCheck(surname, given));
}
BENCHMARK(BM_SoundCheck);

void BM_SortReportList600(benchmark::State& state) {
  const std::string pool = qorvel::bench::MakeSyntheticPool();
  std::vector<std::string> given;
  for (auto n : qorvel::SplitBarList(pool)) {
    given.emplace_back(n);
    if (given.size() == 600) break;
  }
  const qorvel::ReportList list = qorvel::PoemResultList(qorvel::Gbk("王"), given);
  for (auto _ : state) {
    state.PauseTiming();
    qorvel::ReportList copy = list;
    state.ResumeTiming();
    qorvel::SortReportList(copy, 5, false, false, qorvel::SortKind::Decimal);
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_SortReportList600)->Unit(benchmark::kMicrosecond);

}  // namespace
