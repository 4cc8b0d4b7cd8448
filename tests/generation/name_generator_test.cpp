/*
 * Checks the name generator. MatchFilter judges one given name against stroke, pinyin, phase and
 * fixed-character wishes. GenerateNames walks the pool chosen by sex and length and reports
 * through a GenerationProgress. SexCodeOf, NameLengthCodeOf and ReadNameFilter turn stored numbers
 * and ticked wishes into codes and filters. The pools are short bar lists, so every expected
 * result can be written out. RecordingProgress and StoppingProgress stand in for a progress
 * display; the second one trips a std::stop_source at a chosen position.
 */
#include "generation/name_generator.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <stop_token>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "numerology/name_score.h"

namespace qorvel {
namespace {

// Keeps the last maximum, position and visibility reported, plus whether it was ever shown. A test
// can then see that the progress was shown during the walk and hidden at the end.
class RecordingProgress : public GenerationProgress {
 public:
  int maximum = -1, position = -1;
  bool shown = false, everShown = false;
  void SetMaximum(int m) override { maximum = m; }
  void SetPosition(int p) override { position = p; }
  void SetShown(bool s) override {
    shown = s;
    everShown = everShown || s;
  }
};

std::set<std::string> Names(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const auto& n : names) out.insert(Utf8(n));
  return out;
}

GenerationRequest Request(const char* surname, SexCode sex, NameLengthCode length, int limit,
                          bool highScore = false, std::uint64_t seed = 1) {
  GenerationRequest r;
  r.surname = Gbk(surname);
  r.sex = sex;
  r.length = length;
  r.limit = limit;
  r.highScore = highScore;
  r.seed = seed;
  return r;
}

constexpr auto kBoy = SexCode::Boy;
constexpr auto kGirl = SexCode::Girl;
constexpr auto kOne = NameLengthCode::OneChar;
constexpr auto kTwo = NameLengthCode::TwoChars;

// Only the boys' two-character pool changes between tests; the girls' pools hold one name each.
NamePools Pools(const std::string& boysTwo) {
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = Gbk("明|强|好|镐");
  pools.Get(PoolKind::GirlOneChar) = Gbk("婷");
  pools.Get(PoolKind::BoyTwoChar) = Gbk(boysTwo);
  pools.Get(PoolKind::GirlTwoChar) = Gbk("欣怡");
  return pools;
}

NameFilter Strokes(int lo, int hi) {
  NameFilter f;
  f.strokeMin = lo;
  f.strokeMax = hi;
  return f;
}
NameFilter Pinyin(const char* p2, const char* p3 = "") {
  NameFilter f;
  f.pinyin2 = p2;
  f.pinyin3 = p3;
  return f;
}
NameFilter Phases(const char* e2, const char* e3 = "") {
  NameFilter f;
  f.elements2 = Gbk(e2);
  f.elements3 = Gbk(e3);
  return f;
}
NameFilter Fixed(const char* c2, const char* c3 = "") {
  NameFilter f;
  f.fixed2 = Gbk(c2);
  f.fixed3 = Gbk(c3);
  return f;
}

// A stroke bound of 0 leaves that side open, as Strokes(8, 0) and Strokes(0, 8) both pass 明. An
// empty name fails even an open range.
TEST(NameFilters, EachFilterAsStated) {
  struct Case {
    const char* name;
    NameFilter filter;
    bool pass;
  } cases[] = {
      {"王强", Strokes(5, 15), false},  // 4 and 12 strokes: each character is tested
      {"华强", Strokes(5, 15), true},   // 6 and 12
      {"明", Strokes(8, 0), true},      // bounds are inclusive
      {"明", Strokes(9, 0), false},         {"明", Strokes(0, 8), true},
      {"明", Strokes(10, 5), false},  // min above max lets nothing pass
      {"", Strokes(1, 0), false},           {"明", Pinyin("ming"), true},
      {"好", Pinyin("hao"), true},          {"镐", Pinyin("hao"), false},    // hao is only its second reading
      {"明", Pinyin("", "ming"), false},                                     // no position-3 character
      {"明梓", Pinyin("ming", "zi"), true}, {"明梓", Phases("金水"), true},  // 明 水
      {"梓明", Phases("金水"), false},                                       // 梓 木
      {"嗜", Phases("金木水火土"), false},                                   // 空 never passes
      {"明梓", Phases("水", "木"), true},   {"明", Phases("", "水"), false},
      {"明梓", Fixed(" 明　"), true},  // both sides trimmed
      {"明梓", Fixed("", "梓"), true},      {"明", Fixed("", "明"), false},
      {"明梓", Fixed("明梓"), false},  // more than one character never matches
  };
  // Names are converted to GBK first, because the filters built by the helpers hold GBK text.
  for (const Case& c : cases) EXPECT_EQ(MatchFilter(Gbk(c.name), c.filter), c.pass) << c.name;
}

TEST(GenerateNames, NormalModeReturnsTheFirstCandidatesUpToTheLimit) {
  const NamePools pools = Pools("子轩|浩然|梓涵|宇航|明杰");
  RecordingProgress progress;
  // With limit 3 and five names in the pool, the maximum is the limit, and the position ends at
  // it. The progress was shown during the walk and is hidden afterwards.
  const std::vector<std::string> three = GenerateNames(Request("王", kBoy, kTwo, 3), pools, progress);
  EXPECT_EQ(three.size(), 3u);
  EXPECT_EQ(progress.maximum, 3);
  EXPECT_EQ(progress.position, 3);
  EXPECT_FALSE(progress.shown);
  EXPECT_TRUE(progress.everShown);
  EXPECT_EQ(GenerateNames(Request("王", kBoy, kTwo, 3), pools, progress), three);  // same seed, same names
  EXPECT_NE(GenerationRequest{}.seed, GenerationRequest{}.seed);                   // a fresh seed unless set
  // A limit above the pool size returns each pool name once.
  EXPECT_EQ(Names(GenerateNames(Request("王", kBoy, kTwo, 50), pools, progress)),
            (std::set<std::string>{"子轩", "浩然", "梓涵", "宇航", "明杰"}));
  // A girl one-character request draws only from the girls' one-character pool.
  EXPECT_EQ(Names(GenerateNames(Request("王", kGirl, kOne, 50), pools, progress)),
            (std::set<std::string>{"婷"}));
}

TEST(GenerateNames, HighScoreModeKeepsOnlyNinetyAndAbove) {
  const NamePools pools = Pools("子轩|浩然|梓涵|宇航|明杰|俊熙|思远|博文|嘉懿|一鸣");
  RecordingProgress progress;
  // Which names pass is not fixed here; only the floor of 90 is checked for what comes back.
  for (const auto& name : GenerateNames(Request("李", kBoy, kTwo, 50, true), pools, progress)) {
    EXPECT_GE(ScoreName(Gbk("李"), name), 90) << Utf8(name);
  }
  // A pool whose every name scores below 90 for the surname: nothing, and
  // the progress ends at its maximum, hidden.
  NamePools low;
  low.Get(PoolKind::BoyOneChar) = Gbk("伟");  // 张伟 scores 84
  ASSERT_LT(ScoreName(Gbk("张"), Gbk("伟")), 90);
  EXPECT_TRUE(GenerateNames(Request("张", kBoy, kOne, 10, true), low, progress).empty());
  // Even when no name passes, the position still reaches the limit of 10.
  EXPECT_EQ(progress.position, 10);
  EXPECT_FALSE(progress.shown);
}

TEST(GenerateNames, VariedTonesLeaveOutNamesOfOneToneThroughout) {
  // For 刘 (liu2): 明阳 ming2 yang2 and 文华 wen2 hua2 give three second
  // tones; 思远 (1-3) and 雨晨 (3-2) vary; 小雨 xiao3 yu3 only has two third
  // tones in a row, which the option keeps.
  const NamePools pools = Pools("明阳|思远|文华|雨晨|小雨");
  NullProgress quiet;
  GenerationRequest request = Request("刘", kBoy, kTwo, 10);
  EXPECT_EQ(Names(GenerateNames(request, pools, quiet)),
            (std::set<std::string>{"明阳", "思远", "文华", "雨晨", "小雨"}));
  request.variedTones = true;
  EXPECT_EQ(Names(GenerateNames(request, pools, quiet)), (std::set<std::string>{"思远", "雨晨", "小雨"}));
  // Two characters cannot have three tones alike: 刘明 stays.
  NamePools one = Pools("思远");
  one.Get(PoolKind::BoyOneChar) = Gbk("明");
  GenerationRequest two = Request("刘", kBoy, kOne, 10);
  two.variedTones = true;
  EXPECT_EQ(Names(GenerateNames(two, one, quiet)), (std::set<std::string>{"明"}));
}

// Requests a stop once the progress reaches a position.
class StoppingProgress : public GenerationProgress {
 public:
  explicit StoppingProgress(int at) : at_(at) {}
  // The token of this source is handed to GenerateNames; SetPosition requests the stop when
  // position at_ is reported.
  std::stop_source source;
  void SetMaximum(int) override {}
  void SetPosition(int p) override {
    if (p == at_) source.request_stop();
  }
  void SetShown(bool) override {}

