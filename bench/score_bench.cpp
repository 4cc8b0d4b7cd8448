// ScoreName over a realistic mix of names: common one- and two-character
// surnames with one- and two-character given names built from popular naming
// characters. The figure to watch is items_per_second (names scored).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/gbk_text.h"
#include "numerology/char_tables.h"
#include "numerology/name_score.h"

namespace {

// The words of a text separated by single spaces.
std::vector<std::string> SplitUtf8(const std::string& text) {
  std::vector<std::string> words;
  std::size_t start = 0;
  for (std::size_t space; (space = text.find(' ', start)) != std::string::npos; start = space + 1) {
    words.push_back(text.substr(start, space - start));
  }
  words.push_back(text.substr(start));
  return words;
}

struct Name {
  std::string surname, given;
};

std::vector<Name> MixedNames() {
  const std::vector<std::string> surnames = SplitUtf8(
      "王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 田 "
      "董 袁 潘 "
      "于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 付 方 白 邹 孟 熊 "
      "秦 邱 江 尹 "
      "薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 万 钱 严 覃 武 戴 莫 孔 向 汤 欧阳 司马 诸葛 上官 东方 "
      "皇甫 尉迟 "
      "公孙 慕容 令狐 夏侯 长孙 宇文 司徒 端木");
  const std::vector<std::string> chars = SplitUtf8(
      "子 梓 轩 浩 宇 涵 欣 怡 一 诺 雨 泽 思 佳 文 博 俊 杰 明 华 晓 嘉 睿 琪 瑶 晨 阳 昊 天 宁 安 语 彤 梦 "
      "可 心 "
      "然 若 诗 雅 静 婷 丽 娜 芳 敏 军 伟 强 磊 鹏 飞 龙 凯 辰 逸 铭 皓 宸 锦 瑞 煜 霖 曦 桐 悦 妍 萱 蕾 菲 "
      "薇 颖 "
      "洋 海 波 涛 林 森 峰 岩 玉 珍 琳 璐 瑾 鑫 钰 铮 德 仁 义 礼 信 忠 孝 和 平 康 乐 福 寿 春 夏 秋 冬 云 "
      "霞 露 霜");
  std::vector<Name> names;
  // A fixed pseudo-random walk, so every run scores the same list.
  unsigned state = 20240601u;
  auto next = [&state](std::size_t n) {
    state = state * 1103515245u + 12345u;
    return static_cast<std::size_t>(state >> 8) % n;
  };
  for (int i = 0; i < 8192; ++i) {
    std::string given = chars[next(chars.size())];
    if (next(3) != 0) given += chars[next(chars.size())];  // two thirds two-character given names
    names.push_back({qorvel::Gbk(surnames[next(surnames.size())]), qorvel::Gbk(given)});
  }
  return names;
}

void BM_ScoreName(benchmark::State& state) {
  const std::vector<Name> names = MixedNames();
  std::size_t i = 0;
  long long sum = 0;
  for (auto _ : state) {
    const Name& n = names[i];
    sum += qorvel::ScoreName(n.surname, n.given);
    if (++i == names.size()) i = 0;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScoreName);

// What a window does before scoring a typed name: look for a character
// without stroke data, then score.
void BM_CheckAndScoreName(benchmark::State& state) {
  const std::vector<Name> names = MixedNames();
  std::size_t i = 0;
  long long sum = 0;
  for (auto _ : state) {
    const Name& n = names[i];
    if (qorvel::FirstUnknownChar(n.surname).empty() && qorvel::FirstUnknownChar(n.given).empty())
      sum += qorvel::ScoreName(n.surname, n.given);
    if (++i == names.size()) i = 0;
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckAndScoreName);

}  // namespace
