#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "base/gbk_text.h"
#include "numerology/char_tables.h"
#include "numerology/evaluation_report.h"
#include "numerology/name_pinyin.h"
#include "numerology/sound_check.h"

namespace qorvel {
namespace {

std::string G(const char* utf8) { return Gbk(utf8); }

// The data lines of a table under data/numerology, split at blanks (UTF-8).
std::vector<std::vector<std::string>> DataRows(const std::string& file) {
  std::ifstream in(std::string(QORVEL_SOURCE_DIR) + "/data/numerology/" + file);
  EXPECT_TRUE(in) << file;
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    rows.emplace_back();
    for (std::string f; fields >> f;) rows.back().push_back(f);
  }
  return rows;
}

// A toned syllable: lower-case letters and a tone digit 1 to 5.
bool IsTonedSyllable(const std::string& s) {
  return s.size() >= 2 && s.back() >= '1' && s.back() <= '5' &&
         std::all_of(s.begin(), s.end() - 1, [](char c) { return c >= 'a' && c <= 'z'; });
}

// Whether the toned syllable is a reading of the character (UTF-8); a neutral
// tone fits any tone of the same syllable.
bool IsReadingOf(const std::string& syllable, std::string_view character) {
  for (const std::string& r : TonedReadings(Gbk(character))) {
    if (r == syllable || (syllable.back() == '5' && Toneless(r) == Toneless(syllable))) return true;
  }
  return false;
}

std::vector<std::string> Chars(const std::string& utf8) {
  std::vector<std::string> out;
  const std::string gbk = Gbk(utf8);
  for (std::string_view c : SplitChars(gbk)) out.push_back(Utf8(c));
  return out;
}

TEST(SurnameReadings, TableIsSortedUniqueAndReadsEveryCharacterByOneOfItsReadings) {
  const auto rows = DataRows("surname_readings.txt");
  ASSERT_GT(rows.size(), 100u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    ASSERT_GE(row.size(), 2u);
    if (i > 0) {
      EXPECT_LT(rows[i - 1][0], row[0]) << "sorted by code point, no surname twice: " << row[0];
    }
    const auto chars = Chars(row[0]);
    ASSERT_EQ(chars.size(), row.size() - 1) << row[0];
    for (std::size_t k = 0; k < chars.size(); ++k) {
      EXPECT_TRUE(IsTonedSyllable(row[k + 1]) && IsReadingOf(row[k + 1], chars[k]))
          << row[0] << " " << row[k + 1];
    }
  }
}

TEST(UnwantedSounds, TableIsSortedUniqueAndSpellsEveryWordByItsReadings) {
  const auto rows = DataRows("unwanted_sounds.txt");
  const std::set<std::string> kinds = {"vulgar", "insult", "unlucky", "mocking", "joke", "phrase"};
  std::set<std::string> words;
  std::vector<std::string> previous;
  for (auto row : rows) {
    if (row.back() == "!") row.pop_back();
    ASSERT_GE(row.size(), 4u);
    EXPECT_TRUE(kinds.count(row.back())) << row.back();
    const std::string word = row[row.size() - 2];
    const std::vector<std::string> syllables(row.begin(), row.end() - 2);
    EXPECT_TRUE(words.insert(word).second) << "twice: " << word;
    EXPECT_LT(previous, syllables) << "sorted by syllables, no syllables twice: " << word;
    previous = syllables;
    const auto chars = Chars(word);
    ASSERT_EQ(chars.size(), syllables.size()) << word;
    for (std::size_t k = 0; k < chars.size(); ++k) {
      EXPECT_TRUE(IsTonedSyllable(syllables[k]) && IsReadingOf(syllables[k], chars[k]))
          << word << " " << syllables[k];
    }
  }
  EXPECT_EQ(UnwantedSoundCount(), rows.size()) << "every line is read";
}

TEST(NamePinyin, ReadsTheSurnameAsASurnameAndTheGivenNameByFirstReadings) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"王", "梓轩", "wang zi xuan"},
      {"曾", "子涵", "zeng zi han"},  // not ceng
      {"单", "单", "shan dan"},       // the surname reading only in the surname
      {"仇", "明", "qiu ming"},
      {"朴", "明", "piao ming"},
      {"查", "明", "zha ming"},
      {"翟", "明", "zhai ming"},
      {"区", "明", "ou ming"},
      {"解", "明", "xie ming"},
      {"盖", "明", "ge ming"},
      {"缪", "明", "miao ming"},
      {"乐", "明", "yue ming"},
      {"覃", "明", "qin ming"},
      {"尉迟", "恭", "yu chi gong"},
      {"万俟", "雪", "mo qi xue"},
      {"单于", "飞", "chan yu fei"},
      {"曾单", "明", "zeng shan ming"},  // a surname not in the table: each character as a surname
      {"李", "地", "li di"},
      {"王", "帧", "wang zhen"},
      {"王", "傀", "wang kui"},
      {"王", "a", "wang "},
      {"", "", ""},
  };
  for (const auto& [surname, given, pinyin] : cases) {
    EXPECT_EQ(NamePinyin(G(surname), G(given)), pinyin) << surname << given;
  }
  EXPECT_EQ(NameTones(G("杨"), G("伟")), (std::vector<std::string>{"yang2", "wei3"}));
  EXPECT_EQ(NameTones(G("尉迟"), G("恭")), (std::vector<std::string>{"yu4", "chi2", "gong1"}));
  EXPECT_EQ(SurnamePinyin(G("单")), "shan");
  const NameDetails grid =
      NameDetailsGrid(G("单"), G("单"));  // the details grid reads the surname row so too
  EXPECT_EQ(Utf8(grid.cells[1][2].text), "shàn");
  EXPECT_EQ(Utf8(grid.cells[2][2].text), "dān");
  EXPECT_EQ(NamePinyin(G("王"), G("梓") + "\xC0"), "wang zi");  // a lone lead byte is ignored
}

