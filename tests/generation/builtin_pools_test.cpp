// The built-in name pools: the data a parent sees. These tests read the
// committed pools as the program holds them and check the rules of the tool
// that builds them (tools/pools), so a hand edit or a bad rebuild shows here.
#include "generation/builtin_pools.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "numerology/char_tables.h"

namespace qorvel {
namespace {

std::vector<std::string> Names(PoolKind kind) {
  static const NamePools pools = BuiltInNamePools();
  std::vector<std::string> names;
  for (auto item : SplitBarList(pools.Get(kind))) names.emplace_back(item);
  return names;
}

// The data lines of a source file, split at blanks, comments removed.
std::vector<std::vector<std::string>> SourceRows(std::string_view file) {
  std::vector<std::vector<std::string>> rows;
  const std::string_view text = EmbeddedFile(std::string("pools/sources/") + std::string(file));
  ForEachLine(text, [&rows](std::string_view line, int) {
    line = line.substr(0, line.find('#'));
    std::vector<std::string> fields;
    for (std::size_t p = 0; p < line.size();) {
      const std::size_t q = std::min(line.find(' ', p), line.size());
      if (q > p) fields.emplace_back(line.substr(p, q - p));
      p = q + 1;
    }
    if (!fields.empty()) rows.push_back(std::move(fields));
  });
  return rows;
}

// Character (GBK) -> "boy", "girl" or "neutral", from the character lists.
const std::map<std::string, std::string>& Genders() {
  static const std::map<std::string, std::string> genders = [] {
    std::map<std::string, std::string> g;
    for (const char* file : {"boy_chars.txt", "girl_chars.txt", "neutral_chars.txt"}) {
      for (const auto& row : SourceRows(file)) g[Gbk(row[0])] = row[1];
    }
    return g;
  }();
  return genders;
}

bool IsGb2312Hanzi(std::string_view c) {
  if (c.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(c[0]), trail = static_cast<unsigned char>(c[1]);
  return lead >= 0xB0 && lead <= 0xF7 && trail >= 0xA1 && trail <= 0xFE;
}

TEST(BuiltInPools, HoldTheWantedNumbersOfNamesAndAVersion) {
  EXPECT_GE(Names(PoolKind::BoyOneChar).size(), 90u);
  EXPECT_GE(Names(PoolKind::GirlOneChar).size(), 90u);
  EXPECT_GE(Names(PoolKind::BoyTwoChar).size(), 2800u);
  EXPECT_GE(Names(PoolKind::GirlTwoChar).size(), 2800u);
  EXPECT_GE(Names(PoolKind::Nickname).size(), 200u);  // small enough to be read name by name
  EXPECT_FALSE(BuiltInPoolVersion().empty());
  EXPECT_EQ(BuiltInPoolVersion().find_first_of("[]|"), std::string::npos);
}

// Every character is a GB2312 character that the generator's filters and
// the score can judge: a numerology stroke count, a phase other than 空 and a
// pinyin reading. Given names have the length of their pool; no pool holds a
// name twice.
TEST(BuiltInPools, EveryCharacterIsCommonAndKnownToTheTables) {
  const std::pair<PoolKind, std::size_t> pools[] = {{PoolKind::BoyOneChar, 2},
                                                    {PoolKind::GirlOneChar, 2},
                                                    {PoolKind::BoyTwoChar, 4},
                                                    {PoolKind::GirlTwoChar, 4},
                                                    {PoolKind::Nickname, 0}};
  for (const auto& [kind, length] : pools) {
    std::set<std::string> seen;
    for (const std::string& name : Names(kind)) {
      SCOPED_TRACE(Utf8(name));
      if (length != 0) {
        ASSERT_EQ(name.size(), length);
      } else {
        ASSERT_GE(name.size(), 4u);
        ASSERT_LE(name.size(), 6u);
      }
      EXPECT_TRUE(seen.insert(name).second) << "twice in pool " << static_cast<int>(kind);
      for (std::string_view c : SplitChars(name)) {
        ASSERT_TRUE(IsGb2312Hanzi(c));
        EXPECT_GT(NumerologyStrokes(c), 0);
        EXPECT_NE(CharElementIndex(c), 0);
        EXPECT_FALSE(PinyinOfText(c).empty());
      }
    }
  }
}

// A two-character given name repeats neither a character (婷婷 is a
// nickname, not a formal name) nor a syllable (静菁), and no character
// crowds the pool: none stands in more than 5% of its names.
TEST(BuiltInPools, TwoCharacterNamesRepeatNothingAndNoCharacterCrowds) {
  for (PoolKind kind : {PoolKind::BoyTwoChar, PoolKind::GirlTwoChar}) {
    std::map<std::string, std::size_t> uses;
    const auto names = Names(kind);
    for (const std::string& name : names) {
      const std::string first = name.substr(0, 2), second = name.substr(2);
      EXPECT_NE(first, second) << Utf8(name);
      EXPECT_NE(PinyinOfText(first), PinyinOfText(second)) << Utf8(name);
      ++uses[first];
      if (second != first) ++uses[second];
    }
    for (const auto& [c, n] : uses) EXPECT_LE(n * 20, names.size()) << Utf8(c);
  }
}

// Names a child would be teased with, and characters of sorrow in a name.
TEST(BuiltInPools, NoTeasingNamesOrSadCharacters) {
  const char* const unwanted[] = {"毅煜", "逸煜", "奕煜", "浩杰", "皓杰", "昊杰", "擎仁",
                                  "怡书", "宜书", "怡姝", "怡菡", "宜菡", "可莲", "晴馥",
                                  "清芙", "泰腾", "海涵", "翰林", "舒舒", "淑淑", "书书"};
  const std::string sad[] = {Gbk("菊"), Gbk("鹃"), Gbk("尘")};
  for (int k = 0; k < 5; ++k) {
    const auto names = Names(static_cast<PoolKind>(k));
    const std::set<std::string> pool(names.begin(), names.end());
    for (const char* name : unwanted) EXPECT_FALSE(pool.count(Gbk(name))) << name;
    for (const std::string& name : names) {
      for (std::string_view c : SplitChars(name)) {
        for (const std::string& s : sad) EXPECT_NE(c, s) << Utf8(name);
      }
    }
  }
}

// Boys' names take boys' and neutral characters, girls' names girls' and
// neutral ones; so the names with a boy-only character and those with a
// girl-only character never meet, and a name that stands in both pools is
// made of neutral characters only.
TEST(BuiltInPools, NamesSuitTheSexOfTheirPool) {
  const auto& genders = Genders();
  ASSERT_GT(genders.size(), 600u);
  auto check = [&](PoolKind kind, const std::string& other) {
    for (const std::string& name : Names(kind)) {
      for (std::string_view c : SplitChars(name)) {
        const auto it = genders.find(std::string(c));
        ASSERT_NE(it, genders.end()) << Utf8(name) << " has a character of no list";
        EXPECT_NE(it->second, other) << Utf8(name);
      }
    }
  };
  check(PoolKind::BoyOneChar, "girl");
  check(PoolKind::BoyTwoChar, "girl");
  check(PoolKind::GirlOneChar, "boy");
  check(PoolKind::GirlTwoChar, "boy");
  const auto boys = Names(PoolKind::BoyTwoChar);
  const auto girlNames = Names(PoolKind::GirlTwoChar);
  const std::set<std::string> girls(girlNames.begin(), girlNames.end());
  std::size_t shared = 0;
  for (const std::string& name : boys) {
    if (!girls.count(name)) continue;
    ++shared;
    for (std::string_view c : SplitChars(name))
      EXPECT_EQ(genders.at(std::string(c)), "neutral") << Utf8(name);
  }
  EXPECT_LT(shared, boys.size() / 10);  // the pools are mostly apart
}

// The nickname kinds of the nickname page all find enough candidates for a
// page (the pool is small: every nickname was read).
TEST(BuiltInPools, NicknamesOfEveryKind) {
  const std::string xiao = Gbk("小"), er = Gbk("儿");
  int doubledKind = 0, xiaoKind = 0, erKind = 0;
  for (const std::string& n : Names(PoolKind::Nickname)) {
    if (n.size() == 4 && n.compare(0, 2, n, 2, 2) == 0) ++doubledKind;
    if (n.compare(0, 2, xiao) == 0) ++xiaoKind;
    if (n.compare(n.size() - 2, 2, er) == 0) ++erKind;
  }
  EXPECT_GE(doubledKind, 60);
  EXPECT_GE(xiaoKind, 60);
  EXPECT_GE(erKind, 30);
}

// No name reads like a word of the sound blacklist. The program's pinyin is
// toneless, so this checks the entries without a tone digit (the tool also
// checks the toned ones against Unihan's tones), and the listed names.
TEST(BuiltInPools, NoNameSoundsLikeABlacklistedWord) {
  std::set<std::string> sounds;
  std::set<std::pair<std::string, std::string>> pairs;
  std::set<std::string> names;
  auto toneless = [](const std::string& s) {
    return !s.empty() && !std::isdigit(static_cast<unsigned char>(s.back()));
  };
  for (const auto& row : SourceRows("blacklist.txt")) {
    if (row[0] == "sound" && toneless(row[1])) sounds.insert(row[1]);
    if (row[0] == "pair" && toneless(row[1]) && toneless(row[2])) pairs.insert({row[1], row[2]});
    if (row[0] == "name") names.insert(Gbk(row[1]));
  }
  ASSERT_GT(pairs.size(), 50u);
  ASSERT_TRUE(pairs.count({"wu", "yong"}));
  for (int k = 0; k < 5; ++k) {
    for (const std::string& name : Names(static_cast<PoolKind>(k))) {
      EXPECT_FALSE(names.count(name)) << Utf8(name);
      std::vector<std::string> syllables;
      for (std::string_view c : SplitChars(name)) syllables.push_back(PinyinOfText(c));
      for (std::size_t i = 0; i < syllables.size(); ++i) {
        EXPECT_FALSE(sounds.count(syllables[i])) << Utf8(name);
        if (i + 1 < syllables.size()) {
          EXPECT_FALSE(pairs.count({syllables[i], syllables[i + 1]})) << Utf8(name);
        }
      }
    }
  }
}

TEST(BuiltInPools, ParsesPoolLines) {
  int bad = -1;
  auto names = ParsePoolLines("# header\r\n子轩\r\n\r\n 浩然 \n# note\n梓涵", bad);
  ASSERT_TRUE(names);
  EXPECT_EQ(*names, (std::vector<std::string>{Gbk("子轩"), Gbk("浩然"), Gbk("梓涵")}));
  EXPECT_EQ(bad, 0);
  EXPECT_FALSE(ParsePoolLines("子轩\n浩|然\n", bad));
  EXPECT_EQ(bad, 2);
  EXPECT_FALSE(ParsePoolLines("子轩\n\xE7\x8E\n", bad));  // cut UTF-8
  EXPECT_EQ(bad, 2);
  EXPECT_TRUE(ParsePoolLines("", bad)->empty());
}

}  // namespace
}  // namespace qorvel
