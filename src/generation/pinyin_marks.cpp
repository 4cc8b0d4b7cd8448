#include "generation/pinyin_marks.h"

#include <vector>

#include "base/gbk_text.h"
#include "numerology/name_pinyin.h"

namespace qorvel {
namespace {

// The marked forms of each vowel for tones 1 to 4, UTF-8.
struct MarkedVowel {
  char vowel;
  const char* marks[4];
};
constexpr MarkedVowel kMarkedVowels[] = {
    {'a', {"ā", "á", "ǎ", "à"}}, {'e', {"ē", "é", "ě", "è"}}, {'i', {"ī", "í", "ǐ", "ì"}},
    {'o', {"ō", "ó", "ǒ", "ò"}}, {'u', {"ū", "ú", "ǔ", "ù"}}, {'v', {"ǖ", "ǘ", "ǚ", "ǜ"}},
};

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'v'; }

}  // namespace

std::string MarkedSyllable(std::string_view toned) {
  int tone = 0;
  if (!toned.empty() && toned.back() >= '1' && toned.back() <= '5') {
    tone = toned.back() - '0';
    toned.remove_suffix(1);
  }
  // Where the mark goes: a or e, the o of ou, else the last vowel.
  std::size_t at = std::string_view::npos;
  if (const std::size_t ae = toned.find_first_of("ae"); ae != std::string_view::npos) {
    at = ae;
  } else if (const std::size_t ou = toned.find("ou"); ou != std::string_view::npos) {
    at = ou;
  } else {
    for (std::size_t i = 0; i < toned.size(); ++i) {
      if (IsVowel(toned[i])) at = i;
    }
  }
  std::string utf8;
  for (std::size_t i = 0; i < toned.size(); ++i) {
    const char c = toned[i];
    if (i == at && tone >= 1 && tone <= 4) {
      for (const MarkedVowel& m : kMarkedVowels) {
        if (m.vowel == c) utf8 += m.marks[tone - 1];
      }
    } else if (c == 'v') {
      utf8 += "ü";
    } else {
      utf8 += c;
    }
  }
  return Gbk(utf8);
}

std::string MarkedNamePinyin(std::string_view surname, std::string_view given) {
  return MarkedPinyin(NameTones(surname, given));
}

std::string MarkedPinyin(const std::vector<std::string>& syllables) {
  // Joined as NamePinyin joins the toneless syllables, so the two forms
  // always have the same number of words.
  std::string out;
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    if (i > 0) out += ' ';
    out += MarkedSyllable(syllables[i]);
  }
  return out;
}

}  // namespace qorvel
