/*
 * Checks how name rows are built: `DescribeName`'s facts for one name, the poem and recommendation
 * report lists with their numbering, caps and columns, the `ScoreBand` limits and
 * `SortReportList`'s order on ties, nickname selection by kind, nickname rows with strokes and
 * meaning, and fate card draws. Text is written in UTF-8, passed through `Gbk` before each call,
 * and results go back through `Utf8` before comparison. The two fate card tests draw from a boy
 * two-character pool of twenty names; the second one also passes the names the first draw showed.
 */
#include "generation/name_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <stop_token>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "numerology/char_tables.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"
#include "numerology/sound_check.h"

namespace qorvel {
namespace {

// Collects the UTF-8 forms into a set, so a comparison ignores the order of the selection and any
// repeats.
std::set<std::string> Names(const std::vector<std::string>& names) {
  std::set<std::string> out;
  for (const auto& n : names) out.insert(Utf8(n));
  return out;
}

TEST(NameRows, DescribesANameForEveryList) {
  const NameFacts f = DescribeName(Gbk("王"), Gbk("梓轩"));
  EXPECT_EQ(Utf8(f.fullName), "王梓轩");
  EXPECT_EQ(f.pinyin, "wang zi xuan");
  EXPECT_EQ(Utf8(f.elements), "土木土");
  EXPECT_EQ(f.grids, "5,15,21,25,11");  // heaven, person, earth, total, outer
  EXPECT_EQ(Utf8(f.traditional), "王梓軒");
  EXPECT_EQ(f.score, 84);

  // A surname keeps its own form; the given name takes the traditional one.
  struct Case {
    // Each field is a UTF-8 literal; only the two name parts are converted with `Gbk` at the call,
    // and the expected traditional text is compared after `Utf8`.
    const char *surname, *given, *traditional;
  } cases[] = {{"范", "晓范", "范曉範"}, {"余", "余", "余餘"}, {"欧阳", "后", "歐陽後"}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(DescribeName(Gbk(c.surname), Gbk(c.given)).traditional), c.traditional) << c.traditional;
  }