TEST(SoundCheck, RejectsNamesThatSoundLikeUnwantedWords) {
  struct Case {
    const char *surname, *given, *word;
    bool sameTones;
  };
  const Case rejected[] = {
      // classic joke names and the surname read into the word
      {"杜", "子腾", "肚子疼", true},
      {"朱", "逸群", "猪一群", true},
      {"胡", "丽晶", "狐狸精", true},
      {"杜", "琪燕", "肚脐眼", false},
      {"范", "彤", "饭桶", false},
      {"黄", "泉", "黄泉", true},
      {"史", "香", "屎香", true},
      {"杨", "伟", "阳痿", true},
      {"杨", "炜", "阳痿", true},
      {"杨", "玮明", "阳痿", true},
      {"范", "建", "犯贱", true},
      {"范", "健", "犯贱", true},
      {"黄", "崇", "蝗虫", true},
      {"吴", "德", "无德", true},
      {"贾", "仁", "假仁", true},
      {"范", "仁", "犯人", true},
      {"江", "诗", "僵尸", true},
      {"杜", "琦", "肚脐", true},
      {"胡", "莉", "狐狸", true},
      {"吴", "颜", "无颜", true},
      {"吴", "仁", "无人", true},
      // inside the given name, whatever the surname
      {"王", "毅煜", "抑郁", true},
      {"李", "逸煜", "抑郁", true},
      {"张", "浩杰", "浩劫", true},
      {"刘", "昊杰", "浩劫", true},
      {"陈", "擎仁", "情人", true},
      {"王", "怡书", "遗书", true},
      {"王", "宜书", "遗书", true},
      {"王", "怡菡", "遗憾", true},
      {"王", "可莲", "可怜", true},
      {"王", "晴馥", "情妇", true},
      {"王", "清芙", "轻浮", true},
      {"王", "泰腾", "太疼", true},
      {"王", "海涵", "海涵", true},
      // across the boundary of a compound surname; a nickname without surname
      {"欧阳", "伟", "阳痿", true},
      {"", "书书", "叔叔", true},
  };
  for (const Case& c : rejected) {
    const auto match = SoundCheck(G(c.surname), G(c.given));
    ASSERT_TRUE(match) << c.surname << c.given;
    EXPECT_EQ(Utf8(match->word), c.word) << c.surname << c.given;
    EXPECT_EQ(match->sameTones, c.sameTones) << c.surname << c.given;
    EXPECT_NE(Utf8(SoundWarning(G(c.surname), G(c.given), *match)).find(c.word), std::string::npos);
  }
  const std::pair<const char*, const char*> clean[] = {
      {"杨", "威"},  // the same syllables as 阳痿 in other tones: not one of the strongest words
      {"王", "梓轩"}, {"曾", "子涵"}, {"单", "明"}, {"尉迟", "恭"}, {"吴", "晴"},   {"张", "伟"},
      {"杜", "甫"},   {"范", "仲淹"}, {"", ""},     {"a", "b"},     {"王", "\xC0"},
  };
  for (const auto& [surname, given] : clean) {
    EXPECT_FALSE(SoundCheck(G(surname), G(given))) << surname << given;
  }
}

TEST(SoundCheck, EvaluationReportWarnsInRedFirst) {
  const auto warned = EvaluationReport(G("杜"), G("子腾"), 0, 0);
  ASSERT_FALSE(warned.empty());
  EXPECT_NE(Utf8(warned[0].text).find("肚子疼"), std::string::npos);
  EXPECT_EQ(warned[0].color, kScoreRed);
  const auto plain = EvaluationReport(G("王"), G("梓轩"), 0, 0);
  // The warning and an empty line stand before the report proper.
  ASSERT_GE(warned.size(), 3u);
  EXPECT_EQ(warned[1].text, "");
  EXPECT_EQ(Utf8(warned[2].text).rfind("五格的解析", 0), 0u);
  EXPECT_EQ(Utf8(plain[0].text).rfind("五格的解析", 0), 0u);
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

TEST(SplitSurnameTest, SplitsAtTheSavedOrACompoundSurname) {
  struct Case {
    const char* full;
    const char* saved;
    const char* surname;
    const char* given;
  };
  const Case cases[] = {
      {"欧阳明", "", "欧阳", "明"},     {"司马光", "", "司马", "光"},   {"诸葛亮", "张", "诸葛", "亮"},
      {"上官婉儿", "", "上官", "婉儿"}, {"张三", "", "张", "三"},       {"王小明", "", "王", "小明"},
      {"欧阳", "", "欧", "阳"},         {"欧阳明", "欧", "欧阳", "明"}, {"范张明", "范张", "范张", "明"},
      {"范张", "范张", "范", "张"},     {"明", "", "明", ""},           {"", "张", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SplitSurname(Gbk(c.full), Gbk(c.saved)), (SurnameSplit{Gbk(c.surname), Gbk(c.given)}))
        << c.full;
  }
}

}  // namespace
}  // namespace qorvel
