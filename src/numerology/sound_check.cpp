#include "numerology/sound_check.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "numerology/char_tables.h"
#include "numerology/name_pinyin.h"

namespace qorvel {
namespace {

constexpr std::size_t kMaxWordSyllables = 4;
constexpr int kNeutralTone = 5;

struct Word {
  std::string word, pinyin;
  SoundKind kind = SoundKind::Mocking;
  bool strong = false;
  std::array<int, kMaxWordSyllables> tones{};
};

// A syllable as the check compares it: an id of its toneless form among the
// table's syllables (0: none of them) and its tone.
struct Syllable {
  std::uint16_t id = 0;
  std::uint8_t tone = 0;
};

struct SoundTable {
  std::vector<Word> words;
  std::unordered_map<std::string, std::uint16_t> ids;        // toneless syllable -> id (from 1)
  std::unordered_map<std::uint64_t, std::vector<int>> runs;  // packed ids of a run -> words
  // The first reading of every two-byte GBK character, by (lead << 8 | trail).
  std::vector<Syllable> byCode = std::vector<Syllable>(0x10000);
};

std::uint64_t Pack(const Syllable* run, std::size_t length) {
  std::uint64_t key = length;
  for (std::size_t i = 0; i < length; ++i) key = key << 16 | run[i].id;
  return key;
}

bool KindFromName(std::string_view name, SoundKind& kind) {
  static constexpr std::pair<std::string_view, SoundKind> kKinds[] = {
      {"vulgar", SoundKind::Vulgar},   {"insult", SoundKind::Insult}, {"unlucky", SoundKind::Unlucky},
      {"mocking", SoundKind::Mocking}, {"joke", SoundKind::Joke},     {"phrase", SoundKind::Phrase}};
  for (const auto& [text, value] : kKinds) {
    if (text == name) {
      kind = value;
      return true;
    }
  }
  return false;
}

Syllable Lookup(const SoundTable& table, std::string_view toned) {
  const std::string_view plain = Toneless(toned);
  auto found = table.ids.find(std::string(plain));
  if (found == table.ids.end()) return {};
  const int tone = plain.size() < toned.size() ? toned.back() - '0' : kNeutralTone;
  return {found->second, static_cast<std::uint8_t>(tone)};
}

std::unique_ptr<SoundTable> BuildTable() {
  auto table = std::make_unique<SoundTable>();
  // "du4 zi5 teng2 肚子疼 joke !"
  ForEachDataLine(EmbeddedFile("numerology/unwanted_sounds.txt"), [&](std::string_view utf8, int) {
    auto line = Utf8ToGbk(utf8);
    if (!line) return;
    std::vector<std::string_view> fields = SplitAligned(*line.text, " ");
    Word w;
    if (!fields.empty() && fields.back() == "!") {
      w.strong = true;
      fields.pop_back();
    }
    if (fields.size() < 4 || !KindFromName(fields.back(), w.kind)) return;
    const std::string_view word = fields[fields.size() - 2];
    const std::size_t length = fields.size() - 2;
    if (length > kMaxWordSyllables || CharCount(word) != length) return;
    w.word = word;
    std::array<Syllable, kMaxWordSyllables> run{};
    for (std::size_t i = 0; i < length; ++i) {
      const std::string_view plain = Toneless(fields[i]);
      if (plain.size() == fields[i].size()) return;  // no tone
      auto [it, added] =
          table->ids.emplace(std::string(plain), static_cast<std::uint16_t>(table->ids.size() + 1));
      run[i] = {it->second, static_cast<std::uint8_t>(fields[i].back() - '0')};
      w.tones[i] = run[i].tone;
      if (i > 0) w.pinyin.push_back(' ');
      w.pinyin += plain;
    }
    table->runs[Pack(run.data(), length)].push_back(static_cast<int>(table->words.size()));
    table->words.push_back(std::move(w));
  });
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char c[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::vector<std::string> readings = TonedReadings(std::string_view(c, 2));
      if (!readings.empty()) table->byCode[lead << 8 | trail] = Lookup(*table, readings.front());
    }
  }
  return table;
}

const SoundTable& Table() {
  static const std::unique_ptr<SoundTable> table = BuildTable();
  return *table;
}

// Appends the syllables of the given name's characters to name (up to its
// size); count is the number held.
template <std::size_t N>
void AppendGiven(const SoundTable& table, std::array<Syllable, N>& name, std::size_t& count,
                 std::string_view given) {
  for (std::size_t pos = 0; pos < given.size() && count < N;) {
    const std::size_t length = CharLengthAt(given, pos);
    if (length == 2) {
      name[count++] = table.byCode[static_cast<unsigned char>(given[pos]) << 8 |
                                   static_cast<unsigned char>(given[pos + 1])];
    } else if (!IsLeadByte(static_cast<unsigned char>(given[pos]))) {
      name[count++] = {};
    }
    pos += length;
  }
}

// Whether the word's tones fit the run's (a neutral tone fits any).
bool SameTones(const Word& w, const Syllable* run, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (w.tones[i] != kNeutralTone && w.tones[i] != run[i].tone) return false;
  }
  return true;
}

}  // namespace