 private:
  int at_;
};

TEST(GenerateNames, AStopRequestEndsTheWalkWithTheNamesSoFar) {
  const NamePools pools = Pools("子轩|浩然|梓涵|宇航|明杰");
  NullProgress quiet;
  std::stop_source stopped;
  stopped.request_stop();
  // An already stopped token gives no names. A stop requested when position 2 is reported leaves
  // exactly the two names found by then.
  EXPECT_TRUE(GenerateNames(Request("王", kBoy, kTwo, 5), pools, quiet, stopped.get_token()).empty());
  StoppingProgress atTwo(2);
  EXPECT_EQ(GenerateNames(Request("王", kBoy, kTwo, 5), pools, atTwo, atTwo.source.get_token()).size(), 2u);
}

TEST(Codes, StoredNumbersReadAsCodes) {
  struct Case {
    int stored;
    std::optional<SexCode> sex;
    std::optional<NameLengthCode> length;
  } cases[] = {
      {-1, std::nullopt, std::nullopt},
      {0, std::nullopt, std::nullopt},
      {1, kBoy, kOne},
      {2, kGirl, kTwo},
      {7, kGirl, kTwo},
  };
  // A stored value of 0 or below reads as no code, 1 and 2 as the matching codes, and anything
  // above 2 (here 7) as the same code as 2.
  for (const Case& c : cases) {
    EXPECT_EQ(SexCodeOf(c.stored), c.sex) << c.stored;
    EXPECT_EQ(NameLengthCodeOf(c.stored), c.length) << c.stored;
    // Only for 1 and 2 does the code's value equal the stored number; 7 maps to a code whose value
    // is 2.
    if (c.sex && c.stored <= 2) {
      EXPECT_EQ(static_cast<int>(*c.sex), c.stored);  // the stored number itself
      EXPECT_EQ(static_cast<int>(*c.length), c.stored);
    }
  }
}

TEST(ReadNameFilter, TakesOnlyTheTickedWishes) {
  NameWishes c;
  // With nothing ticked, the filter keeps its defaults, so strokeMin is 0.
  EXPECT_EQ(ReadNameFilter(c).strokeMin, 0);
  c.strokeRangeTicked = true;
  c.strokeMaxText = "abc";
  c.second = true;
  c.secondPinyin = "HaO";
  c.third = true;
  c.thirdMode = CharWishKind::Phases;
  c.thirdPhases[0] = c.thirdPhases[2] = true;
  c.fixedTicked = true;
  c.fixedPosition = GivenNamePosition::Second;
  c.fixedText = Gbk(" 梓");
  // The pinyin is lower-cased, the ticked phases 0 and 2 become the GBK text 金水, and the
  // unparseable maximum "abc" reads as 0, an open bound.
  const NameFilter f = ReadNameFilter(c);
  EXPECT_EQ(f.strokeMin, 5);
  EXPECT_EQ(f.strokeMax, 0);
  EXPECT_EQ(f.pinyin2, "hao");
  EXPECT_EQ(f.pinyin3, "");
  EXPECT_EQ(f.elements3, Gbk("金水"));
  EXPECT_EQ(f.fixed2, "");
  EXPECT_EQ(f.fixed3, Gbk(" 梓"));
}

}  // namespace
}  // namespace qorvel
