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
  bool strong = false;      // matched in any tones
  bool neutralEnd = false;  // ends in a neutral tone: also matched in any tones
  bool near = false;        // a two-syllable full name one tone away is heard as it
  bool narrow = false;      // one of the narrow check's words
  std::size_t length = 0;
  std::array<int, kMaxWordSyllables> tones{};
};

// A syllable as the check compares it: an id of its toneless form (0: no
// reading) and its tone.
struct Syllable {
  std::uint16_t id = 0;
  std::uint8_t tone = 0;
};

// Words of one table, found by the packed ids of their syllables.
struct WordTable {
  std::vector<Word> words;
  std::unordered_map<std::uint64_t, std::vector<int>> runs;
};

struct SoundTable {
  WordTable unwanted, heard, people;
  std::unordered_map<std::string, int> peopleByText;   // GBK full name -> index in people
  std::unordered_map<std::string, std::uint16_t> ids;  // toneless syllable -> id (from 1)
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
      {"vulgar", SoundKind::Vulgar},   {"insult", SoundKind::Insult},     {"unlucky", SoundKind::Unlucky},
      {"mocking", SoundKind::Mocking}, {"joke", SoundKind::Joke},         {"phrase", SoundKind::Phrase},
      {"place", SoundKind::Place},     {"leader", SoundKind::Leader},     {"traitor", SoundKind::Traitor},
      {"fallen", SoundKind::Fallen},   {"criminal", SoundKind::Criminal}, {"banned", SoundKind::Banned},
  };
  for (const auto& [text, value] : kKinds) {
    if (text == name) {
      kind = value;
      return true;
    }
  }
  return false;
}

std::uint16_t IdOf(SoundTable& table, std::string_view plain) {
  auto [it, added] = table.ids.emplace(std::string(plain), static_cast<std::uint16_t>(table.ids.size() + 1));
  return it->second;
}

Syllable Lookup(const SoundTable& table, std::string_view toned) {
  const std::string_view plain = Toneless(toned);
  auto found = table.ids.find(std::string(plain));
  if (found == table.ids.end()) return {};
  const int tone = plain.size() < toned.size() ? toned.back() - '0' : kNeutralTone;
  return {found->second, static_cast<std::uint8_t>(tone)};
}

// Reads a table of lines "syl1 syl2 ... WORD TAG [!]" into words. With
// kindFromTag the tag names the kind; otherwise every word is of `kind`.
void ReadWords(SoundTable& table, WordTable& into, std::string_view file, bool kindFromTag, SoundKind kind,
               bool narrow = false) {
  ForEachDataLine(EmbeddedFile(file), [&](std::string_view utf8, int) {
    auto line = Utf8ToGbk(utf8);
    if (!line) return;
    std::vector<std::string_view> fields = SplitAligned(*line.text, " ");
    Word w;
    w.kind = kind;
    w.narrow = narrow;
    if (!fields.empty() && fields.back() == "!") {
      w.strong = true;
      fields.pop_back();
    } else if (!fields.empty() && fields.back() == "~") {
      w.near = true;
      fields.pop_back();
    }
    if (fields.size() < 4 || (kindFromTag && !KindFromName(fields.back(), w.kind))) return;
    const std::string_view word = fields[fields.size() - 2];
    const std::size_t length = fields.size() - 2;
    if (length > kMaxWordSyllables || CharCount(word) != length) return;
    w.word = word;
    w.length = length;
    std::array<Syllable, kMaxWordSyllables> run{};
    for (std::size_t i = 0; i < length; ++i) {
      const std::string_view plain = Toneless(fields[i]);
      if (plain.size() == fields[i].size()) return;  // no tone
      run[i] = {IdOf(table, plain), static_cast<std::uint8_t>(fields[i].back() - '0')};
      w.tones[i] = run[i].tone;
      if (i > 0) w.pinyin.push_back(' ');
      w.pinyin += plain;
    }
    // A noun that ends in a neutral tone (孙子, 疯子) is heard whatever the
    // tones of the name's syllables.
    w.neutralEnd = w.tones[length - 1] == kNeutralTone;
    into.runs[Pack(run.data(), length)].push_back(static_cast<int>(into.words.size()));
    into.words.push_back(std::move(w));
  });
}

