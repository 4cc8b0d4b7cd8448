#include "publisher/dream_book.h"

#include <algorithm>

#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel::publisher {

DreamBook DreamBook::Parse(std::string_view text) {
  std::vector<DreamEntry> entries;
  ForEachDataLine(text, [&entries](std::string_view line, int) {
    const std::size_t bar = FindAligned(line, "|");
    if (bar == std::string_view::npos) return;
    const std::string_view keyword = TrimBlanks(line.substr(0, bar));
    const std::string_view meaning = TrimBlanks(line.substr(bar + 1));
    if (keyword.empty() || meaning.empty()) return;
    entries.push_back({std::string(keyword), std::string(meaning)});
  });
  return DreamBook(std::move(entries));
}

std::string DreamBook::Compose() const {
  std::string out;
  for (const auto& e : entries_) out += e.keyword + "|" + e.interpretation + "\n";
  return out;
}

std::vector<const DreamEntry*> DreamBook::Lookup(std::string_view subject) const {
  std::string_view s = TrimBlanks(subject);
  std::vector<const DreamEntry*> out;
  auto collect = [&](std::string_view q) {
    if (q.empty()) return;
    for (const auto& e : entries_) {
      if (e.keyword == q) out.insert(out.begin(), &e);
    }
    const std::string mark = Gbk("、");
    for (const auto& e : entries_) {
      if (e.keyword == q || !ContainsAligned(e.keyword, mark)) continue;
      for (auto part : SplitAligned(e.keyword, mark)) {
        if (TrimBlanks(part) == q) {
          out.push_back(&e);
          break;
        }
      }
    }
  };
  collect(s);
  if (out.empty()) {
    for (const char* prefix : {"梦见", "梦到"}) {
      const std::string p = Gbk(prefix);
      if (s.size() > p.size() && s.substr(0, p.size()) == p) collect(TrimBlanks(s.substr(p.size())));
    }
  }
  return out;
}

}  // namespace qorvel::publisher
