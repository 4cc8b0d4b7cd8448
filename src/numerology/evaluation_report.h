// What the evaluation tab shows for a name: the grid of per-character facts
// with the score, and the coloured report of the five grids, the three
// talents and the birth sign. Plain data; the windows draw it.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "numerology/report_line.h"

namespace qorvel {
struct ChartPhases;
}

namespace qorvel {

struct GridCell {
  std::string text;  // GBK
  int fontHeight = 0;
  Rgb color = kCellBlack;
  bool centred = true;
  bool operator==(const GridCell&) const = default;
};

// Cells (row, column) to (row + rows - 1, column + columns - 1) shown as one.
struct CellMerge {
  int row = 0, column = 0, rows = 1, columns = 1;
  bool operator==(const CellMerge&) const = default;
};

struct NameDetails {
  // Room for a two-character surname and a two-character given name; `rows`
  // says how many rows the name uses and shows (4 unless it needs the fifth).
  static constexpr int kRows = 5;
  int rows = 4;
  static constexpr int kColumns = 7;
  std::array<std::array<GridCell, kColumns>, kRows> cells;
  std::vector<CellMerge> merges;
};

// The details grid of a name. Row 0: headers 繁体, 拼音, 笔画, 五行, 评分 in
// columns 1 to 5, font height 22. Then one row per character, font height 26:
// the surname's characters (a two-character surname such as 司马 gives two
// rows, read together as a surname), then the given name's (a 2-byte given
// name in one row, any other split into its first and its last 2 bytes),
// each with its traditional form, pinyin, numerology strokes and phase in
// columns 1 to 4. Row 1, column 5: the score followed by 分, in red.
// Every cell is centred; (row 0, columns 5-6) and (rows 1-2, columns 5-6) are
// merged. Unused cells are empty.
NameDetails NameDetailsGrid(std::string_view surname, std::string_view given);

// The report lines of a name, in order:
//   when the name fails the sound check: red SoundWarning, an empty line
//   orange  五格的解析(heaven,person,earth,total,outer)：
//   for heaven, person, earth, total and outer:
//     blue    「<name>」姓名<grid>剖象信息  (<what the grid stands for>)
//     grey    凶吉：, 基业：, 家庭：, 健康：, 含义：  with the number's texts
//   when OuterGridFixed, the outer grid's five lines are one grey 说明 line
//   saying that its number is fixed by the formula and gets no verdict
//   (an empty line after the outer grid)
//   orange  三才的解析(<pattern>)
//   grey    解释：<explanation>   凶吉：<verdict>   (an empty line)
//   orange  声调搭配(<tones, 2-3-1>)：  grey ToneReportText   (an empty line)
//   when a verse holds the given name: orange 名字出处：, grey SourceText,
//   an empty line
//   when its characters have meanings: orange 名字寓意：, grey NameMeaning,
//   grey 字义：<NameGlosses>, an empty line
//   when month > 0 (a birth date was chosen): orange 星座解析：, grey
//   ZodiacReading, an empty line
//   when a known chart is given (only for a chosen birth date, never a
//   default one): orange the chart's phase heading, grey its
//     lines, grey 名字补缺：<what the given name adds>, grey how it was
//     counted and the caution that these are customs, an empty line
//   grey    (内容仅供参考,切勿影响正常生活!)
// A grid outside 1..81 has no number row: its five lines show the labels
// with empty values. A pattern without a talent row has an empty
// explanation and verdict.
// Whether the outer grid is 2 by the formula whatever the characters: a
// one-character surname with a one-character given name.
bool OuterGridFixed(std::string_view surname, std::string_view given);

std::vector<ReportLine> EvaluationReport(std::string_view surname, std::string_view given, int month, int day,
                                         const ChartPhases* chart = nullptr);

}  // namespace qorvel