std::unique_ptr<SoundTable> BuildTable() {
  auto table = std::make_unique<SoundTable>();
  ReadWords(*table, table->unwanted, "numerology/unwanted_sounds.txt", true, SoundKind::Mocking, true);
  ReadWords(*table, table->unwanted, "numerology/unwanted_nouns.txt", true, SoundKind::Mocking);
  ReadWords(*table, table->heard, "numerology/heard_words.txt", false, SoundKind::Word);
  ReadWords(*table, table->people, "numerology/shared_names.txt", true, SoundKind::Leader);
  for (std::size_t i = 0; i < table->people.words.size(); ++i) {
    table->peopleByText.emplace(table->people.words[i].word, static_cast<int>(i));
  }
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char c[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      const std::vector<std::string> readings = TonedReadings(std::string_view(c, 2));
      if (readings.empty()) continue;
      // Every syllable gets an id: the repeat check compares any two.
      for (const std::string& r : readings) IdOf(*table, Toneless(r));
      table->byCode[lead << 8 | trail] = Lookup(*table, readings.front());
    }
  }
  return table;
}

const SoundTable& Table() {
  static const std::unique_ptr<SoundTable> table = BuildTable();
  return *table;
}

// Appends the syllables of the given name to name (up to its size): the
// word-reading table's for a two-character word, else each character's first
// reading; count is the number held.
template <std::size_t N>
void AppendGiven(const SoundTable& table, std::array<Syllable, N>& name, std::size_t& count,
                 std::string_view given, bool byWord) {
  if (const std::vector<std::string>* reading = byWord ? WordReading(given) : nullptr) {
    for (const std::string& s : *reading) {
      if (count < N) name[count++] = Lookup(table, s);
    }
    return;
  }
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

// How many of the run's syllables differ in tone from the word's (a neutral
// tone of the word differs from none).
std::size_t ToneDifferences(const Word& w, const Syllable* run, std::size_t length) {
  std::size_t differ = 0;
  for (std::size_t i = 0; i < length; ++i) differ += w.tones[i] != kNeutralTone && w.tones[i] != run[i].tone;
  return differ;
}

bool AllKnown(const Syllable* run, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (run[i].id == 0) return false;
  }
  return true;
}

// The word of `words` the run is heard as: same tones first, then a strong
// word in other tones, or with oneToneAway a word marked so whose tones
// differ in one syllable only. The narrow check knows only the narrow words and matches a
// neutral ending only in its own place.
const Word* Heard(const WordTable& words, const Syllable* run, std::size_t length, bool& sameTones,
                  bool narrowCheck = false, bool oneToneAway = false) {
  if (!AllKnown(run, length)) return nullptr;
  auto found = words.runs.find(Pack(run, length));
  if (found == words.runs.end()) return nullptr;
  const Word* other = nullptr;
  for (int index : found->second) {
    const Word& w = words.words[index];
    if (narrowCheck && !w.narrow) continue;
    if (SameTones(w, run, length)) {
      sameTones = true;
      return &w;
    }
    const bool near = oneToneAway && w.near && ToneDifferences(w, run, length) <= 1;
    if ((w.strong || near || (w.neutralEnd && !narrowCheck)) && !other) other = &w;
  }
  sameTones = false;
  return other;
}

SoundMatch MatchOf(const Word& w, bool sameTones) { return SoundMatch{w.word, w.pinyin, w.kind, sameTones}; }

// The GBK character of the given name at syllable `index` (0-based), or the
// empty text.
std::string GivenChar(std::string_view given, std::size_t index) {
  std::size_t at = 0;
  for (std::size_t pos = 0; pos < given.size();) {
    const std::size_t length = CharLengthAt(given, pos);
    if (length == 1 && IsLeadByte(static_cast<unsigned char>(given[pos]))) break;
    if (at++ == index) return std::string(given.substr(pos, length));
    pos += length;
  }
  return {};
}

std::string ToneLessOfId(const SoundTable& table, std::uint16_t id) {
  for (const auto& [text, value] : table.ids) {
    if (value == id) return text;
  }
  return {};
}

}  // namespace

