/*
 * Lays out a report list as an 11-column print grid. Rows 0 and 1 hold the product title, merged
 * over all 11 columns; row 2 holds the six header texts; each list row follows from row 3 on.
 * WriteRow writes one row and merges each multi-column cell.
 */
#include "collections/print_table.h"

#include "base/builtin_texts.h"

namespace qorvel {
namespace {

// The grid columns of the six list columns: first column and width.
struct Span {
  int column, width;
};
// The widths add up to 11, which is PrintTable::kColumns, so every row fills the grid exactly.
constexpr Span kSpans[6] = {{0, 1}, {1, 2}, {3, 2}, {5, 2}, {7, 3}, {10, 1}};

// A row with fewer than six values gets empty texts in the missing cells. Values past the sixth
// are ignored.
void WriteRow(PrintTable& table, int row, const std::vector<std::string>& values) {
  for (int i = 0; i < 6; ++i) {
    const Span s = kSpans[i];
    if (s.width > 1) table.merges.push_back({row, s.column, 1, s.width});
    table.cells[row][s.column] = i < static_cast<int>(values.size()) ? values[i] : std::string();
  }
}

}  // namespace

PrintTable FillPrintTable(const ReportList& list) {
  PrintTable table;
  const int n = static_cast<int>(list.rows.size());
  // Two title rows plus one header row. For example, a list of 4 rows gives rowCount 7, with data
  // in rows 3 to 6.
  table.rowCount = n + 3;
  table.cells.assign(table.rowCount, std::vector<std::string>(PrintTable::kColumns));
  table.merges.push_back({0, 0, 2, PrintTable::kColumns});
  table.titleFont = {0, 0, 2, PrintTable::kColumns};
  table.centred = {0, 0, table.rowCount, PrintTable::kColumns};
  table.cells[0][0] = BuiltinText(TextRole::ProductTitle);
  WriteRow(table, 2,
           {BuiltinText(TextRole::PrintHeaderNumber), BuiltinText(TextRole::PrintHeaderName),
            BuiltinText(TextRole::PrintHeaderPinyin), BuiltinText(TextRole::PrintHeaderElements),
            BuiltinText(TextRole::PrintHeaderGrids), BuiltinText(TextRole::PrintHeaderScore)});
  // List row i lands on grid row i + 3, below the title and headers.
  for (int i = 0; i < n; ++i) WriteRow(table, i + 3, list.rows[i]);
  return table;
}

}  // namespace qorvel
