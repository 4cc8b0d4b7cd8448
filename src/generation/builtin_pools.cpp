/*
 * Reads the name pools embedded in the program and turns each UTF-8 pool file into a GBK bar list.
 * ParsePoolLines handles one file's text; BuiltInNamePools runs it over pool kinds 0 to 4 and
 * leaves a pool empty when its file fails to parse. BuiltInPoolVersion takes the first line of the
 * embedded version file that is neither a comment nor blank.
 */
#include "generation/builtin_pools.h"

#include "base/bar_list.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {

std::string_view PoolFileName(PoolKind kind) {
  switch (kind) {
    case PoolKind::BoyOneChar:
      return "boys_one.txt";
    case PoolKind::GirlOneChar:
      return "girls_one.txt";
    case PoolKind::BoyTwoChar:
      return "boys_two.txt";
    case PoolKind::GirlTwoChar:
      return "girls_two.txt";
    case PoolKind::Nickname:
      return "nicknames.txt";
  }
  // A kind outside the switch gives an empty name, so BuiltInPoolFile then looks up "pools/"
  // alone.
  return {};
}

std::string_view BuiltInPoolFile(PoolKind kind) {
  return EmbeddedFile("pools/" + std::string(PoolFileName(kind)));
}

std::optional<std::vector<std::string>> ParsePoolLines(std::string_view utf8, int& badLine) {
  std::vector<std::string> names;
  badLine = 0;
  ForEachLine(utf8, [&](std::string_view line, int number) {
    // Only a "#" in the first column starts a comment; a line with blanks before its "#" is read
    // as a name.
    if (!line.empty() && line[0] == '#') return true;
    auto gbk = Utf8ToGbk(line);
    // A "|" would split the name once the pool is joined into a bar list, so it is rejected just
    // like text that has no GBK form.
    if (!gbk || FindAligned(*gbk.text, "|") != std::string_view::npos) {
      badLine = number;
      return false;
    }
    const std::string_view name = TrimBlanks(*gbk.text);
    if (!name.empty()) names.emplace_back(name);
    return true;
  });
  if (badLine != 0) return std::nullopt;
  return names;
}

NamePools BuiltInNamePools() {
  NamePools pools;
  for (int k = 0; k < 5; ++k) {
    const auto kind = static_cast<PoolKind>(k);
    int badLine = 0;
    if (auto names = ParsePoolLines(BuiltInPoolFile(kind), badLine)) pools.Get(kind) = JoinBarList(*names);
  }
  return pools;
}

std::string BuiltInPoolVersion() {
  std::string version;
  ForEachLine(EmbeddedFile("pools/version.txt"), [&](std::string_view line, int) {
    if (line.empty() || line[0] == '#') return true;
    version = std::string(TrimBlanks(Gbk(line)));
    // Returning whether the line is empty keeps the walk going past blank lines and stops at the
    // first non-blank one.
    return version.empty();
  });
  return version;
}

}  // namespace qorvel
