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

TEST(UnwantedSounds, TablesAreSortedUniqueAndSpellEveryWordByItsReadings) {
  const std::set<std::string> kinds = {"vulgar", "insult", "unlucky", "mocking", "joke", "phrase", "place"};
  std::set<std::string> words;  // no word in both files either
  std::size_t lines = 0;
  for (const char* file : {"unwanted_sounds.txt", "unwanted_nouns.txt"}) {
    const auto rows = DataRows(file);
    lines += rows.size();
    std::vector<std::string> previous;
    for (auto row : rows) {
      if (row.back() == "!" || row.back() == "~") row.pop_back();
      ASSERT_GE(row.size(), 4u);
      EXPECT_TRUE(kinds.count(row.back())) << row.back();
      const std::string word = row[row.size() - 2];
      const std::vector<std::string> syllables(row.begin(), row.end() - 2);
      EXPECT_TRUE(words.insert(word).second) << "twice: " << word;
      EXPECT_LT(previous, syllables) << file << " sorted by syllables, no syllables twice: " << word;
      previous = syllables;
      const auto chars = Chars(word);
      ASSERT_EQ(chars.size(), syllables.size()) << word;
      for (std::size_t k = 0; k < chars.size(); ++k) {
        EXPECT_TRUE(IsTonedSyllable(syllables[k]) && IsReadingOf(syllables[k], chars[k]))
            << word << " " << syllables[k];
      }
    }
  }
  EXPECT_EQ(UnwantedSoundCount(), lines) << "every line is read";
}

// Every row of a generated or hand-written word table: the syllables read the
// word's characters as listed (a neutral tone fits any tone).
void ExpectReadsAsListed(const std::string& word, const std::vector<std::string>& syllables) {
  const auto chars = Chars(word);
  ASSERT_EQ(chars.size(), syllables.size()) << word;
  for (std::size_t k = 0; k < chars.size(); ++k) {
    EXPECT_TRUE(IsTonedSyllable(syllables[k]) && IsReadingOf(syllables[k], chars[k]))
        << word << " " << syllables[k];
  }
}

TEST(HeardWords, TableIsSortedAndReadsEveryWordAsListed) {
  const auto rows = DataRows("heard_words.txt");
  ASSERT_GT(rows.size(), 1000u);
  std::pair<std::vector<std::string>, std::string> previous;
  std::set<std::string> words;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 4u);
    const std::vector<std::string> syllables(row.begin(), row.begin() + 2);
    const std::pair<std::vector<std::string>, std::string> key{syllables, row[2]};
    EXPECT_LT(previous, key) << "sorted by reading, then word: " << row[2];
    previous = key;
    EXPECT_TRUE(words.insert(row[2]).second) << "twice: " << row[2];
    ExpectReadsAsListed(row[2], syllables);
  }
  EXPECT_EQ(HeardWordCount(), rows.size()) << "every line is read";
}

TEST(SharedNames, TableIsSortedAndReadsEveryNameAsListed) {
  const auto rows = DataRows("shared_names.txt");
  const std::set<std::string> kinds = {"leader", "traitor", "fallen", "criminal", "banned"};
  std::vector<std::string> previous;
  std::set<std::string> names;
  for (const auto& row : rows) {
    ASSERT_GE(row.size(), 4u);
    EXPECT_TRUE(kinds.count(row.back())) << row.back();
    const std::string name = row[row.size() - 2];
    const std::vector<std::string> syllables(row.begin(), row.end() - 2);
    EXPECT_LT(previous, syllables) << "sorted by syllables: " << name;
    previous = syllables;
    EXPECT_TRUE(names.insert(name).second) << "twice: " << name;
    ExpectReadsAsListed(name, syllables);
    // The first syllable is the surname's reading as a surname.
    const auto chars = Chars(name);
    EXPECT_EQ(SurnameTones(G(chars[0].c_str())).front(), syllables.front()) << name;
  }
  EXPECT_EQ(SharedNameCount(), rows.size()) << "every line is read";
}

TEST(WordReadings, TableIsSortedAndReadsPolyphonicCharactersByTheWord) {
  const auto rows = DataRows("word_readings.txt");
  ASSERT_GT(rows.size(), 500u);
  std::pair<std::vector<std::string>, std::string> previous;
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    const std::vector<std::string> syllables(row.begin() + 1, row.end());
    const std::pair<std::vector<std::string>, std::string> key{syllables, row[0]};
    EXPECT_LT(previous, key) << "sorted by reading, then word: " << row[0];
    previous = key;
    ExpectReadsAsListed(row[0], syllables);
    // Each row differs from the first readings somewhere, or it would be idle.
    const auto chars = Chars(row[0]);
    EXPECT_TRUE(TonedReadings(G(chars[0].c_str())).front() != syllables[0] ||
                TonedReadings(G(chars[1].c_str())).front() != syllables[1])
        << row[0];
  }
}

