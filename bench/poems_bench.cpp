// Poem searches over the whole corpus, beside grep -F -c over the same GBK
// file in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/gbk_text.h"
#include "generation/poem_names.h"
#include "generation/poems.h"
#include "synthetic_pool.h"

namespace {

const std::string& CorpusFile() {
  static const std::string path = [] {
    std::string p =
        (std::filesystem::temp_directory_path() / ("qorvel-corpus-" + std::to_string(::getpid()))).string();
    std::ofstream(p, std::ios::binary) << qorvel::PoemCorpus();
    return p;
  }();
  return path;
}

struct Query {
  const char* key;
  qorvel::PoemField field;
};
const Query kQueries[] = {
    {"李白", qorvel::PoemField::Author},   // a poet with many poems
    {"春", qorvel::PoemField::Title},      // a common title character
    {"静夜思", qorvel::PoemField::Title},  // a rare title
};

void BM_FindPoems(benchmark::State& state) {
  const Query& q = kQueries[state.range(0)];
  const std::string key = qorvel::Gbk(q.key);
  std::size_t found = 0;
  for (auto _ : state) {
    auto rows = qorvel::FindPoems(key, q.field);
    found = rows.size();
    benchmark::DoNotOptimize(rows);
  }
  state.SetLabel(std::string(q.key) + ": " + std::to_string(found) + " poems");
}
BENCHMARK(BM_FindPoems)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// grep -F -c KEY over the same file (process start included).
void BM_GrepFixedCount(benchmark::State& state) {
  const Query& q = kQueries[state.range(0)];
  const std::string keyFile = CorpusFile() + ".key";
  std::ofstream(keyFile, std::ios::binary) << qorvel::Gbk(q.key);
  const std::string command = "LC_ALL=C grep -F -c -f '" + keyFile + "' '" + CorpusFile() + "' > /dev/null";
  for (auto _ : state) {
    if (std::system(command.c_str()) == -1) state.SkipWithError("grep did not run");
  }
  state.SetLabel(q.key);
}
BENCHMARK(BM_GrepFixedCount)->DenseRange(0, 2)->UseRealTime()->Unit(benchmark::kMillisecond);

// A whole poetry generation over the 20,000-name pool: more than 600 names
// hold a chosen character, so the 600 rows are made (pinyin, phases, grids,
// score, verse) and, with range(0) = 1, sorted by score.
void BM_PoemNames(benchmark::State& state) {
  qorvel::NamePools pools;
  pools.Get(qorvel::PoolKind::GirlTwoChar) = qorvel::bench::MakeSyntheticPool();
  qorvel::PoemNamesRequest request;
  request.surname = qorvel::Gbk("李");
  request.sex = qorvel::SexCode::Girl;
  request.length = qorvel::NameLengthCode::TwoChars;
  request.poem = qorvel::Gbk("春眠不觉晓，处处闻啼鸟。夜来风雨声，花落知多少。");
  request.chosen = qorvel::PoemCharacterChoices(request.poem);
  if (state.range(0) == 1) request.sortByScore = [] { return true; };
  std::size_t rows = 0;
  for (auto _ : state) {
    request.seed = static_cast<std::uint64_t>(state.iterations()) + 1;
    qorvel::NullProgress progress;
    const qorvel::ReportList list = qorvel::PoemNames(request, pools, progress);
    rows = list.rows.size();
    benchmark::DoNotOptimize(list);
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_PoemNames)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
