// The search for a given name's verse in the poem corpus: a verse in which
// the name's two characters form a word (side by side, within one of the
// verse's two-character beats: 书宜 in 焚却蜀书宜不读 is no word), or that holds
// the one character of a one-character name, never right after a word that
// denies it (不知远, 不可游). Two characters scattered
// through a verse give no source: they rarely mean there what they mean in
// the name. The best-known poem comes first: the poet earliest in the poet
// list, then the poem earliest in the corpus, then its first such verse.
// Poems on subjects a parent does not want behind a name (mourning, graves,
// war, exile, drink, longing; the list data/poems/unwanted_subjects.txt) and
// verses with a lost character (□) are never offered. Works on any corpus,
// poet list and subject list of the built-in form, so the build's index
// generator uses the same rules as the program. Texts are GBK.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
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

// The subjects a source must not have: keywords of the title and of the
// poem's text, and poets whose verses are sermons or satire, not poems a
// name comes from; and proper names (people, places) whose characters mean
// nothing of their own in a verse (瑜 in 周瑜). Read from the list's UTF-8
// lines "title KEYWORD", "verse KEYWORD", "poet NAME" and "name NAME" ("#"
// starts a comment); a line of another form is counted in Errors() and
// passed over.
class UnwantedSubjects {
 public:
  UnwantedSubjects() = default;
  explicit UnwantedSubjects(std::string_view list);
  // True when the poem (GBK title and text) may not be a source; a title
  // with a lost character is never one.
  bool Unwanted(std::string_view title, std::string_view text) const;
  // True for a poet (GBK) of the list.
  bool UnwantedPoet(std::string_view poet) const;
  // True when the characters from `at` to `at + length` of a verse (as
  // two-byte codes) touch a listed proper name standing in it.
  bool InsideName(const std::vector<std::uint32_t>& verse, std::size_t at, std::size_t length) const;
  int Errors() const { return errors_; }
  std::size_t Size() const { return titleWords_.size() + verseWords_.size() + poets_.size() + names_.size(); }

 private:
  std::vector<std::string> titleWords_, verseWords_, poets_;  // GBK
  std::vector<std::vector<std::uint32_t>> names_;             // two-byte codes
  int errors_ = 0;
};

// Two-character words a one-character name's character may stand in within
// a verse (明 in 明月): a verse where it does comes before one where it is a
// particle or a fragment. Read from UTF-8 lines of one word each ("#" starts
// a comment line); data/poems/verse_words.txt.
class VerseWords {
 public:
  VerseWords() = default;
  explicit VerseWords(std::string_view list);
  // True when the two characters (two-byte codes) form a listed word.
  bool Holds(std::uint32_t first, std::uint32_t second) const {
    return words_.count(first << 16 | second) > 0;
  }
  std::size_t Size() const { return words_.size(); }

 private:
  std::unordered_set<std::uint32_t> words_;
};

// True when a verse holds a mark of a lost character (□, ＿, _): a gap in
// the text is no source.
bool HasLostCharacter(std::string_view verse);

// The key of a given name: its one or two GBK characters packed into 32
// bits; 0 for anything else (blanks around the name are ignored).
std::uint32_t GivenNameKey(std::string_view given);

// True when the verse (a note-free text) holds the characters of `given` in
// that order, anywhere.
bool VerseHolds(std::string_view verse, std::string_view given);

// The best verse for one given name, by a scan of the whole corpus. With
// words, a one-character name's verse where the character stands in a word
// of its beat comes before all others.
VerseSpot ScanVerse(std::string_view corpus, const PoetRanks& ranks, const UnwantedSubjects& unwanted,
                    std::string_view given, const VerseWords& words = {});

// The best verses for many given names in one pass, in the order of
// `givens`.
std::vector<VerseSpot> ScanVerses(std::string_view corpus, const PoetRanks& ranks,
                                  const UnwantedSubjects& unwanted, const std::vector<std::string>& givens,
                                  const VerseWords& words = {});

// The verse at a spot without its notes, and the title and poet of its poem.
// Empty texts when the spot does not lie in a poem line of the corpus.
struct VerseSource {
  std::string verse, title, poet;
  bool operator==(const VerseSource&) const = default;
};
VerseSource SourceAt(std::string_view corpus, VerseSpot spot);

}  // namespace qorvel
