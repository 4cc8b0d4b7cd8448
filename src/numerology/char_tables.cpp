/*
 * Builds flat per-character arrays once, indexed by a character's two GBK bytes, and fills them
 * from embedded text tables: two stroke counts, a phase, a traditional form, up to six readings
 * and a surname flag. BuildTables reads the main tables first, then the added characters and
 * phases, which fill only slots still empty. Last comes the simplified list, which copies gaps
 * from each simplified form after everything else has loaded. Every lookup goes through Tables(),
 * so the first call, or PrepareCharTables, pays for the build.
 */
#include "numerology/char_tables.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {
namespace {

// GBK codes: lead 0x81-0xFE, trail 0x40-0xFE.
constexpr int kTrailCount = 0xFF - 0x40;
// 126 lead values times 191 trail values give 24066 slots, and each array below holds one entry
// per slot.
constexpr int kCodeCount = (0xFF - 0x81) * kTrailCount;
constexpr int kMaxReadings = 6;       // toned readings of a character
constexpr int kMaxPlainReadings = 3;  // toneless readings that PinyinReadings gives

// The index of the two-byte character at the start of text, or -1.
int CodeIndex(std::string_view text) {
  if (text.size() < 2) return -1;
  const auto lead = static_cast<unsigned char>(text[0]);
  const auto trail = static_cast<unsigned char>(text[1]);
  if (lead < 0x81 || lead > 0xFE || trail < 0x40 || trail > 0xFE) return -1;
  // Lead 0x82 with trail 0x41 gives 1*191 + 1 = 192. Only the first two bytes are read, so longer
  // text yields the index of its first character.
  return (lead - 0x81) * kTrailCount + (trail - 0x40);
}

// The index of a text that is exactly one two-byte character, or -1.
int SingleCharIndex(std::string_view text) { return text.size() == 2 ? CodeIndex(text) : -1; }

struct CharTables {
  std::array<std::uint8_t, kCodeCount> numerology{};                           // 0: in no set
  std::array<std::uint8_t, kCodeCount> modern{};                               // 0: no entry
  std::array<std::uint8_t, kCodeCount> element{};                              // a Phase
  std::array<std::uint16_t, kCodeCount> traditional{};                         // GBK code, 0: unchanged
  std::array<std::array<std::uint16_t, kMaxReadings>, kCodeCount> readings{};  // into syllables, 0: none
  std::array<bool, kCodeCount> surnameAsWritten{};  // keeps its own form in a surname
  // Id 0 holds an empty string in both lists, so a reading id of 0 means none and still looks up
  // to an empty text.
  std::vector<std::string> syllables{""};           // toned ("zhang1")
  std::vector<std::string> plain{""};               // the same without the tone digit
  // By Phase (kNone unused): GBK, the characters side by side.
  std::array<std::string, kPhaseCount> elementLists;
};

// Calls visit(key, gbkCharacters) for every line "KEY characters..." of an
// embedded table, skipping comments and lines that do not convert.
template <typename Visit>
void ForEachTableLine(std::string_view file, Visit visit) {
  ForEachDataLine(EmbeddedFile(file), [&visit](std::string_view line, int) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return;
    auto converted = Utf8ToGbk(line.substr(blank + 1));
    if (!converted) return;
    visit(line.substr(0, blank), *converted.text);
  });
}

int SmallNumber(std::string_view text) {
  const long long value = LeadingNumber(text);
  // The round trip through to_string accepts only plain decimal text: "7" gives 7, while "07" or
  // "31" give 0, which callers take as no count.
  return value >= 1 && value <= 30 && std::to_string(value) == text ? static_cast<int>(value) : 0;
}

std::uint16_t CodeOf(std::string_view gbk) {
  // Packs the lead byte high and the trail byte low. Every caller checks SingleCharIndex first, so
  // the lead is at least 0x81 and the code is never 0, the value that marks a character as
  // unchanged.
  return static_cast<std::uint16_t>(static_cast<unsigned char>(gbk[0]) << 8 |
                                    static_cast<unsigned char>(gbk[1]));
}

// Stores count for every two-byte character of chars where none is stored yet.
void FillCounts(std::array<std::uint8_t, kCodeCount>& table, int count, std::string_view chars) {
  // Reads chars as byte pairs at even offsets. A stored count is never overwritten, so the first
  // line listing a character decides its count.
  for (std::size_t i = 0; i + 1 < chars.size(); i += 2) {
    const int index = CodeIndex(chars.substr(i, 2));
    if (index >= 0 && table[index] == 0) table[index] = static_cast<std::uint8_t>(count);
  }
}

