#include "numerology/char_tables.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "base/embedded_data.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

std::string G(std::string_view utf8) { return Gbk(utf8); }

// The lines "KEY characters" of an embedded table, the characters in GBK.
std::vector<std::pair<std::string, std::string>> TableLines(std::string_view file) {
  std::vector<std::pair<std::string, std::string>> lines;
  std::istringstream in{std::string(EmbeddedFile(file))};
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t blank = line.find(' ');
    lines.emplace_back(line.substr(0, blank), blank == std::string::npos ? "" : line.substr(blank + 1));
  }
  return lines;
}

// The characters of each numerology set (UTF-8), joined in file order.
std::map<int, std::string> NumerologySets() {
  std::map<int, std::string> sets;
  for (const auto& [key, chars] : TableLines("numerology/numerology_strokes.txt"))
    sets[std::stoi(key)] += chars;
  return sets;
}

TEST(NumerologyStrokes, CountsTheTraditionalFormWithRadicalsInFull) {
  const std::pair<const char*, int> cases[] = {
      // simplified characters count as their traditional form
      {"张", 11},
      {"刘", 15},
      {"陈", 16},
      {"杨", 13},
      {"华", 14},
      {"丽", 19},
      {"马", 10},
      {"晓", 16},
      {"轩", 10},
      {"万", 15},
      // radicals written in full
      {"江", 7},
      {"涵", 12},
      {"打", 6},
      {"情", 12},
      {"怡", 9},
      {"狗", 9},
      {"琳", 13},
      {"玲", 10},
      {"祥", 11},
      {"福", 14},
      {"初", 8},
      {"裕", 13},
      {"花", 10},
      {"芳", 10},
      {"胡", 11},
      {"育", 10},
      {"远", 17},
      {"达", 16},
      {"道", 16},
      {"郑", 19},
      {"郭", 15},
      {"阿", 13},
      {"阳", 17},
      // reduced components outside the radical position
      {"梁", 12},
      {"鸿", 18},
      {"哲", 11},
      // numerals by value
      {"一", 1},
      {"二", 2},
      {"三", 3},
      {"四", 4},
      {"五", 5},
      {"六", 6},
      {"七", 7},
      {"八", 8},
      {"九", 9},
      {"十", 10},
      // the characters of the common example names
      {"王", 4},
      {"梓", 11},
      {"李", 7},
      {"明", 8},
      {"伟", 11},
      {"欧", 15},
      {"乙", 1},
      {"鹂", 30},
      // KangXi radical counts: 廴 3, 瓦 5, 鬼 10, 骨 10, 龜 16
      {"魏", 18},
      {"建", 9},
      {"延", 7},
      {"甄", 14},
      {"鬼", 10},
      {"健", 11},
      {"巍", 21},
      {"体", 23},
      {"龟", 16},
      // surnames counted as written, and the rare traditional forms that are not
      {"余", 7},
      {"郁", 13},
      {"后", 6},
      // an extension character counts too
      {"劉", 15},
      {"骉", 30},
  };
  for (const auto& [utf8, count] : cases) EXPECT_EQ(NumerologyStrokes(G(utf8)), count) << utf8;
}

TEST(NumerologyStrokes, FallsBackToTheModernCount) {
  EXPECT_EQ(ModernStrokes(G("江")), 6);
  EXPECT_EQ(NumerologyStrokes(G("嗜")), 13);  // in no numerology set
  EXPECT_EQ(NumerologyStrokes(G("厮")), 14);
  EXPECT_EQ(NumerologyStrokes(G("欧阳")), 8);  // two characters: the modern count of the first
  EXPECT_EQ(NumerologyStrokes(G("江a")), 6);
}