  // The second given name is a lone full-width blank and the third has ASCII blanks around it. The
  // blank one gives no row, the padded one is trimmed to 王明, and the two rows left are numbered
  // "1" and "2" in input order.
  const ReportList poems = PoemResultList(Gbk("王"), {Gbk("梓轩"), Gbk("　"), Gbk(" 明 ")});
  ASSERT_EQ(poems.rows.size(), 2u);
  EXPECT_EQ(poems.columnCount, 6);
  EXPECT_EQ(poems.rows[1][0], "2");
  EXPECT_EQ(Utf8(poems.rows[1][1]), "王明");
}

TEST(NameRows, RecommendationsAreCappedAndSortedWithBands) {
  // Seven hundred copies of one given name still give 600 rows, so repeated names are not merged
  // before the cap.
  std::vector<std::string> names(700, Gbk("梓轩"));
  // In each 12-cell row, cell 6 holds the surname, cell 7 the given name and cell 11 the last of
  // the four strings passed in.
  const ReportList capped = RecommendationList(Gbk("王"), names, {"2024", "3", "5", "14"});
  ASSERT_EQ(capped.rows.size(), 600u);
  ASSERT_EQ(capped.rows[0].size(), 12u);
  EXPECT_EQ(Utf8(capped.rows[0][6]), "王");
  EXPECT_EQ(Utf8(capped.rows[0][7]), "梓轩");
  EXPECT_EQ(capped.rows[0][11], "14");

  struct Case {
    // Traced limits: 100 gives band 0, 85 to 99 give band 1, 70 to 84 give band 2, and 69 and 62
    // give band 3.
    int score, band;
  } bands[] = {{100, 0}, {99, 1}, {85, 1}, {84, 2}, {70, 2}, {69, 3}, {62, 3}};
  for (const Case& c : bands) EXPECT_EQ(ScoreBand(c.score), c.band) << c.score;

  // Three rows score 90, 95 and 90 in cells 1 and 5. Only the first and last rows get numbers, "1"
  // and "3", so the order of the two tied rows can be seen after an integer sort on cell 5 with
  // both flags false.
  ReportList list;
  list.columnCount = 12;
  for (const char* s : {"90", "95", "90"})
    list.rows.push_back({"", s, "", "", "", s, "", "", "", "", "", ""});
  list.rows[0][0] = "1";
  list.rows[2][0] = "3";
  SortReportList(list, 5, false, false, SortKind::Integer);
  EXPECT_EQ(list.rows[0][5], "95");
  EXPECT_EQ(list.rows[1][0], "3");  // the second 90 before the first
  EXPECT_EQ(list.rows[2][0], "1");
}

TEST(Nicknames, SelectsByKind) {
  // Nine bar-separated nicknames. `Doubled` picks 宝宝 and 月月, `XiaoPrefix` picks the three that
  // start with 小, and `ErSuffix` picks the three that end in 儿. 小宝儿 falls under both of the last
  // two kinds.
  const std::string pool = Gbk("宝宝|宝贝|宝宝儿|小米|小宝贝|宝儿|小宝儿|月月|阿福");
  NullProgress progress;
  auto select = [&](NicknameKind kind) {
    std::set<std::string> out;
    // The third argument caps the count: 100 keeps all nine, and 4 keeps four.
    for (const auto& n : SelectNicknames(pool, kind, 100, 1, progress)) out.insert(Utf8(n));
    return out;
  };
  EXPECT_EQ(select(NicknameKind::Doubled), (std::set<std::string>{"宝宝", "月月"}));
  EXPECT_EQ(select(NicknameKind::XiaoPrefix), (std::set<std::string>{"小米", "小宝贝", "小宝儿"}));
  EXPECT_EQ(select(NicknameKind::ErSuffix), (std::set<std::string>{"宝宝儿", "宝儿", "小宝儿"}));
  EXPECT_EQ(select(NicknameKind::All).size(), 9u);
  EXPECT_EQ(SelectNicknames(pool, NicknameKind::All, 4, 1, progress).size(), 4u);
  EXPECT_EQ(Names(SelectNicknames(Gbk(" 宝宝 ||　"), NicknameKind::All, 5, 1, progress)),
            (std::set<std::string>{"宝宝"}));  // trimmed, blanks skipped
  // A stop requested before the call leaves the selection empty.
  std::stop_source stop;
  stop.request_stop();
  EXPECT_TRUE(SelectNicknames(pool, NicknameKind::All, 5, 1, progress, stop.get_token()).empty());
}

TEST(Nicknames, StrokesAndMeaningOfEachRow) {
  // 明 counts 8 strokes: 明明 lists 8,8 and the meaning of 16.
  ASSERT_EQ(NumerologyStrokes(Gbk("明")), 8);
  // Row numbers start at 1. Cell 2 holds the spaced pinyin, cell 3 the strokes joined by commas,
  // and cell 4 the meaning of their sum, which is 8 + 8 = 16 for 明明.
  const ReportList list = NicknameList({Gbk("明明"), Gbk("小宝贝"), Gbk("一二三四五")});
  ASSERT_EQ(list.rows.size(), 3u);
  EXPECT_EQ(list.rows[0][0], "1");
  EXPECT_EQ(list.rows[0][2], "ming ming");
  EXPECT_EQ(list.rows[0][3], "8,8");
  EXPECT_EQ(list.rows[0][4], std::string(NumberTableCell(16, kNumberMeaning)));
  EXPECT_FALSE(list.rows[0][4].empty());
  EXPECT_EQ(std::count(list.rows[1][3].begin(), list.rows[1][3].end(), ','), 2);  // three numbers
  EXPECT_EQ(list.rows[2][3], "");  // five characters: no strokes, no meaning
  EXPECT_EQ(list.rows[2][4], "");
  EXPECT_EQ(list.rows[2][0], "3");

  // Strokes run through the surname first, then the given name. One or two characters on each side
  // give a list. A one-character surname with a three-character given name gives an empty string.
  EXPECT_EQ(StrokeListText(Gbk("一"), Gbk("二三")), "1,2,3");
  EXPECT_EQ(StrokeListText(Gbk("一二"), Gbk("三")), "1,2,3");
  EXPECT_EQ(StrokeListText(Gbk("一二"), Gbk("三四")), "1,2,3,4");
  EXPECT_EQ(StrokeListText(Gbk("一"), Gbk("二三四")), "");
  // Each 。 becomes an ASCII full stop followed by `<br>`.
  EXPECT_EQ(Utf8(BalloonText(Gbk("甲。乙。丙。"))), "甲.<br>乙.<br>丙.<br>");
}

TEST(FateCards, EightCardsOfHighScores) {
  NamePools pools;
  std::vector<std::string> names;
  for (const char* n : {"子轩", "浩然", "梓涵", "宇航", "明杰", "俊熙", "思远", "博文", "嘉懿", "一鸣",
                        "天佑", "瑞霖", "晨阳", "泽宇", "皓轩", "俊杰", "鸿涛", "文博", "梓豪", "子墨"}) {
    names.push_back(Gbk(n));
  }
  // Only the boy two-character pool is filled; every other pool stays as a default `NamePools`
  // leaves it.
  pools.Get(PoolKind::BoyTwoChar) = JoinBarList(names);
  NullProgress progress;
  const auto cards = DrawFateCards(Gbk("李"), SexCode::Boy, NameLengthCode::TwoChars, pools, 5, progress);
  // The draw always returns eight cards. An empty card carries an empty label, and a filled one is
  // checked for its label prefix, a score of at least 90 and the surname at the start of its name.
  ASSERT_EQ(cards.size(), 8u);
  for (const FateCard& card : cards) {
    if (card.fullName.empty()) {
      EXPECT_EQ(card.scoreLabel, "");
      continue;
    }
    const std::string label = Utf8(card.scoreLabel);
    ASSERT_EQ(label.rfind("综合评分：", 0), 0u);
    EXPECT_GE(std::stoi(label.substr(std::string("综合评分：").size())), 90);
    // The first two bytes of the full name hold the encoded surname 李.
    EXPECT_EQ(card.fullName.substr(0, 2), Gbk("李"));
  }
  EXPECT_GE(FateLimit(), 8);
  EXPECT_GT(GenerationLimit(), 0);
  EXPECT_GT(NicknameLimit(), 0);
}

// Names the last draws showed come back only to fill cards that fresh
// names cannot: with ten names and eight of them recent, the two others
// open the draw and the recent ones fill the rest.
TEST(FateCards, RecentNamesOnlyFillWhatFreshNamesCannot) {
  NamePools pools;
  std::vector<std::string> names;
  for (const char* n : {"子轩", "浩然", "梓涵", "宇航", "明杰", "俊熙", "思远", "博文", "嘉懿", "一鸣",
                        "天佑", "瑞霖", "晨阳", "泽宇", "皓轩", "俊杰", "鸿涛", "文博", "梓豪", "子墨"}) {
    names.push_back(Gbk(n));
  }
  pools.Get(PoolKind::BoyTwoChar) = JoinBarList(names);
  NullProgress progress;
  const auto first = DrawFateCards(Gbk("李"), SexCode::Boy, NameLengthCode::TwoChars, pools, 5, progress);
  std::set<std::string> shown;
  for (const FateCard& card : first) {
    if (!card.fullName.empty()) shown.insert(card.fullName);
  }
  ASSERT_GE(shown.size(), 2u);
  // The second draw passes the names the first one showed as the recent list.
  const auto again = DrawFateCards(Gbk("李"), SexCode::Boy, NameLengthCode::TwoChars, pools, 5, progress, {},
                                   std::vector<std::string>(shown.begin(), shown.end()));
  std::size_t highNames = 0;
  // Counts the names that could fill a card: a score of at least 90 with 李 and a clean sound.
  for (const std::string& n : names) highNames += ScoreName(Gbk("李"), n) >= 90 && SoundsClean(Gbk("李"), n);
  // For example, with 12 qualifying names and 8 of them recent, 4 fresh names must open the draw,
  // followed by 4 recent ones, giving min(8, 12) = 8 filled cards.
  std::size_t freshNeeded = std::min<std::size_t>(8, highNames - shown.size());
  std::size_t k = 0;
  for (; k < freshNeeded; ++k) EXPECT_FALSE(shown.count(again[k].fullName)) << Utf8(again[k].fullName);
  // After the fresh names, every filled card must be a recent one, until the first empty card or
  // the end.
  for (; k < again.size() && !again[k].fullName.empty(); ++k) EXPECT_TRUE(shown.count(again[k].fullName));
  EXPECT_EQ(k, std::min<std::size_t>(8, highNames));
}

}  // namespace
}  // namespace qorvel