using SyllableIds = std::map<std::string, std::uint16_t, std::less<>>;

// The id of a toned reading ("zhang1"), added to the syllables when new.
std::uint16_t AddSyllable(CharTables& tables, SyllableIds& ids, std::string_view reading) {
  auto found = ids.find(reading);
  if (found == ids.end()) {
    // The new id is the current list size, and syllables and plain grow together, so one id
    // indexes both.
    found = ids.emplace(std::string(reading), static_cast<std::uint16_t>(tables.syllables.size())).first;
    tables.syllables.emplace_back(reading);
    // Callers skip empty readings, so back() exists. "zhang1" is kept plain as "zhang", while a
    // reading without a tone digit is kept whole.
    const bool toned = reading.back() >= '1' && reading.back() <= '5';
    tables.plain.emplace_back(toned ? reading.substr(0, reading.size() - 1) : reading);
  }
  return found->second;
}

std::unique_ptr<CharTables> BuildTables() {
  auto tables = std::make_unique<CharTables>();
  // The sets are searched from 1 to 30, so a character takes its lowest count.
  ForEachTableLine("numerology/numerology_strokes.txt", [&](std::string_view key, std::string_view chars) {
    if (int count = SmallNumber(key)) FillCounts(tables->numerology, count, chars);
  });
  ForEachTableLine("numerology/modern_strokes.txt", [&](std::string_view key, std::string_view chars) {
    if (int count = SmallNumber(key)) FillCounts(tables->modern, count, chars);
  });
  ForEachTableLine("numerology/elements.txt", [&](std::string_view key, std::string_view chars) {
    auto phase = Utf8ToGbk(key);
    if (!phase) return;
    const Phase p = PhaseFromName(*phase.text);
    if (p != Phase::kNone) tables->elementLists[static_cast<int>(p)] += chars;
  });
  // The lists are searched in order and a later one wins.
  for (int p = 1; p < kPhaseCount; ++p) {
    const std::string& list = tables->elementLists[p];
    for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
      const int index = CodeIndex(std::string_view(list).substr(i, 2));
      if (index >= 0) tables->element[index] = static_cast<std::uint8_t>(p);
    }
  }
  ForEachTableLine("numerology/traditional.txt", [&](std::string_view key, std::string_view traditional) {
    auto simplified = Utf8ToGbk(key);
    if (!simplified) return;
    const int index = SingleCharIndex(*simplified.text);
    // Both sides must be exactly one two-byte character, and a later line for the same character
    // overwrites an earlier one.
    if (index >= 0 && SingleCharIndex(traditional) >= 0) tables->traditional[index] = CodeOf(traditional);
  });
  // Readings: "字 zhang1 chang2"; the key is the character, the rest ASCII.
  SyllableIds syllableIds;
  ForEachTableLine("numerology/pinyin.txt", [&](std::string_view key, std::string_view readings) {
    auto character = Utf8ToGbk(key);
    if (!character) return;
    const int index = SingleCharIndex(*character.text);
    if (index < 0) return;
    int n = 0;
    for (std::string_view reading : SplitAligned(readings, " ")) {
      // Past six readings the rest of the line is skipped, and empty pieces are ignored.
      if (reading.empty() || n == kMaxReadings) continue;
      tables->readings[index][n++] = AddSyllable(*tables, syllableIds, reading);
    }
  });
  // The added characters: "字 numerology modern 繁 readings...", filling only
  // what the tables above leave empty; then their added phases "字 PHASE why".
  ForEachDataLine(EmbeddedFile("numerology/added_characters.txt"), [&](std::string_view line, int) {
    // UTF-8: a blank never stands inside a character.
    std::vector<std::string_view> fields;
    // Splits at every blank and keeps empty fields: "a b" gives a and b, and "a " gives a and an
    // empty field.
    for (std::size_t from = 0; from <= line.size();) {
      const std::size_t blank = std::min(line.find(' ', from), line.size());
      fields.push_back(line.substr(from, blank - from));
      from = blank + 1;
    }
    if (fields.size() < 5) return;
    auto character = Utf8ToGbk(fields[0]);
    if (!character) return;
    const int index = SingleCharIndex(*character.text);
    const int number = SmallNumber(fields[1]), own = SmallNumber(fields[2]);
    // A line with a bad character, or with either count missing or outside 1..30, is dropped
    // whole, readings and traditional form included.
    if (index < 0 || number == 0 || own == 0) return;
    if (tables->numerology[index] == 0) tables->numerology[index] = static_cast<std::uint8_t>(number);
    if (tables->modern[index] == 0) tables->modern[index] = static_cast<std::uint8_t>(own);
    if (auto traditional = Utf8ToGbk(fields[3]); traditional && tables->traditional[index] == 0 &&
                                                 *traditional.text != *character.text &&
                                                 SingleCharIndex(*traditional.text) >= 0) {
      tables->traditional[index] = CodeOf(*traditional.text);
    }
    // Readings come as a set: a character that has any from the pinyin table keeps them and takes
    // none from here.
    if (tables->readings[index][0] != 0) return;
    int n = 0;
    for (std::size_t i = 4; i < fields.size() && n < kMaxReadings; ++i) {
      if (fields[i].empty()) continue;
      tables->readings[index][n++] = AddSyllable(*tables, syllableIds, fields[i]);
    }
  });
  ForEachTableLine("numerology/added_phases.txt", [&](std::string_view key, std::string_view rest) {
    auto character = Utf8ToGbk(key);
    if (!character) return;
    const int index = SingleCharIndex(*character.text);
    // The rest is GBK, so its first two bytes are passed as the phase name and the reason after it
    // is ignored. min stops a shorter rest from being over-read.
    const Phase p = PhaseFromName(rest.substr(0, std::min<std::size_t>(2, rest.size())));
    if (index >= 0 && p != Phase::kNone && tables->element[index] == 0)
      tables->element[index] = static_cast<std::uint8_t>(p);
  });
  ForEachDataLine(EmbeddedFile("numerology/surnames_as_written.txt"), [&](std::string_view line, int) {
    auto gbk = Utf8ToGbk(line);
    if (!gbk) return;
    for (std::string_view c : SplitChars(*gbk.text)) {
      if (const int index = SingleCharIndex(c); index >= 0) tables->surnameAsWritten[index] = true;
    }
  });
  // "繁 简": where a table lacks the character, the entry of its simplified
  // form. Every simplified form is a GB2312 character, never itself listed.
  ForEachTableLine("numerology/simplified.txt", [&](std::string_view key, std::string_view simplified) {
    auto character = Utf8ToGbk(key);
    if (!character) return;
    const int to = SingleCharIndex(*character.text), from = SingleCharIndex(simplified);
    if (to < 0 || from < 0) return;
    // The numerology count is copied only when the character has neither count. A character with
    // its own modern count keeps numerology 0, and NumerologyStrokes then falls back to that
    // modern count.
    if (tables->numerology[to] == 0 && tables->modern[to] == 0)
      tables->numerology[to] = tables->numerology[from];
    if (tables->modern[to] == 0) tables->modern[to] = tables->modern[from];
    if (tables->element[to] == 0) tables->element[to] = tables->element[from];
    if (tables->readings[to][0] == 0) tables->readings[to] = tables->readings[from];
  });
  return tables;
}

