#include "generation/report_list.h"

#include <cmath>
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

std::string UpperAscii(const std::string& text) {
  std::string out = text;
  for (std::size_t i = 0; i < out.size(); i += CharLengthAt(out, i)) {
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

struct Entry {
  double number = 0;
  std::string text;
  std::size_t row = 0;
};

// -1, 0 or 1 as a is less than, equal to or greater than b.
int Compare(const Entry& a, const Entry& b, bool numeric) {
  if (numeric) {
    const double diff = a.number - b.number;
    if (std::fabs(diff) <= kTolerance) return 0;
    return diff < 0 ? -1 : 1;
  }
  const int c = a.text.compare(b.text);  // std::string compares as unsigned bytes
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

}  // namespace

SortResult SortReportList(ReportList& list, int column, bool ascending, bool caseSensitive, int kind) {
  if (!list.reportView) return SortResult::NotReportView;
  if (column < 0 || column > list.columnCount - 1) return SortResult::BadColumn;
  const bool numeric = kind == 3 || kind == 6 || kind == 8;
  if (!numeric && kind != 10) return SortResult::BadKind;

  std::vector<Entry> working;
  working.reserve(list.rows.size());
  for (std::size_t r = 0; r < list.rows.size(); ++r) {
    const std::string& key =
        static_cast<std::size_t>(column) < list.rows[r].size() ? list.rows[r][column] : std::string();
    Entry e;
    e.row = r;
    if (kind == 8) {
      e.number = DateTimeOf(key);
    } else if (numeric) {
      e.number = NumberOf(key);
    } else {
      e.text = caseSensitive ? key : UpperAscii(key);
    }
    working.push_back(std::move(e));
  }

  // Selection: the best of the rest, where an entry that is not worse than
  // the best replaces it, so equal keys come out last-first.
  std::vector<std::size_t> order;
  order.reserve(working.size());
  while (working.size() >= 2) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < working.size(); ++i) {
      const int c = Compare(working[i], working[best], numeric);
      if (ascending ? c <= 0 : c >= 0) best = i;
    }
    order.push_back(working[best].row);
    working.erase(working.begin() + static_cast<long>(best));
  }
  if (!working.empty()) order.push_back(working.front().row);

  std::vector<std::vector<std::string>> sorted;
  sorted.reserve(order.size());
  for (std::size_t r : order) sorted.push_back(std::move(list.rows[r]));
  list.rows = std::move(sorted);
  return SortResult::Done;
}

std::string SortResultText(SortResult result) {
  switch (result) {
    case SortResult::Done: return Gbk("排序完成");
    case SortResult::NotReportView: return Gbk("该超级列表框不是报表类型");
    case SortResult::BadColumn: return Gbk("错误的列索引");
    case SortResult::BadKind: return Gbk("排序类型不对");
  }
  return {};
}

}  // namespace qorvel
