#include "generation/verse_search.h"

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
  bool inNote = false;
  auto finish = [&] {
    if (!codes.empty() && codes.size() <= kLongestSourceVerse) visit(start, end, codes);
    codes.clear();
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

VerseSpot ScanVerse(std::string_view corpus, const PoetRanks& ranks, std::string_view given) {
  const std::vector<std::uint32_t> name = NameCodes(given);
  VerseSpot best;
  if (name.empty()) return best;
  // The characters' bytes, for a quick test of each line before it is read
  // character by character.
  const std::string_view trimmed = TrimBlanks(given);
  const std::string_view first = trimmed.substr(0, 2);
  const std::string_view second = trimmed.size() > 2 ? trimmed.substr(2, 2) : std::string_view();
  int bestRank = INT_MAX;
  PoemFields poem;
  ForEachLine(corpus, [&](std::string_view line, int) {
    if (line.find(first) == std::string_view::npos) return true;
    if (!second.empty() && line.find(second) == std::string_view::npos) return true;
    if (!ParseFields(line, poem)) return true;
    const int rank = ranks.Rank(poem.author);
    if (rank >= bestRank) return true;
    const std::size_t textStart = static_cast<std::size_t>(line.data() - corpus.data()) + poem.textOffset;
    bool found = false;
    ForEachVerse(poem.text, [&](std::size_t start, std::size_t end, const std::vector<std::uint32_t>& codes) {
      if (found || !CodesHold(codes, name)) return;
      found = true;
      best = {textStart + start, end - start};
    });
    if (found) bestRank = rank;
    return bestRank > 1;  // nothing comes before the first poet's first poem
  });
  return best;
}

std::vector<VerseSpot> ScanVerses(std::string_view corpus, const PoetRanks& ranks,
                                  const std::vector<std::string>& givens) {
  // Each distinct key gets a slot; the slot keeps the best (rank, line).
  std::unordered_map<std::uint32_t, std::size_t> slotOfKey;
  std::vector<std::size_t> slotOfGiven(givens.size(), SIZE_MAX);
  for (std::size_t i = 0; i < givens.size(); ++i) {
    const std::uint32_t key = GivenNameKey(givens[i]);
    if (key == 0) continue;
    slotOfGiven[i] = slotOfKey.emplace(key, slotOfKey.size()).first->second;
  }
  struct Best {
    int rank = INT_MAX;
    int line = INT_MAX;
    VerseSpot spot;
  };
  std::vector<Best> best(slotOfKey.size());
  auto offer = [&](std::uint32_t key, int rank, int line, VerseSpot spot) {
    const auto found = slotOfKey.find(key);
    if (found == slotOfKey.end()) return;
    Best& b = best[found->second];
    if (std::pair(rank, line) < std::pair(b.rank, b.line)) b = {rank, line, spot};
  };
  PoemFields poem;
  ForEachLine(corpus, [&](std::string_view line, int number) {
    if (!ParseFields(line, poem)) return;
    const int rank = ranks.Rank(poem.author);
    const std::size_t textStart = static_cast<std::size_t>(line.data() - corpus.data()) + poem.textOffset;
    ForEachVerse(poem.text, [&](std::size_t start, std::size_t end, const std::vector<std::uint32_t>& codes) {
      const VerseSpot spot{textStart + start, end - start};
      for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == 0) continue;
        offer(codes[i] << 16, rank, number, spot);
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
          if (codes[j] != 0) offer(codes[i] << 16 | codes[j], rank, number, spot);
        }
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
