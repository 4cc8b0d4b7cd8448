/*
 * Tests the numerology tables that the name evaluation reads. They cover the luck verdict of each
 * number 1 to 81, the 81-row number table, the five phases of final digits and how two phases
 * relate, and the talent table keyed by three phases. Each table is reached through its accessor
 * with a number, a column or a GBK pattern. Out-of-range keys are checked to yield an empty text
 * or a none value.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/gbk_text.h"
#include "numerology/number_table.h"
#include "numerology/phases.h"
#include "numerology/talent_table.h"

namespace qorvel {
namespace {

TEST(LuckTable, HoldsTheVerdictsOfOneToEightyOneOnly) {
  std::map<std::string, int> counts;
  for (int n = 1; n <= 81; ++n) ++counts[Utf8(LuckTable(n))];
  // The three verdict counts, 30 + 14 + 37, add up to 81, so every number from 1 to 81 has exactly
  // one of them.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"吉", 30}, {"半吉", 14}, {"凶", 37}}));
  // Rows of the table read across their boundaries.
  const std::pair<int, const char*> samples[] = {{1, "吉"},  {2, "凶"},    {9, "凶"},    {10, "凶"},
                                                 {11, "吉"}, {17, "半吉"}, {18, "半吉"}, {25, "半吉"},
                                                 {49, "凶"}, {73, "半吉"}, {80, "凶"},   {81, "吉"}};
  for (const auto& [n, verdict] : samples) EXPECT_EQ(Utf8(LuckTable(n)), verdict) << n;
  // Numbers outside 1 to 81, including zero and negatives, give no verdict and an empty text
  // rather than wrapping around.
  for (int n : {-1, 0, 82, 1000}) {
    EXPECT_EQ(LuckOf(n), Luck::kNone);
    EXPECT_EQ(LuckTable(n), "");
  }
}

TEST(NumberTable, HasEightyOneCompleteRows) {
  const auto& table = NumberTable();
  ASSERT_EQ(table.size(), 81u);
  std::set<std::string> meanings;
  for (int n = 1; n <= 81; ++n) {
    // The table is zero-based, so number n sits at index n - 1.
    const NumberRow& row = table[n - 1];
    EXPECT_EQ(Utf8(row[kNumberName]), "第" + std::to_string(n) + "数理");
    EXPECT_EQ(row[kNumberLuck], LuckTable(n));
    // Every column from the fortune text through the meaning text must be filled.
    for (int c = kNumberFortune; c <= kNumberMeaning; ++c) EXPECT_FALSE(row[c].empty()) << n << "/" << c;
    EXPECT_TRUE(Utf8(row[kNumberFortune]).ends_with("。")) << n;
    // CharCount counts characters, not GBK bytes, so the limit is 211 characters.
    EXPECT_LE(CharCount(row[kNumberMeaning]), 211u) << n;
    meanings.insert(row[kNumberMeaning]);
  }
  // No two numbers share a meaning text.
  EXPECT_EQ(meanings.size(), 81u);
  // A number outside 1 to 81 or a column past the last one, such as 6, yields an empty cell.
  EXPECT_EQ(NumberTableCell(0, 1), "");
  EXPECT_EQ(NumberTableCell(82, 1), "");
  EXPECT_EQ(NumberTableCell(5, 6), "");
  EXPECT_EQ(Utf8(NumberTableHeading(0)), "数理序号");
  EXPECT_EQ(Utf8(NumberTableHeading(5)), "含义");
}

TEST(NumberTable, KeepsTheTellingRowsWordForWord) {
  EXPECT_EQ(Utf8(NumberTableCell(2, 0)), "第2数理");
  EXPECT_EQ(Utf8(NumberTableCell(2, 1)), "凶");
  EXPECT_EQ(Utf8(NumberTableCell(2, 2)), "劫财、破灭、灾危、破家、红艳、变迁、美貌。");
  EXPECT_EQ(Utf8(NumberTableCell(2, 3)), "亲情疏远。夫妻应相互理解，则免别离之苦。");
  EXPECT_EQ(Utf8(NumberTableCell(2, 4)), "凶变、病弱、短命也有之。易患皮肤病、外伤、夭折。");
  EXPECT_TRUE(Utf8(NumberTableCell(2, 5)).starts_with("混沌未定之象，为最大凶恶的暗示。"));
  EXPECT_EQ(Utf8(NumberTableCell(81, 0)), "第81数理");
  EXPECT_EQ(Utf8(NumberTableCell(81, 1)), "吉");
  EXPECT_EQ(Utf8(NumberTableCell(81, 2)), "天福、天官、赐禄、财库、将星、技艺、文昌。");
  EXPECT_EQ(Utf8(NumberTableCell(81, 3)), "子女俱佳，兄弟圆满，家庭和睦。");
  EXPECT_EQ(Utf8(NumberTableCell(81, 4)), "身心健康，可望长寿。“三才”不善者可能病患。");
  EXPECT_TRUE(Utf8(NumberTableCell(81, 5)).starts_with("为最极之数，还本归元，其数理与基数1相同。"));
}

// A digit maps to its phase in pairs: 1 and 2 are wood, and so on up to 9 and 10 as water.
// LastDigitPhase treats a final 0 like 10, so 10 and 0 are water and 121 ends in 1, giving wood.
TEST(Phases, DigitsAndRelations) {
  const char* digitPhases[] = {"", "木", "木", "火", "火", "土", "土", "金", "金", "水", "水"};
  for (int entry = 1; entry <= 10; ++entry)
    EXPECT_EQ(Utf8(PhaseName(DigitElement(entry))), digitPhases[entry]);
  EXPECT_EQ(DigitElement(0), Phase::kNone);
  EXPECT_EQ(LastDigitPhase(5), Phase::kEarth);
  EXPECT_EQ(LastDigitPhase(10), Phase::kWater);
  EXPECT_EQ(LastDigitPhase(0), Phase::kWater);
  EXPECT_EQ(LastDigitPhase(121), Phase::kWood);

  // Each of these characters takes three bytes in UTF-8, so substr((a - 1) * 3, 3) picks the a-th
  // one; a = 0 stands for the empty phase.
  const char* order = "金木水火土";
  std::map<std::pair<std::string, std::string>, std::string> expected = {
      {{"金", "木"}, "相克"}, {{"木", "土"}, "相克"}, {{"土", "水"}, "相克"}, {{"水", "火"}, "相克"},
      {{"火", "金"}, "相克"}, {{"金", "水"}, "相生"}, {{"水", "木"}, "相生"}, {{"木", "火"}, "相生"},
      {{"火", "土"}, "相生"}, {{"土", "金"}, "相生"}};
  // Every ordered pair of the five phases and the empty phase is checked. Pairs not in the map,
  // such as a phase with itself or any pair with the empty phase, must come out as "其他".
  for (int a = 0; a <= 5; ++a) {
    for (int b = 0; b <= 5; ++b) {
      const std::string x = a ? std::string(order).substr((a - 1) * 3, 3) : "空";
      const std::string y = b ? std::string(order).substr((b - 1) * 3, 3) : "空";
      const auto it = expected.find({x, y});
      const std::string want = it == expected.end() ? "其他" : it->second;
      EXPECT_EQ(Utf8(RelationName(PhaseRelation(PhaseFromName(Gbk(x)), PhaseFromName(Gbk(y))))), want)
          << x << "→" << y;
    }
  }
}

// Heaven and person by row, earth by column in the order 木 火 土 金 水; "—"
// marks a pattern without a row.
const char* const kVerdictGrid[][6] = {
    {"木木", "吉", "吉", "吉", "凶", "半吉"},     {"木火", "吉", "半吉", "吉", "凶", "凶"},
    {"木土", "凶", "半吉", "吉", "半吉", "凶"},   {"木金", "凶", "凶", "凶", "凶", "凶"},
    {"木水", "吉", "凶", "凶", "吉", "吉"},       {"火木", "吉", "吉", "吉", "凶", "半吉"},
    {"火火", "吉", "半吉", "吉", "凶", "—"},      {"火土", "半吉", "吉", "吉", "凶", "半吉"},
    {"火金", "凶", "凶", "半吉", "凶", "凶"},     {"火水", "凶", "凶", "凶", "凶", "凶"},
    {"土木", "半吉", "半吉", "凶", "凶", "—"},    {"土火", "吉", "吉", "吉", "半吉", "凶"},
    {"土土", "半吉", "吉", "吉", "吉", "凶"},     {"土金", "凶", "凶", "吉", "吉", "吉"},
    {"土水", "凶", "凶", "凶", "半吉", "凶"},     {"金木", "凶", "凶", "凶", "凶", "凶"},
    {"金火", "凶", "半吉", "半吉", "凶", "凶"},   {"金土", "半吉", "吉", "吉", "吉", "半吉"},
    {"金金", "凶", "—", "吉", "半吉", "半吉"},    {"金水", "吉", "凶", "—", "吉", "半吉"},
    {"水木", "吉", "吉", "吉", "凶", "吉"},       {"水火", "半吉", "凶", "凶", "凶", "凶"},
    {"水土", "凶", "半吉", "半吉", "半吉", "凶"}, {"水金", "凶", "凶", "吉", "半吉", "吉"},
    {"水水", "吉", "凶", "凶", "吉", "半吉"},
};

// The grid has 25 heaven-person rows, each with five earth phases, which makes 125 patterns. Four
// of them are marked "—", which leaves the 121 table rows.
TEST(TalentTable, VerdictsFollowTheGridAndFourPatternsHaveNoRow) {
  const auto& table = TalentTable();
  EXPECT_EQ(table.size(), 121u);
  std::set<std::string> patterns, explanations;
  for (const TalentRow& row : table) {
    EXPECT_TRUE(patterns.insert(row.pattern).second) << Utf8(row.pattern);
    EXPECT_FALSE(row.explanation.empty()) << Utf8(row.pattern);
    explanations.insert(row.explanation);
  }
  EXPECT_EQ(explanations.size(), 121u);

  const std::string earths[] = {"木", "火", "土", "金", "水"};
  int rows = 0;
  for (const auto& line : kVerdictGrid) {
    for (int e = 0; e < 5; ++e) {
      // The UTF-8 pattern becomes GBK, where each character takes two bytes. That is why the
      // phases are cut at offsets 0, 2 and 4 below.
      const std::string pattern = Gbk(std::string(line[0]) + earths[e]);
      const std::string want = line[e + 1] == std::string("—") ? "" : line[e + 1];
      EXPECT_EQ(Utf8(TalentLookup(pattern, TalentPart::kVerdict)), want) << line[0] << earths[e];
      // A pattern has an explanation exactly when it has a verdict.
      EXPECT_EQ(TalentLookup(pattern, TalentPart::kExplanation).empty(), want.empty())
          << line[0] << earths[e];
      // TalentVerdictOf must agree with the text lookup for every pattern, including giving no
      // verdict for the four patterns without a row.
      const Luck fast =
          TalentVerdictOf(PhaseFromName(pattern.substr(0, 2)), PhaseFromName(pattern.substr(2, 2)),
                          PhaseFromName(pattern.substr(4, 2)));
      EXPECT_EQ(Utf8(LuckName(fast)), want) << line[0] << earths[e];
      // This counts the patterns that have a verdict; the total must match the table size of 121.
      rows += !want.empty();
    }
  }
  EXPECT_EQ(rows, 121);
  EXPECT_EQ(TalentVerdictOf(Phase::kNone, Phase::kWood, Phase::kWood), Luck::kNone);
}

TEST(TalentTable, KeepsTheTellingRowsAndLooksUpByPart) {
  EXPECT_EQ(Utf8(TalentLookup(Gbk("木火土"), TalentPart::kExplanation)),
            "受上司的引进，得成功顺调发展，基础运又强固不动，心身均平安，能得长寿、幸福、理想的配置。");
  EXPECT_EQ(Utf8(TalentLookup(Gbk("木火土"), TalentPart::kVerdict)), "吉");
  EXPECT_EQ(Utf8(TalentLookup(Gbk("金木木"), TalentPart::kExplanation)),
            "成功运被压抑，不能有所伸张，不平不满之事多，有患神经衰弱，病弱，家庭的不幸，甚至遭半身不遂之虑的"
            "配置。");
  EXPECT_EQ(Utf8(TalentLookup(Gbk("金木木"), TalentPart::kVerdict)), "凶");
  EXPECT_EQ(TalentLookup(Gbk("土木水"), TalentPart::kExplanation), "");
  // An empty pattern finds no row.
  EXPECT_EQ(TalentLookup("", TalentPart::kVerdict), "");
}

TEST(TalentPattern, IsThePhaseOfEachLastDigit) {
  // Each number's last digit picks its phase: 5 gives earth, 15 gives earth and 21 gives wood. In
  // the last case, 0 gives water, 33 gives fire and 47 gives metal.
  EXPECT_EQ(Utf8(TalentPatternOf(5, 15, 21)), "土土木");
  EXPECT_EQ(Utf8(TalentPatternOf(8, 15, 9)), "金土水");
  EXPECT_EQ(Utf8(TalentPatternOf(10, 20, 100)), "水水水");
  EXPECT_EQ(Utf8(TalentPatternOf(0, 33, 47)), "水火金");
}

}  // namespace
}  // namespace qorvel