// A character whose traditional form differs counts that form, so its count
// equals the simplified form's own only where the two forms happen to have
// the same count. Every such character is listed here; any other is a
// count taken from the simplified form by mistake (霁 14 for 霽 22).
TEST(NumerologyStrokes, CountTheTraditionalFormNotTheSimplifiedOne) {
  const std::string allowed = G(
      // variant forms of the same count (剝 10, 別 7, 冊 5, 恥 10 ...)
      "剥别册耻囱丢兑峰够户毁届晋凛秘呐内群删税秃蜕卧吴彦娱匀灾皂栅亘俣禀蘖廪姗嬷檩殁戬眦疱糍鞲麽棁"
      // surnames counted as written, not as the word they share (党 not 黨)
      "党干后于余吁朴"
      // left out of the sets on purpose; the modern count stays
      "厮");
  std::set<std::string> allowList;
  for (std::string_view c : SplitChars(allowed)) allowList.emplace(c);
  std::set<std::string> equal;
  for (const auto& [key, value] : TableLines("numerology/traditional.txt")) {
    const std::string c = G(key);
    if (ModernStrokes(c) > 0 && NumerologyStrokes(c) == ModernStrokes(c)) equal.insert(c);
  }
  for (const auto& [key, rest] : TableLines("numerology/added_characters.txt")) {
    auto c = Utf8ToGbk(key);
    if (!c || TraditionalForm(*c.text) == *c.text) continue;
    if (NumerologyStrokes(*c.text) == ModernStrokes(*c.text)) equal.insert(*c.text);
  }
  for (const std::string& c : equal)
    EXPECT_TRUE(allowList.count(c)) << Utf8(c) << " counts its simplified form";
  for (const std::string& c : allowList) EXPECT_TRUE(equal.count(c)) << Utf8(c) << " no longer equal";

  const std::pair<const char*, int> cases[] = {
      {"霁", 22},
      {"霽", 22},
      {"鲲", 19},
      {"鳄", 27},
      {"龊", 22},
      {"餍", 23},
      {"鼹", 22},
      // 扌 and 氵 written out where they are not the radical, as names are counted
      {"哲", 11},
      {"莎", 14},
      {"鸿", 18},
      {"梁", 12}};
  for (const auto& [utf8, count] : cases) EXPECT_EQ(NumerologyStrokes(G(utf8)), count) << utf8;
}

// Every character of the 2013 standard list that GBK holds has strokes, a
// reading and a phase; the 276 others wait for text that can hold them. 嗜
// keeps no phase (the example of a character in no list), and 齉 (36
// strokes) is beyond the counts, which stop at 30.
TEST(StandardList, EveryCharacterGbkHoldsIsKnown) {
  std::ifstream in(QORVEL_SOURCE_DIR "/tests/numerology/data/standard_list.txt");
  ASSERT_TRUE(in);
  std::string line;
  int total = 0, outside = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    for (std::size_t pos = 0; pos < line.size();) {
      const auto lead = static_cast<unsigned char>(line[pos]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string utf8 = line.substr(pos, length);
      pos += length;
      ++total;
      auto gbk = Utf8ToGbk(utf8);
      if (!gbk || gbk.text->size() != 2) {
        ++outside;
        continue;
      }
      const std::string& c = *gbk.text;
      if (utf8 == "齉") continue;
      EXPECT_GT(NumerologyStrokes(c), 0) << utf8;
      EXPECT_FALSE(TonedReadings(c).empty()) << utf8;
      if (utf8 != "嗜") {
        EXPECT_NE(CharPhase(c), Phase::kNone) << utf8;
      }
    }
  }
  EXPECT_EQ(total, 8105);
  EXPECT_EQ(outside, 276);
  // Names parents choose often.
  const std::tuple<const char*, int, const char*, const char*> rows[] = {
      {"玥", 9, "yue4", "金"},    {"祎", 14, "yi1", "土"},  {"彧", 10, "yu4", "土"},  {"晞", 11, "xi1", "火"},
      {"珺", 12, "jun4", "金"},   {"堃", 11, "kun1", "土"}, {"喆", 12, "zhe2", "火"}, {"垚", 9, "yao2", "土"},
      {"翀", 10, "chong1", "火"}, {"赟", 19, "yun1", "土"}, {"燚", 16, "yi4", "火"}};
  for (const auto& [utf8, count, reading, phase] : rows) {
    EXPECT_EQ(NumerologyStrokes(G(utf8)), count) << utf8;
    const auto readings = TonedReadings(G(utf8));
    EXPECT_EQ(readings.empty() ? "" : readings[0], reading) << utf8;
    EXPECT_EQ(Utf8(CharElement(G(utf8))), phase) << utf8;
  }
}

