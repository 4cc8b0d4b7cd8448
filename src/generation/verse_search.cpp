#include "generation/verse_search.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {
namespace {

// The GBK bytes of the marks, written as bytes so that the build's index
// generator needs no conversion table.
constexpr std::string_view kVerseMarks[] = {
    "\xA3\xAC",  // ，
    "\xA1\xA3",  // 。
    "\xA3\xBF",  // ？
    "\xA3\xA1",  // ！
    "\xA3\xBB",  // ；
    "\xA3\xBA",  // ：
    "\xA1\xA1",  // the full-width blank
};
constexpr std::string_view kNoteOpen = "\xA3\xA8";   // （
constexpr std::string_view kNoteClose = "\xA3\xA9";  // ）

// Marks of a lost character in the texts of the corpus.
constexpr std::string_view kLostMarks[] = {
    "\xA1\xF5",  // □
    "\xA3\xDF",  // ＿
    "_",
};

bool IsVerseMark(std::string_view c) {
  for (std::string_view mark : kVerseMarks) {
    if (c == mark) return true;
  }
  return false;
}

// A two-byte character as a 16-bit code; 0 for anything else.
std::uint32_t CharCode(std::string_view c) {
  if (c.size() != 2) return 0;
  return (static_cast<std::uint32_t>(static_cast<unsigned char>(c[0])) << 8) |
         static_cast<unsigned char>(c[1]);
}

struct PoemFields {
  std::string_view title, author, text;
  std::size_t textOffset = 0;  // in the line
};

bool ParseFields(std::string_view line, PoemFields& p) {
  const std::size_t bar1 = FindAligned(line, "|");
  if (bar1 == std::string_view::npos) return false;
  const std::size_t bar2 = FindAligned(line, "|", bar1 + 1);
  if (bar2 == std::string_view::npos) return false;
  p.title = line.substr(0, bar1);
  p.author = line.substr(bar1 + 1, bar2 - bar1 - 1);
  p.text = line.substr(bar2 + 1);
  p.textOffset = bar2 + 1;
  return true;
}

// Calls visit(start, end, codes) for every verse of a poem text: the byte
// range from its first character to the end of its last (notes inside
// included) and the codes of its characters outside notes. Verses without
// characters and verses longer than kLongestSourceVerse are passed over.
template <typename Visit>
void ForEachVerse(std::string_view text, Visit&& visit) {
  std::vector<std::uint32_t> codes;
  std::size_t start = 0, end = 0;
  bool inNote = false, lost = false;
  auto finish = [&] {
    if (!codes.empty() && codes.size() <= kLongestSourceVerse && !lost) visit(start, end, codes);
    codes.clear();
    lost = false;
  };
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t length = CharLengthAt(text, pos);
    const std::string_view c = text.substr(pos, length);
    if (inNote) {
      if (c == kNoteClose) inNote = false;
      end = pos + length;
    } else if (c == kNoteOpen) {
      inNote = true;
    } else if (IsVerseMark(c)) {
      finish();
    } else {
      if (codes.empty()) start = pos;
      for (std::string_view mark : kLostMarks) lost = lost || c == mark;
      codes.push_back(CharCode(c));
      end = pos + length;
    }
    pos += length;
  }
  finish();
}

// The characters of a given name as codes: one or two, else none.
std::vector<std::uint32_t> NameCodes(std::string_view given) {
  std::vector<std::uint32_t> codes;
  for (std::string_view c : SplitChars(TrimBlanks(given))) {
    const std::uint32_t code = CharCode(c);
    if (code == 0) return {};
    codes.push_back(code);
  }
  if (codes.size() > 2) return {};
  return codes;
}

bool CodesHold(const std::vector<std::uint32_t>& verse, const std::vector<std::uint32_t>& name) {
  if (name.empty()) return false;
  std::size_t i = 0;
  for (std::uint32_t code : verse) {
    if (code == name[i] && ++i == name.size()) return true;
  }
  return false;
}

