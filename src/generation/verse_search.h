// The search for a given name's verse in the poem corpus: a verse in which
// the name's characters stand in the name's order (the one character of a
// one-character name). The best-known poem comes first: the poet earliest in
// the poet list, then the poem earliest in the corpus, then its first such
// verse. Works on any corpus and poet list of the built-in form, so the
// build's index generator uses the same rules as the program. Texts are GBK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qorvel {

// A verse is the stretch of a poem text between the marks ， 。 ？ ！ ； ：
// and the full-width blank; a note in full-width brackets "（一作…）" belongs
// to no verse. Verses longer than this many characters (unpunctuated prose
// in a few texts) are not offered as a source.
inline constexpr std::size_t kLongestSourceVerse = 16;

// Where a verse stands in the corpus: its bytes from its first character to
// its last, notes inside included. length 0 means no verse.
struct VerseSpot {
  std::size_t offset = 0;
  std::size_t length = 0;
  explicit operator bool() const { return length != 0; }
  bool operator==(const VerseSpot&) const = default;
};

// The poets' positions in the poet list (one name a line), from 1; a poet
// outside the list comes after all of them.
class PoetRanks {
 public:
  explicit PoetRanks(std::string_view poetList);
  int Rank(std::string_view poet) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int, Hash, std::equal_to<>> ranks_;
  int after_ = 1;
};

// The key of a given name: its one or two GBK characters packed into 32
// bits; 0 for anything else (blanks around the name are ignored).
std::uint32_t GivenNameKey(std::string_view given);

// True when the verse (a note-free text) holds the characters of `given` in
// that order.
bool VerseHolds(std::string_view verse, std::string_view given);

// The best verse for one given name, by a scan of the whole corpus.
VerseSpot ScanVerse(std::string_view corpus, const PoetRanks& ranks, std::string_view given);

// The best verses for many given names in one pass, in the order of
// `givens`.
std::vector<VerseSpot> ScanVerses(std::string_view corpus, const PoetRanks& ranks,
                                  const std::vector<std::string>& givens);

// The verse at a spot without its notes, and the title and poet of its poem.
// Empty texts when the spot does not lie in a poem line of the corpus.
struct VerseSource {
  std::string verse, title, poet;
  bool operator==(const VerseSource&) const = default;
};
VerseSource SourceAt(std::string_view corpus, VerseSpot spot);

}  // namespace qorvel