TEST(StrokeTables, TakeAnyBytesSafely) {
  const std::string cases[] = {"",         "a",        "ab",       "\xB0",  "\x7F\xB0",
                               "\x80\x80", "\xFF\xFF", "\x81\x3F", G("丶"), G("齉")};
  for (const std::string& text : cases) {
    EXPECT_EQ(NumerologyStrokes(text), 0) << Utf8(text);
    EXPECT_EQ(ModernStrokes(text), 0) << Utf8(text);
  }
}

TEST(ModernStrokes, CountsTheCharacterAsWrittenToday) {
  const std::pair<const char*, int> cases[] = {{"王", 4},  {"李", 7},  {"张", 7}, {"刘", 6},  {"陈", 7},
                                               {"马", 3},  {"强", 12}, {"华", 6}, {"一", 1},  {"鹂", 12},
                                               {"嗜", 13}, {"厮", 14}, {"後", 9}, {"张三", 7}};
  for (const auto& [utf8, count] : cases) EXPECT_EQ(ModernStrokes(G(utf8)), count) << utf8;
  // component forms and 呒 have no modern entry
  for (const char* utf8 : {"氵", "扌", "艹", "辶", "阝", "呒"}) EXPECT_EQ(ModernStrokes(G(utf8)), 0) << utf8;
}

TEST(NumerologySets, HoldTheFixedRowsAndSizes) {
  auto sets = NumerologySets();
  EXPECT_EQ(Utf8(G(sets[1])), "一乙");
  auto sorted = [](const std::string& utf8) {
    std::set<std::string> chars;
    const std::string gbk = Gbk(utf8);
    for (std::string_view c : SplitChars(gbk)) chars.emplace(c);
    return chars;
  };
  EXPECT_EQ(sorted(sets[2]), sorted("刁丁二力了乃匕刀人入厶勹卜乜又"));
  EXPECT_EQ(sorted(sets[29]), sorted("骊躏鹳"));
  EXPECT_EQ(sorted(sets[30]), sorted("鹂鲡鸾馕爨骉"));

  const int sizes[] = {2,   15,  47,  90,  126, 171, 269, 383, 481, 571, 587, 639, 609, 596, 559,
                       474, 362, 271, 229, 174, 122, 94,  63,  49,  35,  16,  14,  10,  3,   6};
  std::size_t total = 0, extension = 0;
  for (int k = 1; k <= 30; ++k) {
    const std::string gbk = G(sets[k]);
    const std::size_t size = CharCount(gbk);
    total += size;
    for (std::string_view c : SplitChars(gbk))
      extension += (static_cast<unsigned char>(c[0]) < 0xB0 || static_cast<unsigned char>(c[1]) < 0xA1);
    EXPECT_EQ(static_cast<int>(size), sizes[k - 1]) << "set " << k;
  }
  EXPECT_EQ(total, 7067u);
  EXPECT_EQ(extension, 427u);
}

TEST(CharTableFiles, AreGbkSortedAndWithoutDuplicates) {
  for (const char* file : {"numerology/numerology_strokes.txt", "numerology/modern_strokes.txt"}) {
    std::set<std::string> seen;
    int lastKey = 0;
    std::string last;
    for (const auto& [key, chars] : TableLines(file)) {
      auto gbk = Utf8ToGbk(chars);
      ASSERT_TRUE(gbk) << file << " " << key;
      const int count = std::stoi(key);
      EXPECT_GE(count, lastKey) << file;
      if (count != lastKey) last.clear();
      lastKey = count;
      for (std::string_view c : SplitChars(*gbk.text)) {
        ASSERT_EQ(c.size(), 2u) << file;
        EXPECT_TRUE(seen.insert(std::string(c)).second) << file << " repeats " << Utf8(c);
        EXPECT_LT(last, c) << file << " out of order at " << Utf8(c);
        last = std::string(c);
      }
    }
  }
  for (const char* file :
       {"numerology/pinyin.txt", "numerology/traditional.txt", "numerology/simplified.txt"}) {
    std::string last;
    for (const auto& [key, value] : TableLines(file)) {
      auto gbk = Utf8ToGbk(key);
      ASSERT_TRUE(gbk && gbk.text->size() == 2) << file << " " << key;
      EXPECT_LT(last, *gbk.text) << file << " out of order at " << key;
      last = *gbk.text;
      EXPECT_TRUE(Utf8ToGbk(value)) << file << " " << key;
    }
  }
}