TEST(NamePinyin, ReadsAGivenNameByTheWordItForms) {
  // The polyphonic words parents give as names most often.
  const std::pair<const char*, const char*> cases[] = {
      {"长青", "chang2 qing1"},
      {"长安", "chang2 an1"},
      {"长乐", "chang2 le4"},
      {"朝阳", "zhao1 yang2"},
      {"朝晖", "zhao1 hui1"},
      {"重阳", "chong2 yang2"},
      {"乐天", "le4 tian1"},
      {"长空", "chang2 kong1"},
      {"长江", "chang2 jiang1"},
      {"长缨", "chang2 ying1"},
      {"行健", "xing2 jian4"},
      {"长虹", "chang2 hong2"},
      {"朝霞", "zhao1 xia2"},
      // not words: each character by its first reading
      {"长明", "zhang3 ming2"},
      {"重文", "zhong4 wen2"},
  };
  for (const auto& [given, tones] : cases) {
    std::string joined;
    for (const std::string& s : GivenNameTones(G(given))) joined += (joined.empty() ? "" : " ") + s;
    EXPECT_EQ(joined, tones) << given;
  }
  EXPECT_EQ(NamePinyin(G("李"), G("长安")), "li chang an");
  EXPECT_EQ(NameTones(G("王"), G("朝阳")), (std::vector<std::string>{"wang2", "zhao1", "yang2"}));
  const NameDetails grid = NameDetailsGrid(G("李"), G("长青"));
  EXPECT_EQ(Utf8(grid.cells[2][2].text), "cháng");
  EXPECT_EQ(Utf8(grid.cells[3][2].text), "qīng");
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
      // a noun ending in a neutral tone, heard in any tone of the surname
      {"孙", "梓悠", "孙子", true},
      {"孙", "梓", "孙子", true},
      {"孙", "紫", "孙子", true},
      {"胡", "子俊", "胡子", true},
      {"杜", "子程", "肚子", true},
      {"冯", "子娅", "疯子", false},
      {"罗", "梓萱", "骡子", true},
      {"侯", "子墨", "猴子", true},
      {"刘", "子轩", "瘤子", true},
      {"龙", "梓豪", "聋子", true},
      {"姚", "子涵", "腰子", false},
      {"夏", "紫怡", "瞎子", false},
      // 无 words
      {"吴", "擎", "无情", true},
      {"吴", "晴", "无情", true},
      {"吴", "能", "无能", true},
      // a place everyone knows, in other tones too
      {"王", "崇清", "重庆", false},
      // a surname and a one-character name heard as one word, one tone away
      // too
      {"向", "祺", "象棋", true},
      {"高", "薇", "高危", true},
      {"姚", "言", "谣言", true},
      {"谭", "曦", "叹息", false},
      {"范", "莎", "犯傻", false},
      {"毛", "娴", "毛线", false},
  };
  for (const Case& c : rejected) {
    const auto match = SoundCheck(G(c.surname), G(c.given));
    ASSERT_TRUE(match) << c.surname << c.given;
    EXPECT_EQ(Utf8(match->word), c.word) << c.surname << c.given;
    EXPECT_EQ(match->sameTones, c.sameTones) << c.surname << c.given;
    EXPECT_NE(Utf8(SoundWarning(G(c.surname), G(c.given), *match)).find(c.word), std::string::npos);
  }
  const std::pair<const char*, const char*> clean[] = {
      {"杨", "威"},    // 阳痿 in other tones: not one of the strongest words
      {"刘", "蕾蕾"},  // 流泪 one tone away, inside a longer name
      {"谭", "曦月"},  // 叹息 one tone away, inside a longer name
      {"樊", "莎"},    // 犯傻 two tones away
      {"王", "明"},    // 亡命 one tone away: a word not marked so
      {"王", "梓轩"},
      {"曾", "子涵"},
      {"单", "明"},
      {"尉迟", "恭"},
      {"吴", "婷"},
      {"张", "伟"},
      {"杜", "甫"},
      {"范", "仲淹"},
      {"", ""},
      {"a", "b"},
      {"王", "\xC0"},
      {"李", "明"},
      {"林", "思远"},
      {"王", "子轩"},
      {"张", "哲"},
      {"周", "永"},
      {"李", "朝阳"},  // a word parents give as
                       // a name
      {"李", "梓涵"},  // 李子 (a plum) is no word to avoid
  };
  for (const auto& [surname, given] : clean) {
    EXPECT_FALSE(SoundCheck(G(surname), G(given))) << surname << given;
  }
}