const CharTables& Tables() {
  // Built on the heap and held by a static pointer, so the roughly 430 KB of arrays are built once
  // and never copied or put on the stack.
  static const std::unique_ptr<CharTables> tables = BuildTables();
  return *tables;
}

// True when text is one or more two-byte characters and nothing else.
bool IsWholeCharacters(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += 2) {
    if (CodeIndex(text.substr(i)) < 0) return false;
  }
  return !text.empty();
}

}  // namespace

void PrepareCharTables() { Tables(); }

int ModernStrokes(std::string_view text) {
  // A first byte below 0x7F gives 0 at once, and only the first character of longer text is looked
  // up.
  if (text.empty() || static_cast<unsigned char>(text[0]) < 0x7F) return 0;
  const int index = CodeIndex(text);
  return index < 0 ? 0 : Tables().modern[index];
}

// The numerology count is used only for exactly one character. Otherwise, or when that count is 0,
// the modern count of the first character is returned.
int NumerologyStrokes(std::string_view text) {
  const int index = SingleCharIndex(text);
  if (index >= 0) {
    const CharTables& tables = Tables();
    if (tables.numerology[index] != 0) return tables.numerology[index];
  }
  return ModernStrokes(text);
}

int CharElementIndex(std::string_view text) {
  const int index = SingleCharIndex(text);
  if (index >= 0) return Tables().element[index];
  if (!IsWholeCharacters(text)) return 0;
  // Several characters: side by side in a list, on a character boundary.
  int result = 0;
  const CharTables& tables = Tables();
  // Several characters count as one unit only when found at an even offset; a hit at an odd offset
  // straddles two characters. break leaves only this list, so a later phase's hit replaces an
  // earlier one.
  for (int p = 1; p < kPhaseCount; ++p) {
    const std::string& list = tables.elementLists[p];
    for (std::size_t pos = list.find(text); pos != std::string::npos; pos = list.find(text, pos + 1)) {
      if (pos % 2 == 0) {
        result = p;
        break;
      }
    }
  }
  return result;
}