TEST(ModernTable, CoversGb2312ButTheComponentForms) {
  std::set<std::string> numerology;
  for (const auto& [k, chars] : NumerologySets()) {
    const std::string gbk = G(chars);
    for (std::string_view c : SplitChars(gbk)) numerology.emplace(c);
  }
  std::size_t entries = 0, onlyModern = 0;
  for (int lead = 0xB0; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const std::string c{static_cast<char>(lead), static_cast<char>(trail)};
      const int modern = ModernStrokes(c);
      if (modern == 0) continue;
      ++entries;
      EXPECT_LE(modern, 30);
      if (!numerology.count(c)) {
        ++onlyModern;
        EXPECT_GT(NumerologyStrokes(c), 0) << Utf8(c);  // the added characters' counts
      }
    }
  }
  EXPECT_EQ(entries, 6725u);
  EXPECT_EQ(onlyModern, 87u);
}

TEST(CharElement, GivesTheLastListThatHoldsTheText) {
  const std::pair<const char*, const char*> cases[] = {{"王", "土"},
                                                       {"李", "火"},
                                                       {"张", "火"},
                                                       {"杨", "木"},
                                                       {"周", "金"},
                                                       {"明", "水"},
                                                       {"子", "水"},
                                                       {"梓", "木"},
                                                       {"宇", "土"},
                                                       {"一", "土"},
                                                       {"嗜", "空"},
                                                       // the characters in two lists
                                                       {"兹", "木"},
                                                       {"欣", "木"},
                                                       {"佩", "水"},
                                                       {"注", "水"},
                                                       {"占", "火"},
                                                       {"个", "土"},
                                                       {"凉", "火"},
                                                       {"厄", "土"},
                                                       {"阳", "土"},
                                                       // no phase for bytes that are no listed character
                                                       {"", "空"},
                                                       {"a", "空"},
                                                       {"欧阳", "空"},
                                                       {"丶", "空"}};
  for (const auto& [text, phase] : cases) EXPECT_EQ(Utf8(CharElement(G(text))), phase) << text;
  EXPECT_EQ(Utf8(CharElement("\xC5")), "空");  // a lone lead byte
  EXPECT_EQ(CharElementIndex(G("王")), 5);
  EXPECT_EQ(kPhaseNames[CharElementIndex(G("周"))], G("金"));
}

TEST(NameElements, JoinsThePhasesOfSurnameAndGivenName) {
  const std::tuple<std::string, std::string, const char*> cases[] = {
      {G("王"), G("梓轩"), "土木土"},
      {G("欧阳"), G("明"), "土土水"},
      {G("李"), G("明"), "火水"},
      {G("张"), G("伟"), "火土"},
      {G("王"), G("梓轩梓"), "土"},  // a part longer than 4 bytes contributes
                                     // nothing
      {G("欧阳明"), G("梓"), "木"},
      {"a" + G("王"), G("明"), "空土水"},  // 3 bytes: the first 2 and the
                                           // last 2
      {G("王"), "", "土空"},
  };
  for (const auto& [surname, given, phases] : cases) {
    EXPECT_EQ(Utf8(NameElements(surname, given)), phases) << Utf8(surname) << Utf8(given);
  }
}

TEST(ElementLists, HoldNoCompoundSurnameSideBySide) {
  const char* surnames[] = {"欧阳", "司马", "诸葛", "上官", "东方", "皇甫", "尉迟", "公孙", "慕容", "长孙",
                            "宇文", "司徒", "夏侯", "轩辕", "令狐", "端木", "独孤", "南宫", "西门", "百里",
                            "太史", "闻人", "赫连", "澹台", "濮阳", "钟离", "鲜于", "呼延", "淳于", "单于"};
  for (const char* surname : surnames) EXPECT_EQ(Utf8(CharElement(G(surname))), "空") << surname;
}

