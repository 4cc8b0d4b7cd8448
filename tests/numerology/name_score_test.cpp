#include "numerology/name_score.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

struct NameCase {
  const char* surname;
  const char* given;
  FiveGrids grids;  // heaven, person, earth, outer, total
  int luck, harmony;
  const char* pattern;
  int talent, score;
};

TEST(ScoreName, WorkedExamples) {
  const NameCase cases[] = {
      {"王", "梓轩", {5, 15, 21, 11, 25}, 24, 38, "土土木", 22, 84},
      {"李", "明", {8, 15, 9, 2, 15}, 19, 45, "金土水", 22, 86},
      {"张", "伟", {12, 22, 12, 2, 22}, 9, 50, "木木木", 25, 84},
      {"欧阳", "明", {32, 25, 9, 16, 40}, 16, 38, "木土水", 15, 69},
      // 土木水 has no talent row; the phases of 刘 and 晓 are not pinned here.
      {"刘", "晓华", {16, 31, 30, 15, 45}, 24, -1, "土木水", 18, -1},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.surname) + c.given);
    const std::string s = Gbk(c.surname), g = Gbk(c.given);
    EXPECT_EQ(FiveGridsOf(s, g), c.grids);
    EXPECT_EQ(Utf8(NameTalentPattern(s, g)), c.pattern);
    EXPECT_EQ(TalentPoints(s, g), c.talent);
    EXPECT_EQ(LuckPoints(s, g), c.luck);
    if (c.harmony < 0) continue;
    EXPECT_EQ(HarmonyPoints(s, g), c.harmony);
    EXPECT_EQ(ScoreName(s, g), c.score);
  }
}

TEST(ScoreName, CountsKangxiRadicalsAndReadsTraditionalFormsAsSimplified) {
  const std::tuple<const char*, const char*, int> cases[] = {
      {"魏", "梓轩", 84},  // 魏 18 with 鬼 as 10 strokes
      {"李", "建华", 89},  // 建 9 with 廴 as 3
      // traditional forms outside the tables score as their simplified forms
      {"杨", "梓轩", 82},
      {"楊", "梓軒", 82},
      {"欧阳", "明", 69},
      {"歐陽", "明", 69},
  };
  for (const auto& [surname, given, score] : cases) {
    EXPECT_EQ(ScoreName(Gbk(surname), Gbk(given)), score) << surname << given;
  }
  EXPECT_EQ(ScoreName(Gbk("鄭"), Gbk("曉強")), ScoreName(Gbk("郑"), Gbk("晓强")));
  EXPECT_EQ(FiveGridsOf(Gbk("萬"), Gbk("麗詩")), FiveGridsOf(Gbk("万"), Gbk("丽诗")));
}

TEST(FiveGridsOf, TwoCharacterSurnameWithTwoCharacterGivenName) {
  // 欧 15, 阳 17, 晓 16, 华 14: outer is N(S1) + N(G2) + 1.
  EXPECT_EQ(FiveGridsOf(Gbk("欧阳"), Gbk("晓华")), (FiveGrids{32, 33, 30, 30, 62}));
}

TEST(FiveGridsOf, TooLongTextsCountNothing) {
  // A three-character surname: heaven 0, and its strokes count in no grid.
  const FiveGrids g = FiveGridsOf(Gbk("欧阳明"), Gbk("晓华"));
  EXPECT_EQ(g, (FiveGrids{0, 16, 30, 15, 30}));
  EXPECT_EQ(FiveGridsOf(Gbk("王"), Gbk("一二三")).earth, 0);
  // Surname and given name taking exactly 4 bytes together: outer 2.
  EXPECT_EQ(FiveGridsOf("a", Gbk("明a")).outer, 2);
}

TEST(ElementRelation, IsDirected) {
  EXPECT_EQ(Utf8(ElementRelation(Gbk("张"), Gbk("伟"))), "相生");  // 火 → 土
  EXPECT_EQ(Utf8(ElementRelation(Gbk("梓"), Gbk("轩"))), "相克");  // 木 → 土
  EXPECT_EQ(Utf8(ElementRelation(Gbk("王"), Gbk("梓"))), "其他");  // 土 → 木
  EXPECT_EQ(Utf8(ElementRelation(Gbk("李"), Gbk("明"))), "其他");  // 火 → 水
  EXPECT_EQ(Utf8(ElementRelation(Gbk("嗜"), Gbk("明"))), "其他");  // 空
}

TEST(HarmonyPointsOf, PairRules) {
  const Phase M = Phase::kMetal, W = Phase::kWood, A = Phase::kWater, F = Phase::kFire, E = Phase::kEarth,
              N = Phase::kNone;
  struct Case {
    std::vector<Phase> phases;
    int points;
  } cases[] = {
      {{M, A}, 50},        // one pair 相生
      {{F, A}, 45},        // one pair 其他
      {{M, W}, 38},        // one pair 相克
      {{N, N}, 45},        // 空 is 其他
      {{M, A, W}, 50},     // all 相生
      {{M, A, F}, 38},     // 相生 and 相克
      {{M, A, A}, 45},     // 相生 and 其他
      {{M, M, M}, 40},     // all 其他
      {{E, M, A, W}, 50},  // three pairs, all 相生
      {{E, E, M, W}, 38},  // 其他, 相生, 相克
      {{E, E, E, M}, 45},  // 其他, 其他, 相生
      {{N, E, N, N}, 40},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HarmonyPointsOf(c.phases.data(), static_cast<int>(c.phases.size())), c.points)
        << c.phases.size() << " phases";
  }
  EXPECT_EQ(HarmonyPoints(Gbk("欧阳明"), Gbk("华")), 40);  // too long
}

TEST(ScoreName, EveryInputScoresWithinRange) {
  // Grids of 0 and far above 81, ASCII, lone lead bytes, empty texts.
  const std::string strange[] = {"",
                                 "a",
                                 "ab",
                                 "abc",
                                 "\x81",
                                 "\xFE\xFE",
                                 Gbk("鹂鹂"),
                                 Gbk("爨骉"),
                                 Gbk("欧阳明"),
                                 Gbk("一二三四五"),
                                 Gbk("明") + "a",
                                 "\xB0\xA1\xB0"};
  for (const std::string& s : strange) {
    for (const std::string& g : strange) {
      const int score = ScoreName(s, g);
      EXPECT_GE(score, kMinNameScore);
      EXPECT_LE(score, kMaxNameScore);
      EXPECT_EQ(score, LuckPoints(s, g) + HarmonyPoints(s, g) + TalentPoints(s, g));
    }
  }
  // Four characters of 30 strokes: the total of 120 has no verdict and counts as 凶.
  const FiveGrids big = FiveGridsOf(Gbk("鹂鹂"), Gbk("鹂鹂"));
  EXPECT_EQ(big, (FiveGrids{60, 60, 60, 61, 120}));
  EXPECT_EQ(LuckPoints(Gbk("鹂鹂"), Gbk("鹂鹂")), 0 + 3 + 3 + 3 + 2);  // 60 凶 three times, 61 吉
  // A too-long surname: heaven 0 counts as 凶 too.
  // heaven 0 none, person 16 吉, earth 30 半吉, total 30 半吉, outer 15 吉.
  EXPECT_EQ(LuckPoints(Gbk("欧阳明"), Gbk("晓华")), 0 + 7 + 6 + 6 + 2);
}

}  // namespace
}  // namespace qorvel
