/*
 * Checks that ExplainEmptyResult finds the one cause why a request yields no names, and words a
 * sentence for it, using small hand-made pools. The helpers build boy requests with a fixed seed
 * and limit, and pools with known boy names. The phase names come from CharElementIndex, so no
 * character's phase is written into the test. Each case also runs GenerateNames to confirm that
 * the explanation matches whether generation really comes back empty.
 */
#include "generation/empty_result.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "numerology/char_tables.h"
#include "numerology/name_score.h"
#include "numerology/phases.h"

namespace qorvel {
namespace {

// The girls' one-character pool is left empty, so a girl one-character request hits EmptyPool.
NamePools Pools(const char* boysOne, const char* boysTwo) {
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = Gbk(boysOne);
  pools.Get(PoolKind::GirlOneChar) = "";
  pools.Get(PoolKind::BoyTwoChar) = Gbk(boysTwo);
  pools.Get(PoolKind::GirlTwoChar) = Gbk("欣怡");
  return pools;
}

// A phase that `c` does not have, as its GBK name.
std::string OtherPhase(const char* c) {
  // The result is kPhaseNames index 1, or index 2 when the character's own index is 1, so it never
  // equals the character's phase.
  const int own = CharElementIndex(Gbk(c));
  return std::string(kPhaseNames[own == 1 ? 2 : 1]);
}
std::string OwnPhase(const char* c) { return std::string(kPhaseNames[CharElementIndex(Gbk(c))]); }

struct Case {
  const char* what;
  GenerationRequest request;
  EmptyCause cause;
  const char* text;  // the whole sentence (UTF-8), or nullptr to check only the cause
};

// Seed 7 and limit 50 keep each case's generation repeatable; by default the filter has no wishes.
GenerationRequest Boy(const char* surname, NameLengthCode length, NameFilter filter = {}) {
  GenerationRequest r;
  r.surname = Gbk(surname);
  r.sex = SexCode::Boy;
  r.length = length;
  r.filter = std::move(filter);
  r.limit = 50;
  r.seed = 7;
  return r;
}

TEST(ExplainEmptyResult, NamesTheWishThatCannotBeMetAndWhatToLoosen) {
  const NamePools pools = Pools("伟", "子轩|浩然|梓涵");
  // 张伟 must stay below kHighScore, or both high-score cases would find a name.
  ASSERT_LT(ScoreName(Gbk("张"), Gbk("伟")), kHighScore);
  const auto one = NameLengthCode::OneChar, two = NameLengthCode::TwoChars;

  NameFilter reversed;
  reversed.strokeMin = 15;
  reversed.strokeMax = 5;
  NameFilter tooMany;
  tooMany.strokeMin = 30;
  tooMany.strokeMax = 40;
  NameFilter fixed;
  fixed.fixed2 = Gbk("龙");
  NameFilter pinyin;
  pinyin.pinyin3 = "qiu";
  NameFilter phases;
  phases.elements2 = OtherPhase("伟");
  NameFilter together;
  together.fixed2 = Gbk("子");
  together.fixed3 = Gbk("然");
  NameFilter ownPhase;
  ownPhase.elements2 = OwnPhase("伟");
  GenerationRequest girl = Boy("张", one);
  girl.sex = SexCode::Girl;
  GenerationRequest high = Boy("张", one);
  high.highScore = true;
  GenerationRequest highPhase = Boy("张", one, ownPhase);
  highPhase.highScore = true;
  GenerationRequest level = Boy("刘", two);
  level.variedTones = true;
  NamePools levelPools = Pools("明", "明阳|文华");  // 刘明阳, 刘文华: three second tones

  // The expected sentences repeat the filter's values: the stroke bounds in the order given (15 to
  // 5), the fixed character in quotes, and, for Combination, both wishes joined.
  const Case cases[] = {
      {"a name is found", Boy("张", two), EmptyCause::None, ""},
      {"the pool is empty", girl, EmptyCause::EmptyPool, "名字库里没有这种名字，请先更新名字库"},
      {"the stroke range is reversed", Boy("张", two, reversed), EmptyCause::StrokesReversed,
       "没有同时满足笔画15到5的名字，请检查笔画范围"},
      {"no name within the strokes", Boy("张", two, tooMany), EmptyCause::Strokes,
       "没有笔画在30到40之间的名字，可以放宽笔画范围"},
      {"the fixed character is not in the pool", Boy("张", two, fixed), EmptyCause::Fixed,
       "没有第二个字是“龙”的名字，可以放宽固定字"},
      {"no such reading", Boy("张", two, pinyin), EmptyCause::Pinyin,
       "没有第三个字读qiu的名字，可以放宽拼音"},
      {"no such phase", Boy("张", one, phases), EmptyCause::Phases, nullptr},
      {"each wish alone is met", Boy("张", two, together), EmptyCause::Combination,
       "没有同时满足第二个字是“子”、第三个字是“然”的名字，可以放宽其中一项"},
      {"nothing scores 90", high, EmptyCause::HighScore,
       "90分以上的名字里没有配这个姓氏的，可以去掉高分模式"},
      {"nothing with the phase scores 90", highPhase, EmptyCause::HighScore, nullptr},
      {"only level tones left", level, EmptyCause::Tones,
       "符合条件的名字读起来声调都一样，可以取消“声调多变”"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the Tones case reads levelPools, whose names all keep 刘's tone throughout; every other
    // case uses the shared pools.
    const NamePools& p = c.cause == EmptyCause::Tones ? levelPools : pools;
    const EmptyExplanation e = ExplainEmptyResult(c.request, p);
    EXPECT_EQ(e.cause, c.cause);
    if (c.text != nullptr) {
      // A null text skips the wording check; the two phase sentences are checked after the loop,
      // with the phase name spliced in.
      EXPECT_EQ(Utf8(e.text), c.text);
    }
    // The explanation agrees with the generation itself.
    NullProgress quiet;
    EXPECT_EQ(GenerateNames(c.request, p, quiet).empty(), c.cause != EmptyCause::None);
  }
  // The sentences that name a phase say it.
  const std::string phaseText = Utf8(ExplainEmptyResult(Boy("张", one, phases), pools).text);
  EXPECT_EQ(phaseText, "没有第二个字属" + Utf8(OtherPhase("伟")) + "的名字，可以放宽五行");
  EXPECT_EQ(Utf8(ExplainEmptyResult(highPhase, pools).text),
            "90分以上的名字里没有第二个字属" + Utf8(OwnPhase("伟")) + "的，可以去掉高分模式或放宽五行");
}

TEST(ExplainEmptyResult, TooFewTickedCharactersSaysHowManyAreNeeded) {
  // The ticked count (1) appears once, and the name length (2) appears both as the length and as
  // the number needed.
  EXPECT_EQ(
      Utf8(TooFewTickedCharsText(1, 2)),
      "精准模式只用勾选的字：现在勾选了1个字，取2个字的名字至少要勾选2个，请多勾选几个字或改用普通模式");
}

}  // namespace
}  // namespace qorvel
