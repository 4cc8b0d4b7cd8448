// The benchmarks' name pool: 20,000 two-character names made from common
// given-name characters, as one bar list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/bar_list.h"
#include "base/gbk_text.h"

namespace qorvel::bench {

inline constexpr std::size_t kSyntheticPoolSize = 20000;

inline std::string MakeSyntheticPool() {
  // The text outlives the character views into it.
  const std::string alphabet =
      Gbk("子梓宇浩轩然泽睿博俊晨涵欣怡婷雨诗悦可思远明杰文天佑瑞霖阳鸿涛豪墨嘉懿鸣航熙诚哲翰宁安康乐"
          "逸辰昊彦皓铭峻朗凯毅志伟清源德信仁义礼智慧颖琪瑶琳佳雅静淑丽婉柔雪梅兰竹菊芳华美"
          "秀玉珍宝春夏秋冬");
  const std::vector<std::string_view> chars = SplitChars(alphabet);
  std::vector<std::string> names;
  for (std::size_t i = 0; names.size() < kSyntheticPoolSize; ++i) {
    const std::size_t a = i % chars.size(), b = (i / chars.size() + i * 7) % chars.size();
    if (a == b) continue;
    names.push_back(std::string(chars[a]) + std::string(chars[b]));
  }
  return JoinBarList(names);
}

}  // namespace qorvel::bench