// True when two characters side by side from position `i` of a verse of
// `length` characters can be one word: a classical verse breaks into words
// of two characters with the rest at its end (五言 2+3, 七言 2+2+3, 四言 and
// 六言 pairs), so 书宜 in 焚却蜀书宜不读 spans two words and is no word.
bool WordAt(std::size_t i, std::size_t length) {
  switch (length) {
    case 4:
    case 6:
      return i % 2 == 0;
    case 5:
      return i == 0 || i >= 2;
    case 7:
      return i == 0 || i == 2 || i >= 4;
    default:
      return true;
  }
}

// Words that deny what follows them (不知远, 不可游): a name right after one
// means its opposite in that verse. GBK codes of 不 未 无 非 莫 岂 弗 勿 难.
constexpr std::uint32_t kNegations[] = {0xB2BB, 0xCEB4, 0xCEDE, 0xB7C7, 0xC4AA,
                                        0xC6F1, 0xB8A5, 0xCEF0, 0xC4D1};

bool Negated(const std::vector<std::uint32_t>& verse, std::size_t i) {
  if (i == 0) return false;
  for (std::uint32_t n : kNegations) {
    if (verse[i - 1] == n) return true;
  }
  return false;
}

// A verse's tier outweighs any poet's rank.
constexpr long kTierStep = 1'000'000;

// How well the one character at `at` stands in the verse: 0 when it forms a
// listed word with the other character of its beat, else 1. A two-character
// name at `at` is a word of its beat already: 0.
int WordTier(const std::vector<std::uint32_t>& verse, std::size_t at, std::size_t length,
             const VerseWords& words) {
  if (length != 1 || words.Size() == 0) return 0;
  if (at > 0 && WordAt(at - 1, verse.size()) && words.Holds(verse[at - 1], verse[at])) return 0;
  if (at + 1 < verse.size() && WordAt(at, verse.size()) && words.Holds(verse[at], verse[at + 1])) return 0;
  return 1;
}

// The best tier of the name in the verse; -1 when the verse does not hold it.
int NameTier(const std::vector<std::uint32_t>& verse, const std::vector<std::uint32_t>& name,
             const UnwantedSubjects& unwanted, const VerseWords& words) {
  int best = -1;
  for (std::size_t i = 0; i + name.size() <= verse.size(); ++i) {
    if (verse[i] != name[0] || Negated(verse, i)) continue;
    if (name.size() == 2 && (verse[i + 1] != name[1] || !WordAt(i, verse.size()))) continue;
    if (unwanted.InsideName(verse, i, name.size())) continue;
    const int tier = WordTier(verse, i, name.size(), words);
    if (best < 0 || tier < best) best = tier;
  }
  return best;
}

std::string WithoutNotes(std::string_view raw) {
  std::string out;
  bool inNote = false;
  for (std::size_t pos = 0; pos < raw.size();) {
    const std::size_t length = CharLengthAt(raw, pos);
    const std::string_view c = raw.substr(pos, length);
    if (inNote) {
      inNote = c != kNoteClose;
    } else if (c == kNoteOpen) {
      inNote = true;
    } else {
      out.append(c);
    }
    pos += length;
  }
  return out;
}

}  // namespace

