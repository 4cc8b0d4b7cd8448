/*
 * Tests SortReportList on six-column lists: descending sorts that reverse equal keys and undo that
 * on a second pass, and integer, text and date keys. It also covers rejected requests, which leave
 * the rows as they were. Scores builds the rows and Column reads one column back as UTF-8.
 */
#include "generation/report_list.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

// Rows are numbered from 1 in column 0, with the GBK name in column 1 and the score in column 5;
// columns 2 to 4 stay empty.
ReportList Scores(const std::vector<std::pair<std::string, std::string>>& rows) {
  ReportList list;
  list.columnCount = 6;
  int n = 0;
  for (const auto& [name, score] : rows) {
    // The pre-increment makes the first row "1".
    list.rows.push_back({std::to_string(++n), Gbk(name), "", "", "", score});
  }
  return list;
}

std::vector<std::string> Column(const ReportList& list, int c) {
  std::vector<std::string> out;
  // The column is converted back from GBK so that expectations can be written as UTF-8 literals.
  for (const auto& r : list.rows) out.push_back(Utf8(r[c]));
  return out;
}

TEST(SortReportList, DescendingScoresPutEqualKeysInReverseOrder) {
  ReportList list = Scores({{"王一", "88"}, {"王二", "95"}, {"王三", "88"}, {"王四", "100"}, {"王五", "88"}});
  // Column 5 sorted descending as decimals gives 100, 95, then the three 88s as 王五, 王三, 王一, the
  // reverse of their input order.
  ASSERT_EQ(SortReportList(list, 5, false, false, SortKind::Decimal), SortResult::Done);
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"王四", "王二", "王五", "王三", "王一"}));
  EXPECT_EQ(Column(list, 0), (std::vector<std::string>{"4", "2", "5", "3", "1"}));  // numbers move with rows
  // Sorting again reverses the equal keys once more.
  SortReportList(list, 5, false, false, SortKind::Decimal);
  // The three 88s, now 王五, 王三, 王一, reverse again to 王一, 王三, 王五, while 100 and 95 stay in front.
  EXPECT_EQ(Column(list, 1), (std::vector<std::string>{"王四", "王二", "王一", "王三", "王五"}));
}

TEST(SortReportList, NumbersTextsAndDates) {
  ReportList numbers = Scores({{"a", "9"}, {"b", "10"}, {"c", "9.00000001"}, {"d", "x"}});
  // In an ascending integer sort the text "x" comes before 9. Because 9 and 9.00000001 count as
  // equal, they swap and c lands before a.
  SortReportList(numbers, 5, true, false, SortKind::Integer);
  EXPECT_EQ(Column(numbers, 1), (std::vector<std::string>{"d", "c", "a", "b"}));  // 9 and 9.00000001 equal

  ReportList texts = Scores({{"b", ""}, {"B", ""}, {"a", ""}, {"明", ""}, {"C", ""}});
  // With the defaults, b and B are equal keys, so their input order b, B comes out as B, b.
  SortReportList(texts, 1);
  EXPECT_EQ(Column(texts, 1),
            (std::vector<std::string>{"a", "B", "b", "C", "明"}));  // b and B equal: reversed
  // With the fourth argument set, the capitals B and C come before a and b, and 明 still sorts
  // last.
  SortReportList(texts, 1, true, true);
  EXPECT_EQ(Column(texts, 1), (std::vector<std::string>{"B", "C", "a", "b", "明"}));
  // Without case the letters compare as capitals: "_" lies between "Z" and "a".
  ReportList marks = Scores({{"_", ""}, {"a", ""}, {"Z", ""}});
  // With case ignored, a reads as A, so the order is A, Z, _.
  SortReportList(marks, 1);
  EXPECT_EQ(Column(marks, 1), (std::vector<std::string>{"a", "Z", "_"}));

  ReportList dates =
      Scores({{"x", "2024-02-10 08:00:00"}, {"y", "2023/12/31"}, {"z", "2024-02-10 07:59:59"}});
  // Dates parse with either - or / and with or without a time. 2023/12/31 is the earliest, and
  // 07:59:59 sorts one second before 08:00:00 on the same day.
  SortReportList(dates, 5, true, false, SortKind::DateTime);
  EXPECT_EQ(Column(dates, 1), (std::vector<std::string>{"y", "z", "x"}));
}

TEST(SortReportList, RejectsBadRequestsAndLeavesTheListAlone) {
  ReportList list = Scores({{"b", "1"}, {"a", "2"}});
  // This copy is kept to show that no rejected call changed the rows.
  const ReportList before = list;
  // Index 6 equals columnCount, one past the last column.
  EXPECT_EQ(SortReportList(list, 6), SortResult::BadColumn);
  EXPECT_EQ(SortReportList(list, -1), SortResult::BadColumn);
  // A kind value the sorter does not accept gives BadKind even with a valid column.
  EXPECT_EQ(SortReportList(list, 1, true, false, static_cast<SortKind>(4)), SortResult::BadKind);
  list.reportView = false;
  // Column 1 is valid here, so only the view flag causes the refusal.
  EXPECT_EQ(SortReportList(list, 1), SortResult::NotReportView);
  list.reportView = true;
  // Only the rows are compared, since reportView was set back above.
  EXPECT_EQ(list.rows, before.rows);
  EXPECT_EQ(Utf8(SortResultText(SortResult::BadColumn)), "错误的列索引");
  EXPECT_EQ(Utf8(SortResultText(SortResult::Done)), "排序完成");
  ReportList empty;
  empty.columnCount = 6;
  // An empty list with a valid column reports Done rather than an error.
  EXPECT_EQ(SortReportList(empty, 5), SortResult::Done);
}

}  // namespace
}  // namespace qorvel