std::optional<SoundMatch> SoundCheck(std::string_view surname, std::string_view given) {
  const SoundTable& table = Table();
  // The surname's syllables are read once per surname text; the generator asks
  // for one surname many times over.
  thread_local bool read = false;
  thread_local std::string lastSurname;
  thread_local std::vector<Syllable> surnameSyllables;
  if (!read || lastSurname != surname) {
    read = true;
    lastSurname = surname;
    surnameSyllables.clear();
    for (const std::string& s : SurnameTones(surname)) surnameSyllables.push_back(Lookup(table, s));
  }
  std::array<Syllable, 16> name{};
  std::size_t count = 0;
  for (const Syllable& s : surnameSyllables) {
    if (count < name.size()) name[count++] = s;
  }
  const std::size_t firstGiven = count;
  AppendGiven(table, name, count, given);
  // The longest word heard names the name best (肚脐眼 before 肚脐); at one
  // length a same-tone word comes before a strong word in other tones.
  for (std::size_t length = kMaxWordSyllables; length >= 2; --length) {
    const Word* other = nullptr;
    for (std::size_t start = 0; start + length <= count; ++start) {
      if (start + length <= firstGiven) continue;  // inside the surname
      bool known = true;
      for (std::size_t i = start; i < start + length && known; ++i) known = name[i].id != 0;
      if (!known) continue;
      auto found = table.runs.find(Pack(&name[start], length));
      if (found == table.runs.end()) continue;
      for (int index : found->second) {
        const Word& w = table.words[index];
        if (SameTones(w, &name[start], length)) return SoundMatch{w.word, w.pinyin, w.kind, true};
        if (w.strong && !other) other = &w;
      }
    }
    if (other) return SoundMatch{other->word, other->pinyin, other->kind, false};
  }
  return std::nullopt;
}

std::string SoundWarning(std::string_view surname, std::string_view given, const SoundMatch& match) {
  const char* kind = "";
  const char* why = "容易招人取笑";
  switch (match.kind) {
    case SoundKind::Vulgar:
      kind = "不雅之词";
      break;
    case SoundKind::Insult:
      kind = "骂人的话";
      break;
    case SoundKind::Unlucky:
      kind = "不吉之词";
      why = "寓意不祥";
      break;
    case SoundKind::Mocking:
      kind = "易被取笑的词";
      break;
    case SoundKind::Joke:
      kind = "流传已久的笑话名";
      break;
    case SoundKind::Phrase:
      kind = "现成的词语";
      why = "听来不像人名";
      break;
  }
  return Gbk("注意：「") + std::string(surname) + std::string(given) + Gbk("」读来与“") + match.word +
         Gbk(match.sameTones ? "”同音（" : "”音近（") + Gbk(kind) + Gbk("），") + Gbk(why) +
         Gbk("，不宜取用。");
}

std::size_t UnwantedSoundCount() { return Table().words.size(); }

}  // namespace qorvel
