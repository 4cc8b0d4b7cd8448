// The print table: a name list laid out as a titled grid of 11 columns for
// printing and print preview.
#pragma once

#include <string>
#include <vector>

#include "generation/report_list.h"

namespace qorvel {

struct GridRange {
  int row = 0, column = 0, rows = 1, columns = 1;
  bool operator==(const GridRange&) const = default;
};

struct PrintTable {
  static constexpr int kColumns = 11;
  static constexpr int kTitleFontHeight = 30;

  int rowCount = 0;
  std::vector<std::vector<std::string>> cells;  // rowCount rows of kColumns texts (GBK)
  std::vector<GridRange> merges;                // merged ranges; the text sits in the top-left cell
  GridRange titleFont;                          // the range whose font height is kTitleFontHeight
  GridRange centred;                            // the range centred horizontally and vertically
};

// Lays out the first six columns of `list` (序号, 姓名, 拼音, 五行, 五格, 评分):
// rows 0-1 the product title merged over all columns, row 2 the headers, then
// one row per list row; the name, pinyin, five-element and five-grid values
// take 2, 2, 2 and 3 merged columns, the number and the score one each.
PrintTable FillPrintTable(const ReportList& list);

}  // namespace qorvel
