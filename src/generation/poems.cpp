#include "generation/poems.h"

#include <utility>

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "numerology/sound_check.h"

namespace qorvel {
namespace {

const std::string kComma = Gbk("，");
const std::string kFullStop = Gbk("。");

struct PoemLine {
  std::string_view title, author, text;
};

// Splits one line (without its line break) into its three fields; false for
// a line that lacks them.
bool ParsePoemLine(std::string_view line, PoemLine& poem) {
  const std::size_t bar1 = FindAligned(line, "|");
  if (bar1 == std::string_view::npos) return false;
  const std::size_t bar2 = FindAligned(line, "|", bar1 + 1);
  if (bar2 == std::string_view::npos) return false;
  poem.title = line.substr(0, bar1);
  poem.author = line.substr(bar1 + 1, bar2 - bar1 - 1);
  poem.text = line.substr(bar2 + 1);
  return true;
}

PoemRow MakeRow(const PoemLine& poem) {
  PoemRow row;
  row.author = std::string(poem.author);
  row.title = std::string(poem.title);
  row.text = std::string(poem.text);
  row.shown.reserve(poem.author.size() + poem.title.size() + 1);
  row.shown.append(poem.author).append(":").append(poem.title);
  return row;
}

}  // namespace

std::string_view PoemCorpus() { return EmbeddedFile("poems/corpus.txt"); }
std::string_view PoetList() { return EmbeddedFile("poems/poets.txt"); }

std::vector<PoetRow> ListPoets(std::string_view filter) {
  std::vector<PoetRow> rows;
  int position = 0;
  for (std::string_view name : SplitAligned(PoetList(), "\r\n")) {
    ++position;
    if (filter.empty() || FindAligned(name, filter) != std::string_view::npos) {
      rows.push_back({position, std::string(name)});
    }
  }
  return rows;
}

std::vector<PoemRow> FindPoemsIn(std::string_view corpus, std::string_view key, PoemField field) {
  // Line by line: the end of each line is found with a fast byte search, and
  // only the short title and author fields are read character by character,
  // so a key that is common in poem texts costs no more than a rare one.
  std::vector<PoemRow> rows;
  PoemLine poem;
  ForEachLine(corpus, [&](std::string_view line, int) {
    if (!ParsePoemLine(line, poem)) return;
    const std::string_view haystack = field == PoemField::Author ? poem.author : poem.title;
    if (key.empty() || FindAligned(haystack, key) != std::string_view::npos) rows.push_back(MakeRow(poem));
  });
  return rows;
}

std::vector<PoemRow> FindPoems(std::string_view key, PoemField field) {
  return FindPoemsIn(PoemCorpus(), key, field);
}

std::vector<std::string> SplitPoemCharacters(std::string_view text) {
  std::vector<std::string> chars;
  for (std::string_view c : SplitChars(text)) chars.emplace_back(c);
  return chars;
}

std::string PoemDisplayText(std::string_view text) { return ReplaceAligned(text, kFullStop, "\r\n"); }

std::vector<std::string> PoemCharacterChoices(std::string_view text) {
  return SplitPoemCharacters(ReplaceAligned(ReplaceAligned(text, kComma, ""), kFullStop, ""));
}

std::vector<std::string> SelectPoemNames(std::string_view pool, const std::vector<std::string>& chosen,
                                         bool precise, std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop) {
  return SelectPoemNames({}, pool, chosen, precise, seed, progress, std::move(stop));
}

std::vector<std::string> SelectPoemNames(std::string_view surname, std::string_view pool,
                                         const std::vector<std::string>& chosen, bool precise,
                                         std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop) {
  auto isChosen = [&chosen](std::string_view c) {
    if (c.empty()) return false;
    for (const std::string& x : chosen) {
      if (x == c) return true;
    }
    return false;
  };
  auto passes = [&](std::string_view name) {
    if (precise) {
      const std::string first = GivenNameChar(name, GivenNamePosition::First);
      const std::string second = GivenNameChar(name, GivenNamePosition::Second);
      const bool twoChars = TrimBlanks(name).size() > 2;
      return isChosen(first) && (!twoChars || isChosen(second));
    }
    for (const std::string& c : chosen) {
      if (!c.empty() && FindAligned(name, c) != std::string_view::npos) return true;
    }
    return false;
  };

  const std::vector<std::string_view> candidates = ShuffledItems(pool, seed);
  std::vector<std::string> names;
  ProgressScope scope(progress, kPoemNameLimit);
  for (std::string_view candidate : candidates) {
    if (stop.stop_requested()) break;
    if (passes(candidate) && SoundsClean(surname, TrimBlanks(candidate))) names.emplace_back(candidate);
    scope.Set(static_cast<int>(names.size()));
    if (static_cast<int>(names.size()) >= kPoemNameLimit) break;
  }
  return names;
}

}  // namespace qorvel
