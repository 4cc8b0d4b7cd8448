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

namespace {

// 20,000 two-character names from common given-name characters.
std::string MakePool() {
  // The text outlives the character views into it.
  const std::string alphabet = qorvel::Gbk(
      "子梓宇浩轩然泽睿博俊晨涵欣怡婷雨诗悦可思远明杰文天佑瑞霖阳鸿涛豪墨嘉懿鸣航熙诚哲翰宁安康乐"
      "逸辰昊彦皓铭峻朗凯毅志伟清源德信仁义礼智慧颖琪瑶琳佳雅静淑丽婉柔雪梅兰竹菊芳华美"
      "秀玉珍宝春夏秋冬");
  const std::vector<std::string_view> chars = qorvel::SplitChars(alphabet);
  std::vector<std::string> names;
  for (std::size_t i = 0; names.size() < 20000; ++i) {
    const std::size_t a = i % chars.size(), b = (i / chars.size() + i * 7) % chars.size();
    if (a == b) continue;
    names.push_back(std::string(chars[a]) + std::string(chars[b]));
  }
  return qorvel::JoinBarList(names);
}

void BM_GenerateNamesHighScoreWholePool(benchmark::State& state) {
  qorvel::NamePools pools;
  pools.Get(qorvel::PoolKind::BoyTwoChar) = MakePool();
  qorvel::NullProgress progress;
  qorvel::GenerationRequest request;
  request.surname = qorvel::Gbk("李");
  request.sex = qorvel::SexCode::Boy;
  request.length = qorvel::NameLengthCode::TwoChars;
  request.limit = 100000;  // above the pool size: every candidate is scored
  request.highScore = true;
  request.seed = 1;
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<std::string> names = qorvel::GenerateNames(request, pools, progress);
    found = names.size();
    benchmark::DoNotOptimize(names);
  }
  state.SetLabel(std::to_string(found) + " of 20000 score 90 or more");
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_GenerateNamesHighScoreWholePool)->Unit(benchmark::kMillisecond);

// Classic mode over the whole pool: every candidate goes through the sound
// check, none through the score.
void BM_GenerateNamesClassicWholePool(benchmark::State& state) {
  qorvel::NamePools pools;
  pools.Get(qorvel::PoolKind::BoyTwoChar) = MakePool();
  qorvel::NullProgress progress;
  qorvel::GenerationRequest request;
  request.surname = qorvel::Gbk("杨");
  request.sex = qorvel::SexCode::Boy;
  request.length = qorvel::NameLengthCode::TwoChars;
  request.limit = 100000;
  request.seed = 1;
  std::size_t found = 0;
  for (auto _ : state) {
    const std::vector<std::string> names = qorvel::GenerateNames(request, pools, progress);
    found = names.size();
    benchmark::DoNotOptimize(names);
  }
  state.SetLabel(std::to_string(found) + " of 20000 sound clean");
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_GenerateNamesClassicWholePool)->Unit(benchmark::kMillisecond);

void BM_SoundCheck(benchmark::State& state) {
  const std::string surname = qorvel::Gbk("杜"), given = qorvel::Gbk("子轩");
  for (auto _ : state) benchmark::DoNotOptimize(qorvel::SoundCheck(surname, given));
}
BENCHMARK(BM_SoundCheck);

void BM_SortReportList600(benchmark::State& state) {
  const std::string pool = MakePool();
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
