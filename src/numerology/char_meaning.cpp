/*
 * Loads a table from the embedded tab-separated meanings file on first use, mapping each GBK
 * character to its gloss and hope, and builds Chinese sentences from those entries. Every public
 * function reads the same function-local static table, so the file is read once. NameMeaning keeps
 * only the characters that have entries. It picks its wording by how many there are, by whether
 * they repeat or their hopes match or overlap, and by a hash of the given name, so a name always
 * gets the same sentence.
 */
#include "numerology/char_meaning.h"

#include <unordered_map>
#include <vector>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {
namespace {

using MeaningTable = std::unordered_map<std::string, CharMeaning>;

// Each line is character, tab, gloss, tab, hope, and the hope runs to the line end. A line is
// dropped when it lacks a second tab, fails GBK conversion, or has a first field that is not
// exactly one character. A character listed twice keeps its later line.
MeaningTable LoadTable() {
  MeaningTable table;
  ForEachDataLine(EmbeddedFile("numerology/meanings.txt"), [&table](std::string_view line, int) {
    const std::size_t first = line.find('\t');
    const std::size_t second = first == std::string_view::npos ? first : line.find('\t', first + 1);
    if (second == std::string_view::npos) return;
    auto character = Utf8ToGbk(line.substr(0, first));
    auto gloss = Utf8ToGbk(line.substr(first + 1, second - first - 1));
    auto implied = Utf8ToGbk(line.substr(second + 1));
    if (!character || !gloss || !implied || CharCount(*character.text) != 1) return;
    table[*character.text] = {*gloss.text, *implied.text};
  });
  return table;
}

const MeaningTable& Table() {
  // A function-local static is initialised once, even when the first calls come from several
  // threads at once.
  static const MeaningTable table = LoadTable();
  return table;
}

// The gloss without a closing full stop, so a sentence can go on after it.
std::string_view OpenGloss(std::string_view gloss) {
  static const std::string stop = Gbk("。");
  // Loops so that every trailing stop goes, not just one, comparing the stop's GBK bytes.
  while (gloss.size() >= stop.size() && gloss.substr(gloss.size() - stop.size()) == stop) {
    gloss.remove_suffix(stop.size());
  }
  return gloss;
}

std::string Quoted(std::string_view character) { return Gbk("“") + std::string(character) + Gbk("”"); }

// True when two hopes say much the same: equal, or sharing two characters
// side by side (光明磊落 and 前途光明).
bool Alike(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto chars = SplitChars(a);
  // Tries each neighbouring pair of a in turn, so a four-character hope gives three pairs to look
  // for in b.
  for (std::size_t i = 0; i + 1 < chars.size(); ++i) {
    const std::string pair = std::string(chars[i]) + std::string(chars[i + 1]);
    if (ContainsAligned(b, pair)) return true;
  }
  return false;
}

// A steady choice among several wordings, so a list of names does not read
// the same sentence over and over, and a name always reads the same way.
std::size_t Pick(std::string_view given, std::size_t count) {
  std::size_t sum = 0;
  // A base-31 polynomial over the bytes that wraps on overflow, so count must not be zero. For
  // example, bytes 0xC0 0xA1 give 192*31+161 = 6113, so Pick with 2 is 1 and Pick with 3 is 2.
  for (unsigned char c : given) sum = sum * 31 + c;
  return sum % count;
}

struct Part {
  std::string_view character;
  const CharMeaning* meaning;
};

}  // namespace

const CharMeaning* FindCharMeaning(std::string_view character) {
  const auto& table = Table();
  const auto it = table.find(std::string(character));
  // The pointer refers into the static table, which is never changed or freed, so it stays valid.
  return it == table.end() ? nullptr : &it->second;
}

std::string CharMeaningLine(std::string_view character) {
  const CharMeaning* meaning = FindCharMeaning(character);
  if (!meaning) return {};
  return std::string(character) + Gbk("：") + std::string(OpenGloss(meaning->gloss)) + Gbk("，寓意") +
         meaning->implied + Gbk("。");
}

std::string NameGlosses(std::string_view given) {
  std::string out;
  for (std::string_view c : SplitChars(given)) {
    const CharMeaning* meaning = FindCharMeaning(c);
    if (!meaning) continue;
    out += std::string(c) + Gbk("：") + std::string(OpenGloss(meaning->gloss)) + Gbk("。");
  }
  return out;
}

std::string NameMeaning(std::string_view given) {
  const std::vector<std::string_view> chars = SplitChars(given);
  std::vector<Part> parts;
  for (std::string_view c : chars) {
    if (const CharMeaning* meaning = FindCharMeaning(c)) parts.push_back({c, meaning});
  }
  if (parts.empty()) return {};
  const auto said = [](const Part& p) { return Quoted(p.character) + Gbk("寓意") + p.meaning->implied; };

  if (parts.size() == 1) {
    const Part& p = parts[0];
    // chars counts every character, found or not. A one-character name takes the 单名 wording, while
    // a two-character name with one known character falls through to said.
    if (chars.size() == 1) {
      static const char* const kSingle[] = {"单名", "名字取"};
      const bool plain = Pick(given, 2) == 0;
      return Gbk(kSingle[plain ? 0 : 1]) + Quoted(p.character) + Gbk(plain ? "，寓意" : "字，寓意") +
             p.meaning->implied + Gbk("。");
    }
    return said(p) + Gbk("。");
  }

  if (parts.size() == 2) {
    const Part& a = parts[0];
    const Part& b = parts[1];
    // Checked in this order: a repeated character, then identical hopes, then hopes Alike finds
    // overlapping, then one of three general wordings.
    if (a.character == b.character) {
      return Gbk("叠用") + Quoted(a.character) + Gbk("字，寓意") + a.meaning->implied + Gbk("，读来亲切。");
    }
    if (a.meaning->implied == b.meaning->implied) {
      return Quoted(a.character) + Quoted(b.character) + Gbk("二字都寓意") + a.meaning->implied +
             Gbk("，彼此呼应，心意更浓。");
    }
    if (Alike(a.meaning->implied, b.meaning->implied)) {
      if (Pick(given, 2) == 0) {
        return said(a) + Gbk("，") + said(b) + Gbk("，两字意思相近，相互呼应，期盼更显深切。");
      }
      return Quoted(a.character) + Gbk("与") + Quoted(b.character) + Gbk("意思相近：一个寓意") +
             a.meaning->implied + Gbk("，一个寓意") + b.meaning->implied + Gbk("，相互呼应。");
    }
    switch (Pick(given, 3)) {
      case 0:
        return said(a) + Gbk("，") + said(b) + Gbk("，两字相配，寄托着家人的美好期盼。");
      case 1:
        return said(a) + Gbk("，") + said(b) + Gbk("，合在一起，是对孩子的双重祝福。");
      default:
        return Quoted(a.character) + Gbk("取") + a.meaning->implied + Gbk("之意，") + Quoted(b.character) +
               Gbk("取") + b.meaning->implied + Gbk("之意，两相映衬，意蕴丰富。");
    }
  }

  // Three or more entries list each hope in name order before the closing phrase.
  std::string out;
  for (const Part& p : parts) out += said(p) + Gbk("，");
  return out + Gbk("几层寓意合在一起，寄托着家人的美好期盼。");
}

void PrepareCharMeanings() { (void)Table(); }

}  // namespace qorvel
