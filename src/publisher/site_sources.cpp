/*
 * Parses the site's UTF-8 source texts into titles, article bodies and key|text pairs for the
 * builder. Every parser starts from ContentLines, which drops a leading byte-order mark, trims
 * each line and skips blank and "#" lines while keeping the 1-based line numbers. Parsers never
 * stop on bad input: each malformed line adds one "label:line: what" entry (built by Where) to the
 * caller's Problems and is skipped, so the rest still parses.
 */
#include "publisher/site_sources.h"

#include <charconv>
#include <set>

#include "base/text_lines.h"

namespace qorvel::publisher {

namespace {

// Only spaces and tabs are trimmed; carriage returns or other whitespace stay in the text.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::string Where(std::string_view label, int line) {
  return std::string(label) + ":" + std::to_string(line) + ": ";
}

}  // namespace

std::vector<std::pair<int, std::string_view>> ContentLines(std::string_view text) {
  std::vector<std::pair<int, std::string_view>> out;
  // Without this, a UTF-8 byte-order mark would sit in front of the first line's "[" or "==" and
  // hide it.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  ForEachLine(text, [&out](std::string_view line, int number) {
    line = Trim(line);
    if (!line.empty() && line.front() != '#') out.emplace_back(number, line);
  });
  return out;
}

std::vector<TitleCategory> ParseParentingTitles(std::string_view text, std::string_view label,
                                                Problems& problems) {
  std::vector<TitleCategory> out;
  for (auto [n, line] : ContentLines(text)) {
    if (line.front() == '[') {
      const std::size_t bar = line.find('|');
      if (line.back() != ']' || bar == std::string_view::npos) {
        problems.push_back(Where(label, n) + "a category line reads [name|/folder/]");
        continue;
      }
      // For "[Daily | /daily/]" the name is the text between "[" and the bar, and the folder is
      // the text between the bar and the closing "]" (size - bar - 2 leaves out that bracket).
      std::string_view name = Trim(line.substr(1, bar - 1));
      std::string_view folder = Trim(line.substr(bar + 1, line.size() - bar - 2));
      while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
      while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
      // The slashes around the folder are already stripped, so "a/b" fails here as a nested
      // folder, and ".x" or ".." fails on the leading dot.
      if (name.empty() || folder.empty() || folder.find('/') != std::string_view::npos ||
          folder.front() == '.') {
        problems.push_back(Where(label, n) + "a category needs a name and a single folder");
        continue;
      }
      out.push_back({std::string(name), std::string(folder), {}});
    } else if (out.empty()) {
      problems.push_back(Where(label, n) + "a title before the first category");
    } else {
      out.back().titles.emplace_back(line);
    }
  }
  // Only the first category is filled this way, and only when it has no titles; a later empty
  // category stays empty.
  if (!out.empty() && out.front().titles.empty()) {
    for (int day = 1; day <= kDailyArticles; ++day) {
      out.front().titles.push_back(out.front().name + " - 第" + std::to_string(day) + "天");
    }
  }
  return out;
}

std::vector<std::string> ParseNamingTitles(std::string_view text) {
  std::vector<std::string> out;
  for (auto [n, line] : ContentLines(text)) out.emplace_back(line);
  return out;
}

std::map<int, ArticleBody> ParseArticleBodies(std::string_view text, std::string_view label, int first,
                                              int last, Problems& problems) {
  std::map<int, ArticleBody> out;
  ArticleBody* current = nullptr;
  bool skipping = false;
  for (auto [n, line] : ContentLines(text)) {
    // For "== 12 | Sleep", rest becomes "12" and heading becomes "Sleep"; without a bar the
    // heading stays empty.
    if (line.substr(0, 2) == "==") {
      std::string_view rest = Trim(line.substr(2));
      std::string_view heading;
      if (const std::size_t bar = rest.find('|'); bar != std::string_view::npos) {
        heading = Trim(rest.substr(bar + 1));
        rest = Trim(rest.substr(0, bar));
      }
      int number = 0;
      const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), number);
      // Each "==" line closes the current article. A rejected one leaves skipping set, so its
      // following lines are dropped without one report per line.
      current = nullptr;
      skipping = true;
      if (ec != std::errc() || end != rest.data() + rest.size()) {
        problems.push_back(Where(label, n) + "\"==\" must be followed by the article number");
      } else if (number < first || number > last) {
        problems.push_back(Where(label, n) + "article " + std::to_string(number) + " has no title");
      } else if (out.count(number)) {
        problems.push_back(Where(label, n) + "article " + std::to_string(number) + " appears twice");
      } else {
        current = &out[number];
        current->heading = std::string(heading);
        skipping = false;
      }
    } else if (current) {
      current->paragraphs.emplace_back(line);
    } else if (!skipping) {
      problems.push_back(Where(label, n) + "text before the first \"== N\"");
      skipping = true;
    }
  }
  // An "==" line with no paragraphs after it is reported here and removed, so the returned map
  // holds only articles that have text.
  for (auto it = out.begin(); it != out.end();) {
    if (it->second.paragraphs.empty()) {
      problems.push_back(std::string(label) + ": article " + std::to_string(it->first) + " has no text");
      it = out.erase(it);
    } else {
      ++it;
    }
  }
  return out;
}

std::vector<std::pair<std::string, std::string>> ParseBarPairs(std::string_view text, std::string_view label,
                                                               Problems& problems) {
  std::vector<std::pair<std::string, std::string>> out;
  std::set<std::string, std::less<>> seen;
  for (auto [n, line] : ContentLines(text)) {
    const std::size_t bar = line.find('|');
    // A line with no bar gets an empty value and is reported below as malformed.
    const std::string_view key = bar == std::string_view::npos ? line : Trim(line.substr(0, bar));
    const std::string_view value =
        bar == std::string_view::npos ? std::string_view() : Trim(line.substr(bar + 1));
    if (key.empty() || value.empty()) {
      problems.push_back(Where(label, n) + "a line reads key|text");
      continue;
    }
    // The first line with a key wins; later lines with the same key are reported and dropped.
    if (!seen.insert(std::string(key)).second) {
      problems.push_back(Where(label, n) + "\"" + std::string(key) + "\" appears twice");
      continue;
    }
    out.emplace_back(std::string(key), std::string(value));
  }
  return out;
}

// Example: {1, 2, 3, 5, 7, 8} gives "1 to 3, 5, 7 to 8"; an empty list gives "".
std::string NumberRanges(const std::vector<int>& numbers) {
  std::string out;
  for (std::size_t i = 0; i < numbers.size();) {
    std::size_t j = i;
    while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1) ++j;
    if (!out.empty()) out += ", ";
    out += std::to_string(numbers[i]);
    if (j > i) out += " to " + std::to_string(numbers[j]);
    i = j + 1;
  }
  return out;
}

}  // namespace qorvel::publisher
