// The classical source of a given name: a verse of the poem corpus that holds
// its characters in order, with the poem's title and poet (the search rules
// are in verse_search.h). The names of the built-in pools are looked up in an
// index the build makes; any other name is found by a scan of the corpus.
// Texts are GBK.
#pragma once

#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

struct NameSource {
  std::string verse;  // without its marks and notes
  std::string title;
  std::string poet;
  bool operator==(const NameSource&) const = default;
};

// The source of a given name (one or two characters; blanks around it are
// ignored); nothing when no verse holds it.
std::optional<NameSource> FindNameSource(std::string_view given);

// The same by a scan of the corpus, index or not.
std::optional<NameSource> ScanNameSource(std::string_view given);

// What the index knows of a given name.
enum class IndexedSource { NotIndexed, NoVerse, Found };
IndexedSource LookUpIndex(std::string_view given, std::optional<NameSource>& source);

// The sources of many names, in order. A stop request leaves the rest
// without a source.
std::vector<std::optional<NameSource>> FindNameSources(const std::vector<std::string>& givens,
                                                       std::stop_token stop = {});

// The number of names in the index.
std::size_t SourceIndexSize();

// One line for the lists and the box: 「verse」 poet《title》.
std::string SourceText(const NameSource& source);

}  // namespace qorvel