TEST(ElementLists, HaveTheirSizesAndFindPairsSideBySide) {
  std::map<std::string, std::string> lists;
  for (const auto& [phase, chars] : TableLines("numerology/elements.txt")) lists[phase] += G(chars);
  const std::map<std::string, std::size_t> sizes = {
      {"金", 1527}, {"木", 1845}, {"水", 1596}, {"火", 1392}, {"土", 800}};
  std::set<std::string> distinct;
  for (const auto& [phase, size] : sizes) {
    const std::string& list = lists[phase];
    EXPECT_EQ(CharCount(list), size) << phase;
    for (std::string_view c : SplitChars(list)) distinct.emplace(c);
  }
  EXPECT_EQ(distinct.size(), 7151u);
  // Two neighbours of a list are found as a pair, a run of characters that
  // stands nowhere is not.
  const std::string& wood = lists["木"];
  const std::string pair = wood.substr(100, 4);
  EXPECT_EQ(Utf8(CharElement(pair)), "木");
  EXPECT_EQ(Utf8(CharElement(pair + pair.substr(0, 2))), "空");
  // A pair straddling two characters' bytes is never found.
  EXPECT_EQ(Utf8(CharElement(wood.substr(101, 4))), "空");
}

TEST(PinyinOfText, GivesTheFirstReadingOfEachCharacter) {
  const std::pair<const char*, const char*> cases[] = {{"张", "zhang"},
                                                       {"吕", "lv"},
                                                       {"绿", "lv"},
                                                       {"女", "nv"},
                                                       {"王梓轩", "wang zi xuan"},
                                                       {"刘晓华", "liu xiao hua"},
                                                       {"", ""},
                                                       {"a", ""},
                                                       {"王a李", "wang  li"},
                                                       // a traditional form reads as its simplified form
                                                       {"劉德", "liu de"},
                                                       // a character of no table: an empty syllable
                                                       {"齉德", " de"}};
  for (const auto& [text, pinyin] : cases) EXPECT_EQ(PinyinOfText(G(text)), pinyin) << text;
  EXPECT_EQ(PinyinOfText(G("王") + "\xC0"), "wang");  // a lone lead byte at the end is ignored
}

TEST(PinyinReadings, GiveUpToThreeReadingsMostCommonFirst) {
  EXPECT_EQ(PinyinReadings(G("绿")), (std::vector<std::string>{"lv", "lu"}));
  EXPECT_EQ(PinyinReadings(G("行")), (std::vector<std::string>{"xing", "hang", "heng"}));
  EXPECT_EQ(PinyinReadings(G("张")), (std::vector<std::string>{"zhang"}));
  // The toned readings put the reading for a name first: never a neutral tone,
  // and the standard dictionary's reading where Unihan's first one is dated.
  const std::pair<const char*, std::vector<std::string>> toned[] = {
      {"地", {"di4", "de5"}}, {"帧", {"zhen1", "zheng4"}}, {"张", {"zhang1"}}, {"绿", {"lv4", "lu4"}}};
  for (const auto& [c, readings] : toned) EXPECT_EQ(TonedReadings(G(c)), readings) << c;
  EXPECT_EQ(TonedReadings(G("傀")).front(), "kui3");
  EXPECT_EQ(PinyinReadings(G("地")), (std::vector<std::string>{"di", "de"}));
  for (const std::string& text : {std::string(), std::string("a"), G("张三"), std::string("\xD5")}) {
    EXPECT_TRUE(PinyinReadings(text).empty());
  }
}

