#include "generation/name_source.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "generation/builtin_pools.h"
#include "generation/poems.h"
#include "generation/verse_search.h"

namespace qorvel {
namespace {

// A small corpus: 甲 is first in the poet list, 乙 second, 丙 not in it.
const char* const kPoets = "甲\r\n乙\r\n丁";
const char* const kCorpus =
    "第一首|乙|思君不见远，春风入户来。\r\n"                        // 1: 思…远, by the second poet
    "第二首|丙|思远长相忆，明月照高楼。\r\n"                        // 2: 思远, by a poet outside the list
    "第三首|甲|远山思故人，明月几时有。\r\n"                        // 3: 远 before 思 only
    "第四首|甲|清思（一作「远」）入梦，远行人。\r\n"                // 4: 思 and 远 in different verses
    "第五首|甲|春眠不觉晓，相思（一作「遥」）隔远山。\r\n"          // 5: the first poet
    "第六首|甲|思远复思远，明明如月。\r\n"                          // 6: later in the corpus
    "第七首|乙|一二三四五六七八九十思一二三四五六七远，依依。\r\n"  // 7: a verse of 19
    "第八首|甲|春风□远行，柳色新。\r\n"                             // 8: a lost character
    "送友|甲|青山绿水长。\r\n"                                      // 9: an unwanted title
    "第十首|甲|美酒清歌夜，星河入梦来。\r\n"                        // 10: an unwanted word
    "第十一首|乙|商于朝雨霁，归路有秋光。\r\n"                      // 11: beats of a verse
    "第十二首|甲|坐看红树不知远，秋光。\r\n"                        // 12: a negation
    "第十三首|丁|知远山中路。\r\n"               // 13: the same word, plainly, by an unwanted poet
    "第十四首|丙|知远山中路。\r\n"               // 14: and by a poet outside the list
    "第十五首|甲|当年周瑜在，瑜光照水明。\r\n";  // 15: a character inside a listed name
const char* const kSubjects = "# subjects\ntitle 送  # parting\nverse 酒\npoet 丁\nname 周瑜\n";

struct Expect {
  const char* given;
  const char* verse;  // nullptr: no verse
  const char* title;
};

TEST(VerseSearch, AWordOfAVerseOfTheBestKnownPoem) {
  const std::string corpus = Gbk(kCorpus);
  const PoetRanks ranks(Gbk(kPoets));
  const UnwantedSubjects unwanted(kSubjects);
  const Expect cases[] = {
      // A word of the verse: the first poet's 思远, not his earlier 相思…远山
      // where the two stand apart.
      {"思远", "思远复思远", "第六首"},
      // Two characters apart in a verse give no source.
      {"思山", nullptr, nullptr},
      {"远思", nullptr, nullptr},
      {"君见", nullptr, nullptr},
      // Side by side across two beats of a verse is no word: 朝雨 in 商于朝雨霁
      // is one, 于朝 is not.
      {"朝雨", "商于朝雨霁", "第十一首"},
      {"于朝", nullptr, nullptr},
      // A word right after a negation means its opposite: 不知远 is passed
      // over for a plain 知远 by a lesser poet (丁 is an unwanted one).
      {"知远", "知远山中路", "第十四首"},
      // A note's characters are not the verse's: 遥 only stands in a note.
      {"思遥", nullptr, nullptr},
      // One character: the first poet's first verse holding it.
      {"月", "明月几时有", "第三首"},
      {"春", "春眠不觉晓", "第五首"},
      // The same character twice needs two occurrences.
      {"明明", "明明如月", "第六首"},
      {"依依", "依依", "第七首"},
      // A character inside a listed proper name is no source there; the
      // same character standing alone is; a name of it is none.
      {"瑜", "瑜光照水明", "第十五首"},
      {"周瑜", nullptr, nullptr},
      // A poet outside the list still gives a source.
      {"相忆", "思远长相忆", "第二首"},
      // A verse with a lost character, a poem with an unwanted title or word.
      {"风行", nullptr, nullptr},
      {"青山", nullptr, nullptr},
      {"星河", nullptr, nullptr},
      {"柳色", "柳色新", "第八首"},
      // Nobody has it; a verse of 19 characters is not offered.
      {"梓轩", nullptr, nullptr},
      {"十七", nullptr, nullptr},
      // Not one or two Chinese characters.
      {"a", nullptr, nullptr},
      {"思远山", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  std::vector<std::string> givens;
  for (const Expect& e : cases) givens.push_back(Gbk(e.given));
  const std::vector<VerseSpot> all = ScanVerses(corpus, ranks, unwanted, givens);
  ASSERT_EQ(all.size(), givens.size());
  for (std::size_t i = 0; i < givens.size(); ++i) {
    const Expect& e = cases[i];
    const VerseSpot one = ScanVerse(corpus, ranks, unwanted, givens[i]);
    // The one-pass scan of the build's index and the scan for one name agree.
    EXPECT_EQ(one, all[i]) << e.given;
    const VerseSource source = SourceAt(corpus, one);
    if (!e.verse) {
      EXPECT_FALSE(one) << e.given;
      continue;
    }
    EXPECT_EQ(Utf8(source.verse), e.verse) << e.given;
    EXPECT_EQ(Utf8(source.title), e.title) << e.given;
  }
  EXPECT_EQ(Utf8(SourceAt(corpus, ScanVerse(corpus, ranks, unwanted, Gbk("相忆"))).poet), "丙");
}

// The list of unwanted subjects: its lines, their errors, and the built-in
// list, whose lines are sorted by kind and keyword.
TEST(VerseSearch, UnwantedSubjectList) {
  const UnwantedSubjects list(
      "title \xE9\x80\x81\nverse\nsong \xE9\x85\x92\n# a comment\nverse \xE9\x85\x92  # drink\n");
  EXPECT_EQ(list.Errors(), 2);
  EXPECT_EQ(list.Size(), 2u);
  EXPECT_TRUE(list.Unwanted(Gbk("送友人"), Gbk("青山横北郭")));
  EXPECT_TRUE(list.Unwanted(Gbk("春日"), Gbk("对酒当歌")));
  EXPECT_FALSE(list.Unwanted(Gbk("春晓"), Gbk("春眠不觉晓")));
  // A proper name of the list: its characters are no source inside it, in
  // any place of the verse, and stand outside it.
  const UnwantedSubjects names("name 周瑜\nname 孟浩然\n");
  EXPECT_EQ(names.Errors(), 0);
  const auto codes = [](const char* verse) {
    std::vector<std::uint32_t> out;
    const std::string text = Gbk(verse);
    for (std::string_view c : SplitChars(text))
      out.push_back(static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 8 |
                    static_cast<unsigned char>(c[1]));
    return out;
  };
  EXPECT_TRUE(names.InsideName(codes("当年周瑜在"), 3, 1));
  EXPECT_TRUE(names.InsideName(codes("当年周瑜在"), 2, 1));
  EXPECT_TRUE(names.InsideName(codes("周瑜怀瑾瑜"), 0, 2));
  EXPECT_FALSE(names.InsideName(codes("周瑜怀瑾瑜"), 4, 1));  // 瑜 standing alone
  EXPECT_TRUE(names.InsideName(codes("吾爱孟浩然"), 3, 2));
  EXPECT_FALSE(names.InsideName(codes("浩然之气"), 0, 2));  // no 孟: not the poet
  EXPECT_FALSE(names.InsideName(codes("当年周"), 2, 1));
  EXPECT_TRUE(HasLostCharacter(Gbk("有□可以馨")));
  EXPECT_TRUE(HasLostCharacter(Gbk("有_可以馨")));
  EXPECT_FALSE(HasLostCharacter(Gbk("德馨")));

  const std::string_view text = EmbeddedFile("poems/unwanted_subjects.txt");
  const UnwantedSubjects builtIn(text);
  EXPECT_EQ(builtIn.Errors(), 0);
  EXPECT_GE(builtIn.Size(), 50u);
  std::vector<std::pair<std::string, std::string>> entries;
  ForEachDataLine(text, [&](std::string_view line, int) {
    line = line.substr(0, line.find('#'));
    const std::size_t blank = line.find(' ');
    entries.emplace_back(std::string(line.substr(0, blank)), std::string(TrimBlanks(line.substr(blank))));
  });
  EXPECT_TRUE(std::is_sorted(entries.begin(), entries.end()));
  EXPECT_EQ(std::adjacent_find(entries.begin(), entries.end()), entries.end());
}

// A one-character name: a verse where the character forms a listed word
// with the other character of its beat comes before one where it does not,
// even a better-known poet's.
TEST(VerseSearch, AOneCharacterNameStandingInAWordComesFirst) {
  const std::string corpus = Gbk(
      "一|甲|山高月小，水落石出。\r\n"
      "二|乙|床前明月光，疑是地上霜。\r\n");
  const PoetRanks ranks(Gbk(kPoets));
  const UnwantedSubjects unwanted;
  const VerseWords words("# words\n明月\n石出\n");
  EXPECT_EQ(words.Size(), 2u);
  const std::vector<std::string> givens = {Gbk("月"), Gbk("石"), Gbk("山")};
  const std::vector<VerseSpot> all = ScanVerses(corpus, ranks, unwanted, givens, words);
  const char* const expected[] = {"床前明月光", "水落石出", "山高月小"};
  for (std::size_t i = 0; i < givens.size(); ++i) {
    const VerseSpot one = ScanVerse(corpus, ranks, unwanted, givens[i], words);
    EXPECT_EQ(one, all[i]) << expected[i];
    EXPECT_EQ(Utf8(SourceAt(corpus, one).verse), expected[i]);
  }
  // Without the word list the best-known poet's first verse comes first.
  EXPECT_EQ(Utf8(SourceAt(corpus, ScanVerse(corpus, ranks, unwanted, Gbk("月"))).verse), "山高月小");
}

TEST(VerseSearch, SpotsOutsideAPoemTextGiveNothing) {
  const std::string corpus = Gbk(kCorpus);
  EXPECT_EQ(SourceAt(corpus, {}), VerseSource{});
  EXPECT_EQ(SourceAt(corpus, {0, 4}), VerseSource{});  // the title
  EXPECT_EQ(SourceAt(corpus, {corpus.size() - 2, 10}), VerseSource{});
}

TEST(NameSource, TheBuiltInCorpus) {
  const auto source = FindNameSource(Gbk("初霁"));
  ASSERT_TRUE(source);
  EXPECT_EQ(Utf8(SourceText(*source)), "「悠悠雨初霁」柳宗元《夏初雨后寻愚溪》");
  // A source never shows a lost character: 可馨 once came from "有□可以馨".
  const auto kexin = FindNameSource(Gbk("可馨"));
  EXPECT_TRUE(!kexin || Utf8(kexin->verse).find("□") == std::string::npos);
  // Blanks around the name are ignored; a one-character name.
  const auto ming = FindNameSource(Gbk(" 明 "));
  ASSERT_TRUE(ming);
  EXPECT_EQ(Utf8(ming->poet), "李白");
  EXPECT_NE(Utf8(ming->verse).find("明"), std::string::npos);
  EXPECT_FALSE(FindNameSource(Gbk("梓轩")));
  EXPECT_FALSE(FindNameSource("ab"));
}

// Every pool name the index holds gives what a scan of the corpus gives; a
// name outside the pools is not in the index and is found by the scan.
TEST(NameSource, IndexAgreesWithTheScan) {
  const NamePools pools = BuiltInNamePools();
  std::size_t checked = 0, found = 0;
  std::set<std::string_view> poolNames;
  for (PoolKind kind :
       {PoolKind::BoyOneChar, PoolKind::GirlOneChar, PoolKind::BoyTwoChar, PoolKind::GirlTwoChar}) {
    const std::vector<std::string_view> names = SplitBarList(pools.Get(kind));
    ASSERT_FALSE(names.empty());
    poolNames.insert(names.begin(), names.end());
    // A spread of each pool: every third one-character name, every 60th
    // two-character one.
    const std::size_t step = names.size() < 1000 ? 3 : 60;
    for (std::size_t i = 0; i < names.size(); i += step) {
      std::optional<NameSource> indexed;
      const IndexedSource answer = LookUpIndex(names[i], indexed);
      ASSERT_NE(answer, IndexedSource::NotIndexed) << Utf8(names[i]);
      EXPECT_EQ(indexed, ScanNameSource(names[i])) << Utf8(names[i]);
      ++checked;
      found += indexed ? 1 : 0;
    }
  }
  EXPECT_GT(found, checked / 5);
  EXPECT_GE(SourceIndexSize(), poolNames.size()) << "every pool name is in the index";

  std::optional<NameSource> none;
  EXPECT_EQ(LookUpIndex(Gbk("鸟道"), none), IndexedSource::NotIndexed);
  const auto scanned = FindNameSource(Gbk("鸟道"));
  ASSERT_TRUE(scanned);
  EXPECT_EQ(scanned, ScanNameSource(Gbk("鸟道")));
  EXPECT_NE(Utf8(scanned->verse).find("鸟道"), std::string::npos);
}

TEST(NameSource, ManyNamesInOrderAndAStopLeavesTheRestEmpty) {
  const std::vector<std::string> givens = {Gbk("思远"), Gbk("梓轩"), Gbk("明")};
  const auto sources = FindNameSources(givens);
  ASSERT_EQ(sources.size(), 3u);
  EXPECT_EQ(sources[0], FindNameSource(givens[0]));
  EXPECT_FALSE(sources[1]);
  EXPECT_TRUE(sources[2]);
  std::stop_source stop;
  stop.request_stop();
  const auto stopped = FindNameSources(givens, stop.get_token());
  ASSERT_EQ(stopped.size(), 3u);
  EXPECT_FALSE(stopped[0]);
}

}  // namespace
}  // namespace qorvel
