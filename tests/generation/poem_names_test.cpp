/*
 * Checks `PoemNames`, which turns a request's surname, sex, length and chosen characters into rows
 * of full names from the matching given-name pool. It keeps names holding a chosen character,
 * drops names that sound like unwanted words with the surname, and sorts by score only when the
 * request's callback returns true. It also checks `PoemVerseOf`, which picks the verse of a poem
 * holding the most chosen characters of a given name. Text is written in UTF-8 and converted with
 * `Gbk` before each call.
 */
#include "generation/poem_names.h"

#include <gtest/gtest.h>

#include <set>

#include "base/gbk_text.h"
#include "numerology/name_score.h"

namespace qorvel {
namespace {

// Splits the encoded text into one string per character, the form that `request.chosen` takes.
std::vector<std::string> Chars(const char* utf8) {
  const std::string text = Gbk(utf8);
  std::vector<std::string> out;
  for (std::string_view c : SplitChars(text)) out.emplace_back(c);
  return out;
}

// Reads cell 1, the full name, of each row.
std::set<std::string> NameSet(const ReportList& list) {
  std::set<std::string> out;
  for (const auto& row : list.rows) out.insert(Utf8(row[1]));
  return out;
}

// One name in each given-name pool, so the rows tell which pool served.
NamePools MarkedPools() {
  // The nickname pool is filled too, yet no case below expects 明明, so that pool never serves these
  // requests.
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = Gbk("明");
  pools.Get(PoolKind::GirlOneChar) = Gbk("月");
  pools.Get(PoolKind::BoyTwoChar) = Gbk("明远");
  pools.Get(PoolKind::GirlTwoChar) = Gbk("月华");
  pools.Get(PoolKind::Nickname) = Gbk("明明");
  return pools;
}

TEST(PoemNames, PoolBySavedSexAndLengthAndNothingWithoutThem) {
  struct Case {
    std::optional<SexCode> sex;
    std::optional<NameLengthCode> length;
    std::set<std::string> names;
  };
  // The codes built from 0 and -1 give no rows, whichever the other code is.
  const Case cases[] = {
      {SexCode::Boy, NameLengthCode::OneChar, {"王明"}},
      {SexCode::Girl, NameLengthCode::OneChar, {"王月"}},
      {SexCode::Boy, NameLengthCode::TwoChars, {"王明远"}},
      {SexCode::Girl, NameLengthCode::TwoChars, {"王月华"}},
      {SexCodeOf(0), NameLengthCode::TwoChars, {}},
      {SexCode::Boy, NameLengthCodeOf(0), {}},
      {SexCodeOf(-1), NameLengthCodeOf(0), {}},
  };
  for (const Case& c : cases) {
    PoemNamesRequest request;
    request.surname = Gbk("王");
    request.sex = c.sex;
    request.length = c.length;
    // The chosen characters cover every pool name, so only the pool decides which name appears.
    request.chosen = Chars("明月远华");
    NullProgress progress;
    const ReportList list = PoemNames(request, MarkedPools(), progress);
    // The column count is set even when the list has no rows.
    EXPECT_EQ(list.columnCount, kPoemResultColumnCount);
    EXPECT_EQ(NameSet(list), c.names)
        << (c.sex ? static_cast<int>(*c.sex) : 0) << " " << (c.length ? static_cast<int>(*c.length) : 0);
  }
}

TEST(PoemNames, VerseHoldsTheMostChosenCharactersOfTheName) {
  const std::string poem = Gbk("明月几时有？把酒问青天。不知天上宫阙，　今夕是何年！");
  struct Case {
    const char* given;
    const char* chosen;
    const char* verse;
  };
  const Case cases[] = {
      {"明月", "明月", "明月几时有"},
      {"青天", "青天", "把酒问青天"},    // both characters beat 天 alone
      {"天华", "天华", "把酒问青天"},    // the first verse on a tie
      {"宫年", "宫年", "不知天上宫阙"},  // the first verse on a tie
      {"夕", "夕", "今夕是何年"},        // the full-width blank trimmed
      {"青天", "天", "把酒问青天"},      // only chosen characters count
      {"年华", "明", ""},                // no chosen character in the name
      {"思远", "思远", ""},              // characters the poem does not hold
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(PoemVerseOf(poem, Gbk(c.given), Chars(c.chosen))), c.verse) << c.given;
  }
  // An empty poem gives an empty verse.
  EXPECT_EQ(PoemVerseOf("", Gbk("明"), Chars("明")), "");
}

TEST(PoemNames, RowsCarryTheVerseAndSortByScoreHighestFirst) {
  NamePools pools;
  pools.Get(PoolKind::GirlTwoChar) = Gbk("明月|月华|青天|天明|明远|清风|月明|天青|华年|明华|月青");
  PoemNamesRequest request;
  request.surname = Gbk("李");
  request.sex = SexCode::Girl;
  request.length = NameLengthCode::TwoChars;
  request.chosen = Chars("明月几时有把酒问青天");
  request.poem = Gbk("明月几时有，把酒问青天。");
  request.seed = 5;
  NullProgress progress;
  const ReportList unsorted = PoemNames(request, pools, progress);
  // Eleven pool names give nine rows, because two of the names hold no chosen character.
  ASSERT_EQ(unsorted.rows.size(), 9u);  // 清风 and 华年 hold no chosen character
  for (std::size_t i = 0; i < unsorted.rows.size(); ++i) {
    const auto& row = unsorted.rows[i];
    ASSERT_EQ(row.size(), 7u);
    // Rows are numbered from 1 in generation order. `substr(2)` strips the two-byte surname, so
    // cell 5 is the given name's score and cell 6 its verse.
    EXPECT_EQ(row[0], std::to_string(i + 1));
    EXPECT_EQ(row[5], std::to_string(ScoreName(Gbk("李"), row[1].substr(2))));
    EXPECT_EQ(row[6], PoemVerseOf(request.poem, row[1].substr(2), request.chosen));
    EXPECT_FALSE(row[6].empty());
  }

  int asked = 0;
  // The callback counts how often it is called; one `PoemNames` call calls it exactly once.
  request.sortByScore = [&asked] {
    ++asked;
    return true;
  };
  const ReportList sorted = PoemNames(request, pools, progress);
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(sorted.rows.size(), unsorted.rows.size());
  // Highest first; equal scores in the reverse of their generation order
  // (the numbers move with their rows).
  for (std::size_t i = 1; i < sorted.rows.size(); ++i) {
    const int before = std::stoi(sorted.rows[i - 1][5]), after = std::stoi(sorted.rows[i][5]);
    EXPECT_GE(before, after);
    if (before == after) {
      EXPECT_GT(std::stoi(sorted.rows[i - 1][0]), std::stoi(sorted.rows[i][0]));
    }
  }
  // As sets the two lists are equal, so sorting only reorders whole rows and changes no row.
  std::set<std::vector<std::string>> a(unsorted.rows.begin(), unsorted.rows.end()),
      b(sorted.rows.begin(), sorted.rows.end());
  EXPECT_EQ(a, b);

  request.sortByScore = [] { return false; };
  // A callback that returns false leaves the rows exactly as they are with no callback.
  EXPECT_EQ(PoemNames(request, pools, progress).rows, unsorted.rows);
}

TEST(PoemNames, LeavesOutNamesThatSoundLikeUnwantedWords) {
  // With 范: 仁 (犯人), 彤 (饭桶) and 建 (犯贱) fail with the surname, 怡书 (遗书)
  // alone.
  NamePools pools;
  // 明, 思远 and 嘉懿 are the only names expected to pass.
  pools.Get(PoolKind::BoyTwoChar) = Gbk("仁|彤|怡书|明|思远|建|嘉懿");
  PoemNamesRequest request;
  request.surname = Gbk("范");
  request.sex = SexCode::Boy;
  request.length = NameLengthCode::TwoChars;
  // Every pool name holds a chosen character, so only the sound check removes the others.
  request.chosen = Chars("仁彤书明远建懿");
  NullProgress progress;
  EXPECT_EQ(NameSet(PoemNames(request, pools, progress)),
            (std::set<std::string>{"范明", "范思远", "范嘉懿"}));
}

}  // namespace
}  // namespace qorvel