// A UTF-8 text without its ASCII blanks at either end.
static std::string_view TrimAscii(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

UnwantedSubjects::UnwantedSubjects(std::string_view list) {
  ForEachDataLine(list, [this](std::string_view line, int) {
    line = TrimAscii(line.substr(0, line.find('#')));
    const std::size_t blank = line.find(' ');
    const std::string_view kind = line.substr(0, blank);
    const std::string_view word =
        blank == std::string_view::npos ? std::string_view() : TrimAscii(line.substr(blank));
    ConversionResult gbk = Utf8ToGbk(word);
    if (word.empty() || !gbk || (kind != "title" && kind != "verse" && kind != "poet" && kind != "name")) {
      ++errors_;
      return;
    }
    if (kind == "name") {
      std::vector<std::uint32_t> codes;
      for (std::string_view c : SplitChars(*gbk.text)) codes.push_back(CharCode(c));
      names_.push_back(std::move(codes));
      return;
    }
    (kind == "title" ? titleWords_ : kind == "verse" ? verseWords_ : poets_).push_back(std::move(*gbk.text));
  });
}

bool UnwantedSubjects::UnwantedPoet(std::string_view poet) const {
  for (const std::string& name : poets_) {
    if (poet == name) return true;
  }
  return false;
}

bool UnwantedSubjects::InsideName(const std::vector<std::uint32_t>& verse, std::size_t at,
                                  std::size_t length) const {
  for (const std::vector<std::uint32_t>& name : names_) {
    // A name standing at `start` touches the stretch when the two overlap.
    const std::size_t first = at + 1 > name.size() ? at + 1 - name.size() : 0;
    for (std::size_t start = first; start < at + length && start + name.size() <= verse.size(); ++start) {
      if (std::equal(name.begin(), name.end(), verse.begin() + static_cast<std::ptrdiff_t>(start)))
        return true;
    }
  }
  return false;
}

bool UnwantedSubjects::Unwanted(std::string_view title, std::string_view text) const {
  if (HasLostCharacter(title)) return true;  // a title with a gap (《□□》) names nothing
  for (const std::string& word : titleWords_) {
    if (ContainsAligned(title, word)) return true;
  }
  for (const std::string& word : verseWords_) {
    if (ContainsAligned(text, word)) return true;
  }
  return false;
}

bool HasLostCharacter(std::string_view verse) {
  for (std::string_view c : SplitChars(verse)) {
    for (std::string_view mark : kLostMarks) {
      if (c == mark) return true;
    }
  }
  return false;
}

VerseWords::VerseWords(std::string_view list) {
  ForEachDataLine(list, [this](std::string_view line, int) {
    ConversionResult gbk = Utf8ToGbk(TrimAscii(line));
    if (!gbk) return;
    const std::vector<std::string_view> chars = SplitChars(*gbk.text);
    if (chars.size() == 2 && CharCode(chars[0]) && CharCode(chars[1]))
      words_.insert(CharCode(chars[0]) << 16 | CharCode(chars[1]));
  });
}

PoetRanks::PoetRanks(std::string_view poetList) {
  ForEachLine(poetList, [this](std::string_view name, int number) {
    if (!name.empty()) ranks_.emplace(name, number);
    after_ = number + 1;
  });
}

int PoetRanks::Rank(std::string_view poet) const {
  const auto found = ranks_.find(poet);
  return found == ranks_.end() ? after_ : found->second;
}

std::uint32_t GivenNameKey(std::string_view given) {
  const std::vector<std::uint32_t> codes = NameCodes(given);
  if (codes.empty()) return 0;
  return codes[0] << 16 | (codes.size() == 2 ? codes[1] : 0);
}

bool VerseHolds(std::string_view verse, std::string_view given) {
  std::vector<std::uint32_t> codes;
  for (std::string_view c : SplitChars(verse)) codes.push_back(CharCode(c));
  return CodesHold(codes, NameCodes(given));
}

VerseSpot ScanVerse(std::string_view corpus, const PoetRanks& ranks, const UnwantedSubjects& unwanted,
                    std::string_view given, const VerseWords& words) {
  const std::vector<std::uint32_t> name = NameCodes(given);
  VerseSpot best;
  if (name.empty()) return best;
  // The characters' bytes, for a quick test of each line before it is read
  // character by character.
  const std::string_view trimmed = TrimBlanks(given);
  const std::string_view first = trimmed.substr(0, 2);
  const std::string_view second = trimmed.size() > 2 ? trimmed.substr(2, 2) : std::string_view();
  // A verse's order: its tier, then its poet's rank.
  long bestOrder = LONG_MAX;
  PoemFields poem;
  ForEachLine(corpus, [&](std::string_view line, int) {
    if (line.find(first) == std::string_view::npos) return true;
    if (!second.empty() && line.find(second) == std::string_view::npos) return true;
    if (!ParseFields(line, poem)) return true;
    const int rank = ranks.Rank(poem.author);
    if (rank >= bestOrder) return true;
    if (unwanted.Unwanted(poem.title, poem.text) || unwanted.UnwantedPoet(poem.author)) return true;
    const std::size_t textStart = static_cast<std::size_t>(line.data() - corpus.data()) + poem.textOffset;
    ForEachVerse(poem.text, [&](std::size_t start, std::size_t end, const std::vector<std::uint32_t>& codes) {
      const int tier = NameTier(codes, name, unwanted, words);
      if (tier < 0) return;
      const long order = tier * kTierStep + rank;
      if (order >= bestOrder) return;
      bestOrder = order;
      best = {textStart + start, end - start};
    });
    return bestOrder > 1;  // nothing comes before the first poet's first poem
  });
  return best;
}

std::vector<VerseSpot> ScanVerses(std::string_view corpus, const PoetRanks& ranks,
                                  const UnwantedSubjects& unwanted, const std::vector<std::string>& givens,
                                  const VerseWords& words) {
  // Each distinct key gets a slot; the slot keeps the best (tier, rank, line).
  std::unordered_map<std::uint32_t, std::size_t> slotOfKey;
  std::vector<std::size_t> slotOfGiven(givens.size(), SIZE_MAX);
  for (std::size_t i = 0; i < givens.size(); ++i) {
    const std::uint32_t key = GivenNameKey(givens[i]);
    if (key == 0) continue;
    slotOfGiven[i] = slotOfKey.emplace(key, slotOfKey.size()).first->second;
  }
  struct Best {
    long order = LONG_MAX;
    int line = INT_MAX;
    VerseSpot spot;
  };
  std::vector<Best> best(slotOfKey.size());
  // A name at `at` of `length` characters of the verse `codes`.
  auto offer = [&](std::uint32_t key, int rank, int line, VerseSpot spot,
                   const std::vector<std::uint32_t>& codes, std::size_t at, std::size_t length) {
    const auto found = slotOfKey.find(key);
    if (found == slotOfKey.end()) return;
    Best& b = best[found->second];
    if (rank > b.order || unwanted.InsideName(codes, at, length)) return;
    const long order = WordTier(codes, at, length, words) * kTierStep + rank;
    if (std::pair(order, line) < std::pair(b.order, b.line)) b = {order, line, spot};
  };
  PoemFields poem;
  ForEachLine(corpus, [&](std::string_view line, int number) {
    if (!ParseFields(line, poem)) return;
    if (unwanted.Unwanted(poem.title, poem.text) || unwanted.UnwantedPoet(poem.author)) return;
    const int rank = ranks.Rank(poem.author);
    const std::size_t textStart = static_cast<std::size_t>(line.data() - corpus.data()) + poem.textOffset;
    ForEachVerse(poem.text, [&](std::size_t start, std::size_t end, const std::vector<std::uint32_t>& codes) {
      const VerseSpot spot{textStart + start, end - start};
      for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0 || Negated(codes, i)) continue;
        offer(codes[i] << 16, rank, number, spot, codes, i, 1);
        if (i + 1 < codes.size() && codes[i + 1] != 0 && WordAt(i, codes.size()))
          offer(codes[i] << 16 | codes[i + 1], rank, number, spot, codes, i, 2);
      }
    });
  });
  std::vector<VerseSpot> spots(givens.size());
  for (std::size_t i = 0; i < givens.size(); ++i) {
    if (slotOfGiven[i] != SIZE_MAX) spots[i] = best[slotOfGiven[i]].spot;
  }
  return spots;
}

VerseSource SourceAt(std::string_view corpus, VerseSpot spot) {
  if (!spot || spot.offset > corpus.size() || spot.length > corpus.size() - spot.offset) return {};
  const std::size_t lineStart = spot.offset == 0 ? 0 : corpus.rfind('\n', spot.offset - 1) + 1;
  std::size_t lineEnd = corpus.find('\n', spot.offset);
  if (lineEnd == std::string_view::npos) lineEnd = corpus.size();
  std::string_view line = corpus.substr(lineStart, lineEnd - lineStart);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  PoemFields poem;
  if (!ParseFields(line, poem)) return {};
  const std::size_t textStart = lineStart + poem.textOffset;
  if (spot.offset < textStart || spot.offset + spot.length > textStart + poem.text.size()) return {};
  return {WithoutNotes(corpus.substr(spot.offset, spot.length)), std::string(poem.title),
          std::string(poem.author)};
}

}  // namespace qorvel
