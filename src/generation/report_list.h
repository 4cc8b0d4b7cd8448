// A report-style list as plain texts (GBK), and its sort by one column.
#pragma once

#include <string>
#include <vector>

namespace qorvel {

struct ReportList {
  bool reportView = true;  // false for a list shown as icons or a plain list
  int columnCount = 0;
  std::vector<std::vector<std::string>> rows;  // each row holds columnCount cells
};

// How the sort column is compared.
enum class SortKind : int { Integer = 3, Decimal = 6, DateTime = 8, Text = 10 };

enum class SortResult { Done, NotReportView, BadColumn, BadKind };

// Sorts the rows by `column` (0-based). Numbers compare by value (within
// 1e-7 counts as equal), date-times by value, texts byte by byte as GBK,
// upper-cased unless caseSensitive. Rows with equal keys end in the reverse
// of their previous order. A failing sort leaves the list as it was (a kind
// outside the four gives BadKind).
SortResult SortReportList(ReportList& list, int column, bool ascending = true, bool caseSensitive = false,
                          SortKind kind = SortKind::Text);

// The result text (GBK): "排序完成", "该超级列表框不是报表类型", "错误的列索引" or
// "排序类型不对".
std::string SortResultText(SortResult result);

}  // namespace qorvel
