/*
 * Reads toned pinyin syllables for GBK names from two embedded tables, one of surnames and one of
 * two-character words, each parsed from UTF-8 lines on first use. A surname is looked up whole and
 * then character by character in the surname table. A given name is looked up as a word, then by
 * each character's first reading. The toneless joined forms are built from these syllable lists,
 * and SplitSurname uses the surname table to choose where a run-together name divides.
 */
#include "numerology/name_pinyin.h"

#include <map>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "numerology/char_tables.h"

namespace qorvel {
namespace {

// GBK surname -> its toned syllables.
using SurnameTable = std::map<std::string, std::vector<std::string>, std::less<>>;

SurnameTable LoadSurnames() {
  SurnameTable table;
  ForEachDataLine(EmbeddedFile("numerology/surname_readings.txt"), [&table](std::string_view utf8, int) {
    auto line = Utf8ToGbk(utf8);
    if (!line) return;
    const std::vector<std::string_view> fields = SplitAligned(*line.text, " ");
    // A line is kept only when it has one syllable for each character of its first field, so every
    // surname maps to exactly as many syllables as it has characters.
    if (fields.size() < 2 || CharCount(fields[0]) != fields.size() - 1) return;
    std::vector<std::string> syllables(fields.begin() + 1, fields.end());
    // emplace leaves an existing key alone, so the first line for a surname wins over any later
    // duplicate.
    table.emplace(std::string(fields[0]), std::move(syllables));
  });
  return table;
}

const SurnameTable& Surnames() {
  // Built once on the first call and shared by every later lookup.
  static const SurnameTable table = LoadSurnames();
  return table;
}

// GBK two-character word -> the toned syllables it is read with.
SurnameTable LoadWordReadings() {
  SurnameTable table;
  ForEachDataLine(EmbeddedFile("numerology/word_readings.txt"), [&table](std::string_view utf8, int) {
    auto line = Utf8ToGbk(utf8);
    if (!line) return;
    const std::vector<std::string_view> fields = SplitAligned(*line.text, " ");
    // A word is accepted only with exactly two syllables.
    if (fields.size() != 3 || CharCount(fields[0]) != 2) return;
    table.emplace(std::string(fields[0]), std::vector<std::string>(fields.begin() + 1, fields.end()));
  });
  return table;
}

const SurnameTable& WordReadings() {
  static const SurnameTable table = LoadWordReadings();
  return table;
}

// Appends the syllable of every character of text: the surname table's when
// asSurname and the character has a line there, else its first reading.
void AppendChars(std::vector<std::string>& out, std::string_view text, bool asSurname) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    const std::string_view c = text.substr(pos, length);
    pos += length;
    // A lead byte with nothing after it is dropped without adding a syllable.
    if (length == 1 && IsLeadByte(static_cast<unsigned char>(c[0]))) continue;  // a lone lead byte
    if (asSurname) {
      if (auto found = Surnames().find(c); found != Surnames().end()) {
        out.push_back(found->second.front());
        continue;
      }
    }
    // Only two-byte characters are looked up. ASCII characters and characters without a reading
    // still push an empty syllable, so each character keeps its position in the list.
    std::vector<std::string> readings = length == 2 ? TonedReadings(c) : std::vector<std::string>{};
    out.push_back(readings.empty() ? std::string() : std::move(readings.front()));
  }
}

std::string JoinToneless(const std::vector<std::string>& syllables) {
  std::string out;
  for (std::size_t i = 0; i < syllables.size(); ++i) {
    if (i > 0) out.push_back(' ');
    out += Toneless(syllables[i]);
  }
  return out;
}

}  // namespace

SurnameSplit SplitSurname(std::string_view fullName, std::string_view savedSurname) {
  const std::size_t first = fullName.empty() ? 0 : CharLengthAt(fullName, 0);
  std::size_t cut = first;
  if (first < fullName.size()) {
    const std::size_t second = first + CharLengthAt(fullName, first);
    // The two-character surname is taken only when at least one more byte follows it, so the given
    // name cannot come out empty.
    if (second < fullName.size() && CharCount(fullName.substr(0, second)) == 2 &&
        Surnames().contains(fullName.substr(0, second))) {
      cut = second;
    }
  }
  // The saved surname wins only when it is longer than the cut found so far and still leaves at
  // least one byte for the given name. A 6-byte saved surname on an 8-byte name moves the cut to
  // 6.
  if (savedSurname.size() > cut && savedSurname.size() < fullName.size() &&
      fullName.starts_with(savedSurname)) {
    std::size_t pos = 0;
    while (pos < savedSurname.size()) pos += CharLengthAt(fullName, pos);
    if (pos == savedSurname.size()) cut = pos;  // the saved surname ends on a character boundary
  }
  return {std::string(fullName.substr(0, cut)), std::string(fullName.substr(cut))};
}

std::string_view Toneless(std::string_view syllable) {
  // Only one trailing digit from 1 to 5 is removed; a syllable without one comes back unchanged.
  if (!syllable.empty() && syllable.back() >= '1' && syllable.back() <= '5') syllable.remove_suffix(1);
  return syllable;
}

std::vector<std::string> SurnameTones(std::string_view surname) {
  // A whole-surname entry, such as a two-character surname, wins over reading its characters one
  // by one.
  if (auto found = Surnames().find(surname); found != Surnames().end()) return found->second;
  std::vector<std::string> out;
  AppendChars(out, surname, true);
  return out;
}

const std::vector<std::string>* WordReading(std::string_view word) {
  auto found = WordReadings().find(word);
  return found == WordReadings().end() ? nullptr : &found->second;
}

std::vector<std::string> GivenNameTones(std::string_view given) {
  if (const std::vector<std::string>* reading = WordReading(given)) return *reading;
  std::vector<std::string> out;
  AppendChars(out, given, false);
  return out;
}

std::vector<std::string> NameTones(std::string_view surname, std::string_view given) {
  std::vector<std::string> out = SurnameTones(surname);
  // Makes the same choice as GivenNameTones, appending the result after the surname's syllables.
  if (const std::vector<std::string>* reading = WordReading(given)) {
    out.insert(out.end(), reading->begin(), reading->end());
  } else {
    AppendChars(out, given, false);
  }
  return out;
}

std::string NamePinyin(std::string_view surname, std::string_view given) {
  return JoinToneless(NameTones(surname, given));
}

std::string SurnamePinyin(std::string_view surname) { return JoinToneless(SurnameTones(surname)); }

}  // namespace qorvel
