/*
 * Checks how a report list is laid out for printing: two merged title rows and a header row sit
 * above the data, and each data field goes into a fixed grid column, some spanning several
 * columns. An empty list gives just the three top rows.
 */
#include "collections/print_table.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(PrintTable, LaysOutTitleHeadersAndMergedDataRows) {
  ReportList list;
  list.columnCount = 7;
  for (int i = 1; i <= 600; ++i) {
    list.rows.push_back(
        {std::to_string(i), Gbk("王梓轩"), "wang zi xuan", Gbk("土木土"), "5,15,21,25,11", "84", "x"});
  }
  const PrintTable t = FillPrintTable(list);
  // 600 data rows plus the three top rows make 603; data starts at row 3, so list row 600 lands in
  // grid row 602.
  ASSERT_EQ(t.rowCount, 603);
  ASSERT_EQ(t.cells.size(), 603u);
  EXPECT_EQ(Utf8(t.cells[0][0]), "Qorvel取名");
  EXPECT_EQ(t.merges.front(), (GridRange{0, 0, 2, 11}));
  EXPECT_EQ(t.titleFont, (GridRange{0, 0, 2, 11}));
  EXPECT_EQ(t.centred, (GridRange{0, 0, 603, 11}));
  EXPECT_EQ(Utf8(t.cells[2][1]), "姓名");
  const std::vector<std::string>& row = t.cells[602];
  EXPECT_EQ(row[0], "600");
  EXPECT_EQ(Utf8(row[1]), "王梓轩");
  EXPECT_EQ(row[3], "wang zi xuan");
  EXPECT_EQ(Utf8(row[5]), "土木土");
  EXPECT_EQ(row[7], "5,15,21,25,11");
  EXPECT_EQ(row[10], "84");
  for (int c : {2, 4, 6, 8, 9}) EXPECT_EQ(row[c], "");  // covered by merges; the 7th column is not printed
  // Columns 1, 3 and 5 each span two columns and column 7 spans three, which is why columns 2, 4,
  // 6, 8 and 9 stay empty.
  for (const GridRange& m :
       {GridRange{602, 1, 1, 2}, GridRange{602, 3, 1, 2}, GridRange{602, 5, 1, 2}, GridRange{602, 7, 1, 3}}) {
    EXPECT_NE(std::find(t.merges.begin(), t.merges.end(), m), t.merges.end());
  }
}

TEST(PrintTable, AnEmptyListPrintsTitleAndHeadersOnly) {
  ReportList list;
  list.columnCount = 6;
  const PrintTable t = FillPrintTable(list);
  EXPECT_EQ(t.rowCount, 3);
  // Headers are written even without data; the score heading sits at column 10.
  EXPECT_EQ(Utf8(t.cells[2][10]), "评分");
}

}  // namespace
}  // namespace qorvel
