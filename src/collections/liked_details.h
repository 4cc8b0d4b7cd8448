// Everything the liked-names views say about one name, and the tables built
// from it: the side-by-side comparison of two to four names (the best value
// of each row marked), the CSV export and the print tables of the liked list
// and the comparison. Texts are GBK unless a comment says otherwise.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/chart_phases.h"
#include "collections/print_table.h"
#include "generation/baby_profile.h"
#include "generation/name_source.h"
#include "numerology/five_grids.h"
#include "numerology/sound_check.h"
#include "numerology/tone_pattern.h"

namespace qorvel {

struct LikedDetails {
  std::string fullName, surname, given;
  int score = 0;
  FiveGrids grids;
  std::string pinyin;        // with tone marks: "wáng zǐ xuān"
  TonePattern tones;         // the tone pattern, surname first
  std::string phases;        // the phases of the characters, surname first: "土木土"
  std::vector<Phase> adds;   // what the given name adds to the chart's needs (with a chart)
  std::string addsText;      // "八字缺金、水，此名补金"; empty without a chart
  std::vector<int> strokes;  // the modern stroke count of each character, surname first
  int totalStrokes = 0;
  std::string meaning;  // the name's 寓意 line
  std::string glosses;  // the 字义 of its characters
  std::optional<NameSource> source;
  std::optional<SoundMatch> sound;
  std::string note;
};

// The chart of the saved profile's birth date (its hour not counted; a 农历
// date converted); nothing when no date is saved, the date is 未知 or it
// does not exist.
std::optional<ChartPhases> SavedBirthChart(const BabyProfile& profile);

// The details of a liked full name, split at `savedSurname` as the liked
// list does; `chart` (the saved birth date's) is optional.
LikedDetails DetailsOf(std::string_view fullName, std::string_view savedSurname, std::string_view note,
                       const ChartPhases* chart);

// The sound check as one short text: "无不雅谐音" or "近“肚子疼”".
std::string SoundText(const LikedDetails& details);
// The tone pattern as one short text: "2-3-1 起伏有致".
std::string ToneText(const LikedDetails& details);
// The source as "verse——poet《title》", empty without one.
std::string SourceLine(const LikedDetails& details);

// One row of the comparison: a heading and one cell per name; `best` marks
// the cells holding the best value of the row. A row whose values rank
// alike, or that has no order (pinyin, meaning, note), marks none.
struct CompareRow {
  std::string heading;
  std::vector<std::string> cells;
  std::vector<bool> best;
};

// The comparison of two to four names: 评分, the five grids (number and
// luck), 拼音, 声调, 五行 (and what each adds to the chart), 笔画, 寓意, 出处,
// 读音, 备注.
std::vector<CompareRow> CompareLikedNames(const std::vector<LikedDetails>& names);

// The comparison as a print table: the heading over three columns, each
// name's cells over its share of the other eight; a best value carries "★".
PrintTable CompareTable(const std::vector<CompareRow>& rows, const std::vector<LikedDetails>& names);

// The liked list as a print table: 序号, 姓名, 评分, 拼音, 声调, 五行, 寓意 (the
// hopes of its characters), 出处 (the poet and title), 备注 (its first 12
// characters). It fits the width of an A4 page in landscape.
PrintTable LikedListTable(const std::vector<LikedDetails>& names);

// The liked list as CSV in UTF-8 with a byte-order mark, lines ending in
// CRLF, every field quoted: 序号, 姓名, 评分, 拼音, 声调, 五行, 字义, 寓意, 出处,
// 读音, 备注, then the five grids.
std::string LikedCsv(const std::vector<LikedDetails>& names);

}  // namespace qorvel
