#include "generation/poem_names.h"

#include <algorithm>
#include <utility>

#include "base/gbk_text.h"
#include "generation/name_rows.h"
#include "generation/poems.h"

namespace qorvel {
namespace {

// The marks that end a verse.
const std::string kVerseMarks[] = {Gbk("，"), Gbk("。"), Gbk("？"), Gbk("！"), Gbk("；")};

std::vector<std::string_view> Verses(std::string_view poem) {
  std::vector<std::string_view> verses;
  std::size_t start = 0;
  const auto close = [&](std::size_t end) {
    const std::string_view verse = TrimBlanks(poem.substr(start, end - start));
    if (!verse.empty()) verses.push_back(verse);
  };
  for (std::size_t pos = 0; pos < poem.size(); pos += CharLengthAt(poem, pos)) {
    for (const std::string& mark : kVerseMarks) {
      if (poem.compare(pos, mark.size(), mark) == 0) {
        close(pos);
        start = pos + mark.size();
        break;
      }
    }
  }
  close(poem.size());
  return verses;
}

}  // namespace

std::string PoemVerseOf(std::string_view poem, std::string_view given,
                        const std::vector<std::string>& chosen) {
  std::vector<std::string_view> wanted;
  for (std::string_view c : SplitChars(given)) {
    if (std::find(chosen.begin(), chosen.end(), c) != chosen.end()) wanted.push_back(c);
  }
  if (wanted.empty()) return {};
  std::string_view best;
  std::size_t bestCount = 0;
  for (std::string_view verse : Verses(poem)) {
    std::size_t count = 0;
    for (std::string_view c : wanted) count += ContainsAligned(verse, c) ? 1 : 0;
    if (count > bestCount) {
      best = verse;
      bestCount = count;
      if (count == wanted.size()) break;
    }
  }
  return std::string(best);
}

ReportList PoemNames(const PoemNamesRequest& request, const NamePools& pools, GenerationProgress& progress,
                     std::stop_token stop) {
  ReportList list;
  list.columnCount = kPoemResultColumnCount;
  if (!request.sex || !request.length) return list;
  const std::string& pool = pools.Get(GivenNamePool(*request.sex, *request.length));
  const std::vector<std::string> names =
      SelectPoemNames(request.surname, pool, request.chosen, request.precise, request.seed, progress, stop);
  if (stop.stop_requested()) return list;

  ReportList rows = PoemResultList(request.surname, names);
  list.rows = std::move(rows.rows);
  const std::size_t nameColumn = static_cast<std::size_t>(PoemResultColumn::Name);
  for (std::vector<std::string>& row : list.rows) {
    const std::string_view full = row[nameColumn];
    const std::string_view given = full.substr(std::min(request.surname.size(), full.size()));
    row.push_back(PoemVerseOf(request.poem, given, request.chosen));
  }
  if (request.sortByScore && !stop.stop_requested() && request.sortByScore()) {
    SortReportList(list, static_cast<int>(PoemResultColumn::Score), false, false, SortKind::Decimal);
  }
  return list;
}

}  // namespace qorvel
