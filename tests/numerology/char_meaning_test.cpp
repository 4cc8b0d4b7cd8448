/*
 * Tests the embedded meanings table and NameMeaning built from it. Each table line holds three
 * tab-separated fields: one character, a gloss and a short implied hope. Lines rise by code point,
 * and every character of the built-in name pools has an entry. NameMeaning is checked for single,
 * doubled, unknown and mixed characters, and two-character names must name both hopes in order
 * within one sentence. Equal hopes produce a fixed echo sentence, and hopes sharing two characters
 * produce a phrase of nearness.
 */
#include "numerology/char_meaning.h"

#include <gtest/gtest.h>

#include <set>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "generation/builtin_pools.h"

namespace qorvel {
namespace {

// Both helpers go UTF-8 to GBK and back. Implied dereferences the lookup, so it may only be given
// characters the table holds.
std::string MeaningOf(const char* utf8) { return Utf8(NameMeaning(Gbk(utf8))); }
std::string Implied(const char* utf8) { return Utf8(FindCharMeaning(Gbk(utf8))->implied); }

TEST(MeaningTable, IsSortedWellFormedAndCoversEveryPoolCharacter) {
  char32_t last = 0;
  int lines = 0;
  ForEachDataLine(EmbeddedFile("numerology/meanings.txt"), [&](std::string_view line, int number) {
    ++lines;
    const auto first = line.find('\t');
    const auto second = line.find('\t', first + 1);
    ASSERT_NE(second, std::string_view::npos) << "line " << number;
    // A second tab must exist and no third may follow, so each line has exactly three fields.
    // second > first + 1 keeps the gloss non-empty.
    EXPECT_EQ(line.find('\t', second + 1), std::string_view::npos) << "line " << number;
    const auto character = Utf8ToGbk(line.substr(0, first));
    ASSERT_TRUE(character && CharCount(*character.text) == 1) << "line " << number;
    const auto implied = Utf8ToGbk(line.substr(second + 1));
    ASSERT_TRUE(implied) << "line " << number;
    EXPECT_GE(CharCount(*implied.text), 2u) << "line " << number;
    EXPECT_LE(CharCount(*implied.text), 10u) << "line " << number;
    EXPECT_GT(second, first + 1) << "empty gloss, line " << number;
    // Code points rise: decode the first UTF-8 character.
    const auto* b = reinterpret_cast<const unsigned char*>(line.data());
    // This decode assumes a three-byte UTF-8 lead. The low four bits of the lead give the top four
    // bits, and each continuation byte adds six. A strictly greater check also rejects duplicate
    // characters.
    const char32_t code = (b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F);
    EXPECT_GT(code, last) << "line " << number;
    last = code;
  });
  EXPECT_GT(lines, 700);

  const NamePools pools = BuiltInNamePools();
  std::set<std::string> missing;
  // Missing characters go into a set, so each is reported once. The set also orders them in the
  // failure message.
  for (const std::string& pool : pools.pools) {
    ASSERT_FALSE(pool.empty());
    for (std::string_view name : SplitBarList(pool)) {
      for (std::string_view c : SplitChars(name)) {
        if (!FindCharMeaning(c)) missing.insert(Utf8(c));
      }
    }
  }
  std::string list;
  for (const auto& c : missing) list += c;
  EXPECT_TRUE(missing.empty()) << "no meaning for " << list;
}

TEST(NameMeaning, ReadsAsOneSentenceWhateverTheCharacters) {
  // One character, a doubled one, none known, one of two known.
  EXPECT_NE(MeaningOf("梓").find("“梓”"), std::string::npos);
  EXPECT_NE(MeaningOf("梓").find("寓意" + Implied("梓") + "。"), std::string::npos);
  EXPECT_EQ(MeaningOf("乐乐"), "叠用“乐”字，寓意" + Implied("乐") + "，读来亲切。");
  EXPECT_EQ(MeaningOf(""), "");
  EXPECT_EQ(MeaningOf("嗜"), "");
  EXPECT_EQ(MeaningOf("梓嗜"), "“梓”寓意" + Implied("梓") + "。");
  EXPECT_EQ(MeaningOf("嗜梓"), "“梓”寓意" + Implied("梓") + "。");

  // Two characters: both hopes, in order, in one sentence; the joining
  // words differ from name to name, and alike hopes are said to echo.
  std::set<std::string> endings;
  for (const char* name : {"梓轩", "思远", "浩然", "欣怡", "子涵", "雨桐", "若汐", "宇航", "一诺", "明哲"}) {
    const std::string line = MeaningOf(name);
    // Each test name is two characters of three UTF-8 bytes each, so the split falls at byte 3.
    const std::string a(name, 3), b(name + 3, 3);
    // Searching for the second hope after the first one enforces their order.
    const auto atA = line.find(Implied(a.c_str())), atB = line.find(Implied(b.c_str()), atA + 1);
    EXPECT_NE(atA, std::string::npos) << line;
    EXPECT_NE(atB, std::string::npos) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "。") << line;
    // The full stop is three UTF-8 bytes, so a single sentence means the first one found is the
    // final three bytes.
    EXPECT_EQ(line.find("。"), line.size() - 3) << "one sentence: " << line;
    // The text from the last comma onward is kept; at least two distinct endings must appear
    // across the ten names.
    endings.insert(line.substr(line.rfind("，")));
  }
  EXPECT_GE(endings.size(), 2u);
}

TEST(NameMeaning, AlikeHopesEchoEachOther) {
  // Find two pool characters with the same hope and two with hopes sharing
  // two characters, from the table itself.
  std::vector<std::pair<std::string, std::string>> entries;
  ForEachDataLine(EmbeddedFile("numerology/meanings.txt"), [&](std::string_view line, int) {
    const auto first = line.find('\t');
    entries.emplace_back(Gbk(line.substr(0, first)), Gbk(line.substr(line.rfind('\t') + 1)));
  });
  bool same = false;
  // Only the first pair with equal hopes is checked against the exact echo sentence.
  for (std::size_t i = 0; i < entries.size() && !same; ++i) {
    for (std::size_t j = i + 1; j < entries.size() && !same; ++j) {
      if (entries[i].second != entries[j].second) continue;
      same = true;
      EXPECT_EQ(Utf8(NameMeaning(entries[i].first + entries[j].first)),
                "“" + Utf8(entries[i].first) + "”“" + Utf8(entries[j].first) + "”二字都寓意" +
                    Utf8(entries[i].second) + "，彼此呼应，心意更浓。");
    }
  }
  EXPECT_TRUE(same);

  // Different hopes that share two characters side by side.
  int alike = 0;
  for (std::size_t i = 0; i < entries.size() && alike < 20; ++i) {
    for (std::size_t j = 0; j < entries.size() && alike < 20; ++j) {
      const auto& a = entries[i].second;
      const auto& b = entries[j].second;
      // This skips the same entry, equal hopes and hopes under four GBK bytes. It then requires
      // that b contain a's first two characters. At most twenty such pairs are checked.
      if (i == j || a == b || a.size() < 4 || b.find(a.substr(0, 4)) == std::string::npos) continue;
      ++alike;
      const std::string line = Utf8(NameMeaning(entries[i].first + entries[j].first));
      EXPECT_NE(line.find("意思相近"), std::string::npos) << line;
    }
  }
  EXPECT_GT(alike, 0);
}

}  // namespace
}  // namespace qorvel