std::optional<SoundMatch> SoundCheck(std::string_view surname, std::string_view given, SoundLists lists) {
  const bool narrow = lists == SoundLists::Narrow;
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
  AppendGiven(table, name, count, given, !narrow);
  const std::size_t givenCount = count - firstGiven;
  if (givenCount == 0) return std::nullopt;

  // A listed person, by the characters or by the sound of the whole name.
  if (firstGiven > 0 && !narrow) {
    if (auto found = table.peopleByText.find(std::string(surname) + std::string(given));
        found != table.peopleByText.end()) {
      return MatchOf(table.people.words[found->second], true);
    }
    if (count <= kMaxWordSyllables) {
      bool same = false;
      const Word* person = Heard(table.people, name.data(), count, same);
      if (person && same) return MatchOf(*person, true);
    }
  }

  // A full name of two syllables is heard as one word: a word marked so is
  // heard one tone away too (谭曦 as 叹息, 范莎 as 犯傻).
  const bool wholeWord = !narrow && firstGiven == 1 && count == 2;
  // The longest word heard names the name best (肚脐眼 before 肚脐); at one
  // length a same-tone word comes before a strong word in other tones.
  for (std::size_t length = kMaxWordSyllables; length >= 2; --length) {
    const Word* other = nullptr;
    for (std::size_t start = 0; start + length <= count; ++start) {
      if (start + length <= firstGiven) continue;  // inside the surname
      bool same = false;
      const Word* w = Heard(table.unwanted, &name[start], length, same, narrow, wholeWord);
      if (!w) continue;
      if (same) return MatchOf(*w, true);
      if (!other) other = w;
    }
    if (other) return MatchOf(*other, false);
  }
  if (narrow) return std::nullopt;

  // The given name alone heard as a common word.
  if (givenCount == 2) {
    bool same = false;
    const Word* w = Heard(table.heard, &name[firstGiven], 2, same);
    if (w && same) return MatchOf(*w, true);
  }

  // A syllable of the given name that repeats the surname's.
  for (std::size_t g = firstGiven; g < count; ++g) {
    for (std::size_t s = 0; s < firstGiven; ++s) {
      if (name[g].id != 0 && name[g].id == name[s].id) {
        return SoundMatch{GivenChar(given, g - firstGiven), ToneLessOfId(table, name[g].id),
                          SoundKind::Repeat, name[g].tone == name[s].tone};
      }
    }
  }
  return std::nullopt;
}

std::string SoundWarning(std::string_view surname, std::string_view given, const SoundMatch& match) {
  const std::string name = std::string(surname) + std::string(given);
  const char* person = nullptr;
  switch (match.kind) {
    case SoundKind::Repeat:
      return Gbk("注意：「") + name + Gbk("」名中的“") + match.word + Gbk("”与姓“") + std::string(surname) +
             Gbk(match.sameTones ? "”同音" : "”音近") + Gbk("（") + match.pinyin +
             Gbk("），读来重复拗口，不宜取用。");
    case SoundKind::Leader:
      person = "国家领导人";
      break;
    case SoundKind::Traitor:
      person = "历史上声名狼藉的人物";
      break;
    case SoundKind::Fallen:
      person = "落马官员";
      break;
    case SoundKind::Criminal:
      person = "知名罪犯";
      break;
    case SoundKind::Banned:
      person = "被封杀的劣迹艺人";
      break;
    default:
      break;
  }
  if (person) {
    const bool sameText = match.word == name;
    return Gbk("注意：「") + name + Gbk(sameText ? "」与" : "」读来与") + Gbk(person) + Gbk("“") +
           match.word + Gbk(sameText ? "”同名" : "”同名同音") + Gbk("，难免被人联想，不宜取用。");
  }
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
    case SoundKind::Place:
      kind = "人人皆知的地名";
      why = "听来不像人名";
      break;
    case SoundKind::Word:
      kind = "常用词";
      why = "听来不像人名";
      break;
    default:
      break;
  }
  if (match.kind == SoundKind::Word) {
    // The given name alone: it may be the word itself (海航) or sound like it.
    const std::string heard = match.word == given
                                  ? Gbk("”正是") + Gbk(kind) + Gbk("“") + match.word + Gbk("”")
                                  : Gbk("”读来与“") + match.word + Gbk("”同音（") + Gbk(kind) + Gbk("）");
    return Gbk("注意：「") + name + Gbk("」的名字“") + std::string(given) + heard + Gbk("，") + Gbk(why) +
           Gbk("，不宜取用。");
  }
  return Gbk("注意：「") + name + Gbk("」读来与“") + match.word +
         Gbk(match.sameTones ? "”同音（" : "”音近（") + Gbk(kind) + Gbk("），") + Gbk(why) +
         Gbk("，不宜取用。");
}

std::size_t UnwantedSoundCount() { return Table().unwanted.words.size(); }
std::size_t HeardWordCount() { return Table().heard.words.size(); }
std::size_t SharedNameCount() { return Table().people.words.size(); }

}  // namespace qorvel
