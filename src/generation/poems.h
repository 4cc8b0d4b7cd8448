// The poem corpus and the poet list, and the searches of poetry naming.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generation_progress.h"

namespace qorvel {

// The built-in texts (GBK): the corpus, one poem a line "title|author|text"
// with CR LF after every line, and the poet list, one name a line with CR LF
// between lines.
std::string_view PoemCorpus();
std::string_view PoetList();

struct PoetRow {
  int position = 0;  // 1-based position in the poet list
  std::string name;
};

// All poets (empty filter) or those whose name contains the filter, in list
// order.
std::vector<PoetRow> ListPoets(std::string_view filter);

enum class PoemField { Author, Title };

struct PoemRow {
  std::string shown;  // author + ":" + title
  std::string author;
  std::string title;
  std::string text;
};

// The poems whose author (or title) contains key, in corpus order. Scans the
// whole corpus; an empty key gives every poem.
std::vector<PoemRow> FindPoems(std::string_view key, PoemField field);
// The same over any corpus text of the same form (tests, benchmarks).
std::vector<PoemRow> FindPoemsIn(std::string_view corpus, std::string_view key, PoemField field);

// The characters of a text in order, duplicates kept.
std::vector<std::string> SplitPoemCharacters(std::string_view text);

// The poem box's text: every "。" becomes a line break (CR LF).
std::string PoemDisplayText(std::string_view text);

// The characters offered for naming: the text without "，" and "。", split.
std::vector<std::string> PoemCharacterChoices(std::string_view text);

// The most names a poetry generation lists.
inline constexpr int kPoemNameLimit = 600;

// Up to kPoemNameLimit given names of `pool`, in shuffled order, that use the
// chosen characters: in normal mode a name containing at least one of them;
// in precise mode a name whose every character is one of them (both
// characters of a two-character name, the one character of a
// one-character name). The progress shows the number kept against
// kPoemNameLimit; a stop request ends the walk with the names kept so far.
// A name whose given name alone sounds like an unwanted word (SoundCheck with
// no surname) is never kept.
std::vector<std::string> SelectPoemNames(std::string_view pool, const std::vector<std::string>& chosen,
                                         bool precise, std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop = {});

// The same for a surname: a given name that fails the sound check read after
// the surname is never kept.
std::vector<std::string> SelectPoemNames(std::string_view surname, std::string_view pool,
                                         const std::vector<std::string>& chosen, bool precise,
                                         std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop = {});

}  // namespace qorvel