TEST(SoundCheck, HearsWordsRepeatsAndListedPeople) {
  struct Case {
    const char *surname, *given, *heard;
    SoundKind kind;
    bool sameTones;
    const char* warning;  // a part of the report's warning
  };
  const Case cases[] = {
      // the given name alone sounds like a common word
      {"李", "雪嘉", "雪茄", SoundKind::Phrase, true, "「李雪嘉」读来与“雪茄”同音（现成的词语）"},
      {"王", "可然", "可燃", SoundKind::Phrase, true, "“可燃”同音"},
      {"张", "海航", "海航", SoundKind::Word, true, "「张海航」的名字“海航”正是常用词“海航”，听来不像人名"},
      {"李", "佳婷", "家庭", SoundKind::Word, true, "名字“佳婷”读来与“家庭”同音"},
      // a syllable of the given name repeats the surname's
      {"林", "思霖", "霖", SoundKind::Repeat, true, "名中的“霖”与姓“林”同音（lin）"},
      {"林", "诗霖", "霖", SoundKind::Repeat, true, "名中的“霖”"},
      {"林", "霖", "霖", SoundKind::Repeat, true, "与姓“林”同音"},
      {"王", "旺", "旺", SoundKind::Repeat, false, "与姓“王”音近（wang）"},
      // a listed person: by the characters or by the same sound
      {"张", "哲瀚", "张哲瀚", SoundKind::Banned, true, "与被封杀的劣迹艺人“张哲瀚”同名"},
      {"张", "哲翰", "张哲瀚", SoundKind::Banned, true, "读来与被封杀的劣迹艺人“张哲瀚”同名同音"},
      {"袁", "世凯", "袁世凯", SoundKind::Traitor, true, "“袁世凯”同名"},
      {"周", "永康", "周永康", SoundKind::Fallen, true, "落马官员“周永康”"},
  };
  for (const Case& c : cases) {
    const auto match = SoundCheck(G(c.surname), G(c.given));
    ASSERT_TRUE(match) << c.surname << c.given;
    EXPECT_EQ(Utf8(match->word), c.heard) << c.surname << c.given;
    EXPECT_EQ(match->kind, c.kind) << c.surname << c.given;
    EXPECT_EQ(match->sameTones, c.sameTones) << c.surname << c.given;
    const std::string warning = Utf8(SoundWarning(G(c.surname), G(c.given), *match));
    EXPECT_NE(warning.find(c.warning), std::string::npos) << warning;
  }
}

TEST(SoundCheck, TheNarrowCheckReadsTheUnwantedSoundTableAlone) {
  // What the measurement compares with: first readings, no added lists.
  EXPECT_TRUE(SoundCheck(G("杜"), G("子腾"), SoundLists::Narrow));
  EXPECT_TRUE(SoundCheck(G("杨"), G("伟"), SoundLists::Narrow));
  for (const auto& [surname, given] : std::vector<std::pair<const char*, const char*>>{
           {"孙", "梓悠"}, {"冯", "子娅"}, {"吴", "擎"}, {"林", "思霖"}, {"张", "哲瀚"}, {"张", "海航"}}) {
    EXPECT_FALSE(SoundCheck(G(surname), G(given), SoundLists::Narrow)) << surname << given;
    EXPECT_TRUE(SoundCheck(G(surname), G(given))) << surname << given;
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

TEST(EvaluationReportTest, AnOuterGridFixedByTheFormulaGetsNoVerdict) {
  auto lines = [](const char* surname, const char* given) {
    std::vector<std::string> out;
    for (const ReportLine& line : EvaluationReport(Gbk(surname), Gbk(given), 0, 0))
      out.push_back(Utf8(line.text));
    return out;
  };
  auto after = [](const std::vector<std::string>& report, const std::string& prefix) {
    for (std::size_t i = 0; i < report.size(); ++i) {
      if (report[i].rfind(prefix, 0) == 0) return i + 1 < report.size() ? report[i + 1] : std::string();
    }
    return std::string("(none)");
  };
  // 李明: one surname character and one given character, the outer grid is 2.
  const auto fixed = lines("李", "明");
  EXPECT_EQ(after(fixed, "「李明」姓名外格"),
            "说明：单姓单名的外格按公式恒为2，凡单姓单名者都一样，与所取的字无关，"
            "因此这里不作凶吉、健康等论断。");
  for (const std::string& line : fixed) EXPECT_EQ(line.find("夭折"), std::string::npos) << line;
  // The other grids keep their rows; longer names read the outer grid.
  EXPECT_EQ(after(fixed, "「李明」姓名地格").rfind("凶吉：", 0), 0u);
  EXPECT_EQ(after(lines("李", "明远"), "「李明远」姓名外格").rfind("凶吉：", 0), 0u);
  EXPECT_EQ(after(lines("欧阳", "明"), "「欧阳明」姓名外格").rfind("凶吉：", 0), 0u);
  EXPECT_TRUE(OuterGridFixed(Gbk("王"), Gbk("明")));
  EXPECT_FALSE(OuterGridFixed(Gbk("王"), Gbk("明远")));
  EXPECT_FALSE(OuterGridFixed(Gbk("欧阳"), Gbk("明")));
  EXPECT_FALSE(OuterGridFixed("ab", "cd"));
}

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
