/*
 * Explains why a generation produced no names by replaying its filters against the chosen pool,
 * stage by stage. The stages run in this order: the pool itself, a reversed stroke range, each
 * wish on its own, all wishes together, varied tones, high score and finally sound. The first
 * stage that leaves no names gives the cause and a GBK message; when every stage keeps a name, the
 * explanation is empty. The remaining functions give the messages for too few ticked characters
 * and for empty poem-based results.
 */
#include "generation/empty_result.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "numerology/name_score.h"
#include "numerology/phases.h"
#include "numerology/sound_check.h"
#include "numerology/tone_pattern.h"

namespace qorvel {
namespace {

// "第二个字" / "第三个字": the place in the full name, as the naming tab says it.
std::string Place(GivenNamePosition which) {
  return Gbk(which == GivenNamePosition::First ? "第二个字" : "第三个字");
}

// "金或水" for the GBK phases "金水".
std::string PhaseList(std::string_view phases) {
  std::string out;
  // Each phase takes two GBK bytes, so "金水" becomes "金或水"; an odd trailing byte is dropped.
  for (std::size_t i = 0; i + 1 < phases.size(); i += 2) {
    if (!out.empty()) out += Gbk("或");
    out += std::string(phases.substr(i, 2));
  }
  return out;
}

// One wish of the filter: the words for it and the test for it alone.
struct Wish {
  EmptyCause cause;
  std::string words;   // "第二个字属水", to follow "没有" or "里没有"
  std::string loosen;  // what to loosen: "五行"
  NameFilter alone;
};

// Each wish carries a filter with only its own field set, so a wish that no name meets on its own
// can be blamed by itself. The order is strokes, then the second character's fixed character,
// pinyin and phases, then the same three for the third.
std::vector<Wish> Wishes(const NameFilter& f) {
  std::vector<Wish> wishes;
  if (f.strokeMin > 0 || f.strokeMax > 0) {
    NameFilter w;
    w.strokeMin = f.strokeMin;
    w.strokeMax = f.strokeMax;
    std::string words;
    if (f.strokeMin > 0 && f.strokeMax > 0) {
      words =
          Gbk("笔画在") + std::to_string(f.strokeMin) + Gbk("到") + std::to_string(f.strokeMax) + Gbk("之间");
    } else if (f.strokeMin > 0) {
      words = Gbk("笔画不少于") + std::to_string(f.strokeMin);
    } else {
      words = Gbk("笔画不多于") + std::to_string(f.strokeMax);
    }
    wishes.push_back({EmptyCause::Strokes, words, Gbk("笔画范围"), w});
  }
  const struct {
    GivenNamePosition at;
    // These references point into `f`, which outlives the array.
    const std::string& fixed;
    const std::string& pinyin;
    const std::string& phases;
  } places[] = {{GivenNamePosition::First, f.fixed2, f.pinyin2, f.elements2},
                {GivenNamePosition::Second, f.fixed3, f.pinyin3, f.elements3}};
  for (const auto& p : places) {
    if (!p.fixed.empty()) {
      NameFilter w;
      (p.at == GivenNamePosition::First ? w.fixed2 : w.fixed3) = p.fixed;
      wishes.push_back({EmptyCause::Fixed,
                        Place(p.at) + Gbk("是“") + std::string(TrimBlanks(p.fixed)) + Gbk("”"), Gbk("固定字"),
                        w});
    }
    if (!p.pinyin.empty()) {
      NameFilter w;
      (p.at == GivenNamePosition::First ? w.pinyin2 : w.pinyin3) = p.pinyin;
      wishes.push_back(
          {EmptyCause::Pinyin, Place(p.at) + Gbk("读") + std::string(TrimBlanks(p.pinyin)), Gbk("拼音"), w});
    }
    if (!p.phases.empty()) {
      NameFilter w;
      (p.at == GivenNamePosition::First ? w.elements2 : w.elements3) = p.phases;
      wishes.push_back({EmptyCause::Phases, Place(p.at) + Gbk("属") + PhaseList(p.phases), Gbk("五行"), w});
    }
  }
  return wishes;
}

std::string Joined(const std::vector<Wish>& wishes) {
  std::string out;
  for (const Wish& w : wishes) {
    if (!out.empty()) out += Gbk("、");
    out += w.words;
  }
  return out;
}

}  // namespace

EmptyExplanation ExplainEmptyResult(const GenerationRequest& request, const NamePools& pools) {
  // A limit of zero or less asks for no names, so there is nothing to explain.
  if (request.limit <= 0) return {};
  std::vector<std::string_view> pool;
  for (std::string_view item : SplitBarList(pools.Get(GivenNamePool(request.sex, request.length)))) {
    if (!item.empty()) pool.push_back(item);
  }
  if (pool.empty()) {
    return {EmptyCause::EmptyPool, Gbk("名字库里没有这种名字，请先更新名字库")};
  }
  const NameFilter& f = request.filter;
  // A reversed range is reported first, with its own message, before the stroke wish would be
  // tested alone.
  if (f.strokeMin > 0 && f.strokeMax > 0 && f.strokeMin > f.strokeMax) {
    return {EmptyCause::StrokesReversed, Gbk("没有同时满足笔画") + std::to_string(f.strokeMin) + Gbk("到") +
                                             std::to_string(f.strokeMax) + Gbk("的名字，请检查笔画范围")};
  }
  const std::vector<Wish> wishes = Wishes(f);
  for (const Wish& wish : wishes) {
    bool met = false;
    // The scan stops at the first name that meets the wish alone.
    for (std::string_view name : pool) {
      if (MatchFilter(name, wish.alone)) {
        met = true;
        break;
      }
    }
    if (!met) {
      return {wish.cause, Gbk("没有") + wish.words + Gbk("的名字，可以放宽") + wish.loosen};
    }
  }
  std::vector<std::string_view> left;
  for (std::string_view name : pool) {
    if (MatchFilter(name, f)) left.push_back(name);
  }
  if (left.empty()) {
    // Every wish is met by some name on its own, but no single name meets all of them together.
    return {EmptyCause::Combination, Gbk("没有同时满足") + Joined(wishes) + Gbk("的名字，可以放宽其中一项")};
  }
  if (request.variedTones) {
    std::vector<std::string_view> varied;
    for (std::string_view name : left) {
      // Only names whose tone pattern is not level are kept, and the later stages test only these.
      if (NameTonePattern(request.surname, name).verdict != ToneVerdict::Level) varied.push_back(name);
    }
    if (varied.empty()) {
      return {EmptyCause::Tones, Gbk("符合条件的名字读起来声调都一样，可以取消“声调多变”")};
    }
    left = std::move(varied);
  }
  if (request.highScore) {
    std::vector<std::string_view> high;
    for (std::string_view name : left) {
      if (ScoreName(request.surname, name) >= kHighScore) high.push_back(name);
    }
    if (high.empty()) {
      const std::string threshold = std::to_string(kHighScore) + Gbk("分以上的名字里");
      // With no wishes, the message blames the surname alone; otherwise it suggests loosening the
      // last wish listed.
      if (wishes.empty()) {
        return {EmptyCause::HighScore, threshold + Gbk("没有配这个姓氏的，可以去掉高分模式")};
      }
      return {EmptyCause::HighScore, threshold + Gbk("没有") + Joined(wishes) +
                                         Gbk("的，可以去掉高分模式或放宽") + wishes.back().loosen};
    }
    left = std::move(high);
  }
  for (std::string_view name : left) {
    // One name that passes every stage, the sound check included, means results exist, so no
    // explanation is returned.
    if (SoundsClean(request.surname, name)) return {};
  }
  return {EmptyCause::Sound, Gbk("符合条件的名字和这个姓氏连读都有不好的谐音，可以放宽条件再试")};
}

std::string TooFewTickedCharsText(int ticked, int wanted) {
  return Gbk("精准模式只用勾选的字：现在勾选了") + std::to_string(ticked) + Gbk("个字，取") +
         std::to_string(wanted) + Gbk("个字的名字至少要勾选") + std::to_string(wanted) +
         Gbk("个，请多勾选几个字或改用普通模式");
}

std::string EmptyPoemNamesText(bool precise, const std::vector<std::string>& chosen, NameLengthCode length) {
  if (!precise) return Gbk("名字库里没有用到这些勾选字的名字，请换几个字或多勾选几个字");
  // Counts distinct characters, so ticking the same character twice counts once: with {"a", "a"}
  // and a two-character name, 1 is less than 2 and the too-few text is returned.
  std::vector<std::string> distinct;
  for (const std::string& c : chosen) {
    if (std::find(distinct.begin(), distinct.end(), c) == distinct.end()) distinct.push_back(c);
  }
  // A one-character name needs one ticked character; any other length needs two.
  const int wanted = length == NameLengthCode::OneChar ? 1 : 2;
  const int ticked = static_cast<int>(distinct.size());
  if (ticked < wanted) return TooFewTickedCharsText(ticked, wanted);
  return Gbk("精准模式只用勾选的字：勾选的") + std::to_string(ticked) +
         Gbk("个字在名字库里组不成名字，请多勾选几个字或改用普通模式");
}

}  // namespace qorvel
