// The character lookups over a realistic mix of name characters.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "numerology/char_tables.h"

namespace {

const std::vector<std::string>& NameChars() {
  static const std::vector<std::string> chars = [] {
    std::vector<std::string> out;
    const std::string text = qorvel::Gbk(
        "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾萧田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈"
        "梓轩子涵浩然一诺欣怡思雨雨桐宇轩晓华明伟芳娜静敏丽强磊军洋勇艳杰娟涛超秀霞平刚桂英鹏辉玲琳嗜後"
        // traditional forms, looked up through their simplified forms
        "楊歐陽曉強傑鄭遠萬麗詩鵬");
    for (std::string_view c : qorvel::SplitChars(text)) out.emplace_back(c);
    return out;
  }();
  return chars;
}

template <typename Lookup>
void RunLookups(benchmark::State& state, Lookup lookup) {
  const auto& chars = NameChars();
  for (auto _ : state) {
    for (const std::string& c : chars) benchmark::DoNotOptimize(lookup(c));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(chars.size()));
}

void BM_NumerologyStrokes(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::NumerologyStrokes(c); });
}
void BM_ModernStrokes(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::ModernStrokes(c); });
}
void BM_CharElementIndex(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::CharElementIndex(c); });
}
void BM_CharElement(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::CharElement(c); });
}
void BM_PinyinOfText(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::PinyinOfText(c); });
}
void BM_TraditionalForm(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::TraditionalForm(c); });
}
void BM_FirstUnknownChar(benchmark::State& state) {
  RunLookups(state, [](const std::string& c) { return qorvel::FirstUnknownChar(c).size(); });
}
void BM_NameElements(benchmark::State& state) {
  const std::string surname = qorvel::Gbk("欧阳"), given = qorvel::Gbk("梓轩");
  for (auto _ : state) benchmark::DoNotOptimize(qorvel::NameElements(surname, given));
  state.SetItemsProcessed(state.iterations());
}
// A two-character text, searched side by side in the lists.
void BM_CharElementOfAPair(benchmark::State& state) {
  const std::string pair = qorvel::Gbk("欧阳");
  for (auto _ : state) benchmark::DoNotOptimize(qorvel::CharElementIndex(pair));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_NumerologyStrokes);
BENCHMARK(BM_ModernStrokes);
BENCHMARK(BM_CharElementIndex);
BENCHMARK(BM_CharElement);
BENCHMARK(BM_PinyinOfText);
BENCHMARK(BM_TraditionalForm);
BENCHMARK(BM_FirstUnknownChar);
BENCHMARK(BM_NameElements);
BENCHMARK(BM_CharElementOfAPair);

}  // namespace