Phase CharPhase(std::string_view text) { return PhaseFromIndex(CharElementIndex(text)); }

std::string CharElement(std::string_view text) { return std::string(kPhaseNames[CharElementIndex(text)]); }

namespace {

void AppendNameElements(std::string& out, std::string_view part) {
  // Up to two bytes means one lookup; an empty part is included and adds kPhaseNames[0]. Up to
  // four bytes looks up the first and last two bytes, which overlap for a three-byte part. Longer
  // parts add nothing.
  if (part.size() <= 2) {
    out += kPhaseNames[CharElementIndex(part)];
  } else if (part.size() <= 4) {
    out += kPhaseNames[CharElementIndex(part.substr(0, 2))];
    out += kPhaseNames[CharElementIndex(part.substr(part.size() - 2))];
  }
}

}  // namespace

std::string NameElements(std::string_view surname, std::string_view given) {
  std::string out;
  AppendNameElements(out, surname);
  AppendNameElements(out, given);
  return out;
}

std::string PinyinOfText(std::string_view text) {
  const CharTables& tables = Tables();
  std::string out;
  bool first = true;
  // Every unit except a lone lead byte gets a slot, separated by a blank, holding its first
  // toneless reading. A one-byte or unknown character leaves its slot empty, so an ASCII letter
  // between two known characters gives "zhang  san" with two blanks.
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    const bool loneLead = length == 1 && IsLeadByte(static_cast<unsigned char>(text[pos]));
    if (!loneLead) {
      if (!first) out.push_back(' ');
      first = false;
      const int index = length == 2 ? CodeIndex(text.substr(pos, 2)) : -1;
      if (index >= 0) out += tables.plain[tables.readings[index][0]];
    }
    pos += length;
  }
  return out;
}

std::vector<std::string> PinyinReadings(std::string_view character) {
  std::vector<std::string> out;
  const int index = SingleCharIndex(character);
  if (index < 0) return out;
  const CharTables& tables = Tables();
  for (std::uint16_t id : tables.readings[index]) {
    // Keeps at most three toneless readings and drops repeats: zhang1 and zhang3 yield a single
    // "zhang".
    if (id == 0 || static_cast<int>(out.size()) == kMaxPlainReadings) continue;
    if (std::find(out.begin(), out.end(), tables.plain[id]) == out.end()) out.push_back(tables.plain[id]);
  }
  return out;
}

std::vector<std::string> TonedReadings(std::string_view character) {
  std::vector<std::string> out;
  const int index = SingleCharIndex(character);
  if (index < 0) return out;
  const CharTables& tables = Tables();
  for (std::uint16_t id : tables.readings[index]) {
    if (id != 0) out.push_back(tables.syllables[id]);
  }
  return out;
}

namespace {

std::string Traditional(std::string_view text, bool surname) {
  const CharTables& tables = Tables();
  std::string out(text);
  for (std::size_t pos = 0; pos < out.size();) {
    const std::size_t length = CharLengthAt(out, pos);
    if (length == 2) {
      const int index = CodeIndex(std::string_view(out).substr(pos, 2));
      // Both forms are two GBK bytes, so the bytes are replaced in place and positions after pos
      // stay valid. In surname mode, characters flagged as written are left alone.
      if (index >= 0 && tables.traditional[index] != 0 && !(surname && tables.surnameAsWritten[index])) {
        out[pos] = static_cast<char>(tables.traditional[index] >> 8);
        out[pos + 1] = static_cast<char>(tables.traditional[index] & 0xFF);
      }
    }
    pos += length;
  }
  return out;
}

}  // namespace

std::string TraditionalForm(std::string_view text) { return Traditional(text, false); }

std::string TraditionalSurname(std::string_view surname) { return Traditional(surname, true); }

std::string TraditionalName(std::string_view surname, std::string_view given) {
  // Surname and given name are converted separately so that the as-written rule applies only to
  // the surname.
  return TraditionalSurname(surname) + TraditionalForm(given);
}

std::string_view FirstUnknownChar(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    const std::string_view c = text.substr(pos, length);
    // Returns a view into text of the first one-byte character or character with no stroke count,
    // or an empty view when every character is known.
    if (length == 1 || NumerologyStrokes(c) == 0) return c;
    pos += length;
  }
  return {};
}

}  // namespace qorvel