TEST(SimplifiedForms, StandInWhereATableLacksTheCharacter) {
  // Traditional forms that GBK holds outside GB2312 and no table lists.
  const std::pair<const char*, const char*> cases[] = {
      {"楊", "杨"}, {"歐", "欧"}, {"陽", "阳"}, {"曉", "晓"}, {"強", "强"}, {"傑", "杰"},
      {"鄭", "郑"}, {"遠", "远"}, {"萬", "万"}, {"麗", "丽"}, {"詩", "诗"}, {"鵬", "鹏"}};
  for (const auto& [traditional, simplified] : cases) {
    const std::string t = G(traditional), s = G(simplified);
    EXPECT_NE(NumerologyStrokes(s), 0) << simplified;
    EXPECT_EQ(NumerologyStrokes(t), NumerologyStrokes(s)) << traditional;
    EXPECT_EQ(ModernStrokes(t), ModernStrokes(s)) << traditional;
    EXPECT_EQ(CharElement(t), CharElement(s)) << traditional;
    EXPECT_EQ(PinyinReadings(t), PinyinReadings(s)) << traditional;
    EXPECT_EQ(TraditionalForm(t), t) << traditional;
  }
  // A character with an entry of its own keeps it: 劉 is in the numerology
  // sets and its lists; 後 counts its modern 9, not 后's 6.
  EXPECT_EQ(NumerologyStrokes(G("劉")), 15);
  EXPECT_EQ(ModernStrokes(G("劉")), 6);
  EXPECT_EQ(NumerologyStrokes(G("後")), 9);
  // Every listed form is a character of GB2312 that the tables know.
  for (const auto& [key, value] : TableLines("numerology/simplified.txt")) {
    const std::string s = G(value);
    ASSERT_EQ(s.size(), 2u) << key;
    EXPECT_GE(static_cast<unsigned char>(s[0]), 0xB0) << key;
    EXPECT_NE(ModernStrokes(s), 0) << key;
    EXPECT_EQ(NumerologyStrokes(G(key)) == 0, false) << key;
  }
}

TEST(FirstUnknownChar, NamesTheFirstCharacterWithoutStrokes) {
  const std::pair<std::string, std::string> cases[] = {
      {G("王梓轩"), ""},
      {G("楊梓軒"), ""},  // known through the simplified forms
      {"", ""},
      {"a", "a"},
      {G("王") + "b" + G("明"), "b"},
      {G("李氵"), G("氵")},        // a component form has no count
      {G("齉王"), G("齉")},        // in no table, and no simplified form
      {G("王") + "\xB0", "\xB0"},  // a lone lead byte
  };
  for (const auto& [text, unknown] : cases) EXPECT_EQ(FirstUnknownChar(text), unknown) << Utf8(text);
}

TEST(TraditionalSurname, KeepsTheSurnamesCountedAsWritten) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      // surname, given name, traditional form of the name
      {"范", "范", "范範"}, {"余", "余", "余餘"},     {"于", "后", "于後"},     {"后", "郁", "后鬱"},
      {"郁", "干", "郁幹"}, {"鲜于", "明", "鮮于明"}, {"刘", "晓华", "劉曉華"}, {"欧阳", "范", "歐陽範"},
  };
  for (const auto& [surname, given, traditional] : cases) {
    EXPECT_EQ(Utf8(TraditionalName(G(surname), G(given))), traditional) << surname << given;
  }
  for (const char* surname : {"范", "余", "于", "后", "郁", "朴", "干", "党", "吁"}) {
    EXPECT_EQ(Utf8(TraditionalSurname(G(surname))), surname);
    EXPECT_NE(Utf8(TraditionalForm(G(surname))), surname);
  }
}

TEST(TraditionalForm, MapsEachCharacterAndKeepsTheByteLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"刘晓华", "劉曉華"}, {"张伟", "張偉"}, {"王梓轩", "王梓軒"}, {"发", "發"}, {"万", "萬"},
      {"a张b", "a張b"},     {"", ""},         {"劉", "劉"}};
  for (const auto& [text, traditional] : cases)
    EXPECT_EQ(Utf8(TraditionalForm(G(text))), traditional) << text;
  // Every character of GB2312 keeps its length; bytes that are no character stay.
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const std::string c{static_cast<char>(lead), static_cast<char>(trail)};
      ASSERT_EQ(TraditionalForm(c).size(), 2u);
    }
  }
  for (const std::string& bytes : {std::string("\xB0"), std::string("\x81\x20"), std::string("\xFF\xFF")}) {
    EXPECT_EQ(TraditionalForm(bytes), bytes);
  }
}

}  // namespace
}  // namespace qorvel
