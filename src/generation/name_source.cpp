/*
 * Finds the poem line a given name is drawn from. A sorted built-in index keyed by GivenNameKey is
 * tried first, and its hits are checked against the carried corpus. Only a name the index does not
 * know is searched by a corpus scan. The scan uses poet ranks, unwanted subjects and verse words,
 * each loaded once on first use.
 */
#include "generation/name_source.h"

#include <algorithm>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "generation/poems.h"
#include "generation/source_index.h"
#include "generation/verse_search.h"

namespace qorvel {
namespace {

const PoetRanks& Ranks() {
  static const PoetRanks ranks(PoetList());
  return ranks;
}

const UnwantedSubjects& Unwanted() {
  static const UnwantedSubjects unwanted(EmbeddedFile("poems/unwanted_subjects.txt"));
  return unwanted;
}

const VerseWords& Words() {
  static const VerseWords words(EmbeddedFile("poems/verse_words.txt"));
  return words;
}

// A spot with an empty verse, or one holding a lost character, gives nothing.
std::optional<NameSource> SourceOf(VerseSpot spot) {
  VerseSource found = SourceAt(PoemCorpus(), spot);
  if (found.verse.empty() || HasLostCharacter(found.verse)) return std::nullopt;
  return NameSource{std::move(found.verse), std::move(found.title), std::move(found.poet)};
}

}  // namespace

// source is reset first, so it is empty for every result but Found. Key 0 means the name cannot be
// indexed. The binary search needs kSourceIndex sorted by ascending key, and an entry of length 0
// records a name with no verse.
IndexedSource LookUpIndex(std::string_view given, std::optional<NameSource>& source) {
  source.reset();
  const std::uint32_t key = GivenNameKey(given);
  if (key == 0) return IndexedSource::NotIndexed;
  const detail::SourceIndexEntry* begin = detail::kSourceIndex;
  const detail::SourceIndexEntry* end = begin + detail::kSourceIndexSize;
  const auto* entry = std::lower_bound(
      begin, end, key, [](const detail::SourceIndexEntry& e, std::uint32_t k) { return e.key < k; });
  if (entry == end || entry->key != key) return IndexedSource::NotIndexed;
  if (entry->length == 0) return IndexedSource::NoVerse;
  source = SourceOf({entry->offset, entry->length});
  // An entry that does not fit the corpus the program carries is not
  // trusted.
  if (!source || !VerseHolds(source->verse, given)) {
    source.reset();
    return IndexedSource::NotIndexed;
  }
  return IndexedSource::Found;
}

std::optional<NameSource> ScanNameSource(std::string_view given) {
  return SourceOf(ScanVerse(PoemCorpus(), Ranks(), Unwanted(), given, Words()));
}

std::optional<NameSource> FindNameSource(std::string_view given) {
  std::optional<NameSource> source;
  // NoVerse returns an empty source without scanning; only NotIndexed falls back to the scan.
  if (LookUpIndex(given, source) != IndexedSource::NotIndexed) return source;
  return ScanNameSource(given);
}

std::vector<std::optional<NameSource>> FindNameSources(const std::vector<std::string>& givens,
                                                       std::stop_token stop) {
  std::vector<std::optional<NameSource>> sources(givens.size());
  // After a stop, the remaining names keep an empty source.
  for (std::size_t i = 0; i < givens.size() && !stop.stop_requested(); ++i)
    sources[i] = FindNameSource(givens[i]);
  return sources;
}

std::size_t SourceIndexSize() { return detail::kSourceIndexSize; }

std::string SourceText(const NameSource& source) {
  return Gbk("「") + source.verse + Gbk("」") + source.poet + Gbk("《") + source.title + Gbk("》");
}

}  // namespace qorvel
