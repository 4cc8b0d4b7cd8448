#include "generation/report_list.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

constexpr double kTolerance = 1e-7;

// A numeric key: the number the text starts with (0 when none).
double NumberOf(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// A date-time key: "YYYY-MM-DD HH:MM:SS" or "YYYY/MM/DD ..." (time optional)
// as seconds; an unreadable text reads as 0.
double DateTimeOf(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep1 = 0, sep2 = 0;
  const int n = std::sscanf(text.c_str(), "%d%c%d%c%d %d:%d:%d", &y, &sep1, &mo, &sep2, &d, &h, &mi, &s);
  if (n < 5) return 0;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  return static_cast<double>(timegm(&tm));
}

// The keys of the sort column, compared as numbers or as texts.
struct Keys {
  bool numeric = false;
  std::vector<double> numbers;
  std::vector<std::string> texts;

  // -1, 0 or 1 as the key of row a is less than, equal to or greater than
  // that of row b.
  int Compare(std::uint32_t a, std::uint32_t b) const {
    if (numeric) {
      const double diff = numbers[a] - numbers[b];
      if (std::fabs(diff) <= kTolerance) return 0;
      return diff < 0 ? -1 : 1;
    }
    const int c = texts[a].compare(texts[b]);  // std::string compares as unsigned bytes
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
};

}  // namespace

SortResult SortReportList(ReportList& list, int column, bool ascending, bool caseSensitive, SortKind kind) {
  if (!list.reportView) return SortResult::NotReportView;
  if (column < 0 || column > list.columnCount - 1) return SortResult::BadColumn;
  const bool numeric = kind == SortKind::Integer || kind == SortKind::Decimal || kind == SortKind::DateTime;
  if (!numeric && kind != SortKind::Text) return SortResult::BadKind;

  const std::size_t n = list.rows.size();
  Keys keys;
  keys.numeric = numeric;
  if (numeric) {
    keys.numbers.resize(n);
  } else {
    keys.texts.resize(n);
  }
  for (std::size_t r = 0; r < n; ++r) {
    static const std::string kEmpty;
    const std::string& key =
        static_cast<std::size_t>(column) < list.rows[r].size() ? list.rows[r][column] : kEmpty;
    if (kind == SortKind::DateTime) {
      keys.numbers[r] = DateTimeOf(key);
    } else if (numeric) {
      keys.numbers[r] = NumberOf(key);
    } else {
      keys.texts[r] = caseSensitive ? key : AsciiUpper(key);
    }
  }

  // Selection over the rows not yet placed: an entry that is not worse than
  // the best so far replaces it, so equal keys come out last-first.
  std::vector<std::uint32_t> working(n);
  for (std::size_t r = 0; r < n; ++r) working[r] = static_cast<std::uint32_t>(r);
  std::vector<std::uint32_t> order;
  order.reserve(n);
  while (working.size() >= 2) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < working.size(); ++i) {
      const int c = keys.Compare(working[i], working[best]);
      if (ascending ? c <= 0 : c >= 0) best = i;
    }
    order.push_back(working[best]);
    working.erase(working.begin() + static_cast<long>(best));
  }
  if (!working.empty()) order.push_back(working.front());

  std::vector<std::vector<std::string>> sorted;
  sorted.reserve(order.size());
  for (std::size_t r : order) sorted.push_back(std::move(list.rows[r]));
  list.rows = std::move(sorted);
  return SortResult::Done;
}

std::string SortResultText(SortResult result) {
  switch (result) {
    case SortResult::Done:
      return Gbk("排序完成");
    case SortResult::NotReportView:
      return Gbk("该超级列表框不是报表类型");
    case SortResult::BadColumn:
      return Gbk("错误的列索引");
    case SortResult::BadKind:
      return Gbk("排序类型不对");
  }
  return {};
}

}  // namespace qorvel
