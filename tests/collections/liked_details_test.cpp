/*
 * Checks how a liked name becomes details and is shown: tone-marked pinyin, the comparison rows
 * with their best marks, the print table built from those rows, and the CSV export. Each case
 * builds details through Of with the surname 王 and reads the results back as UTF-8.
 */
#include "collections/liked_details.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "generation/pinyin_marks.h"
#include "numerology/char_meaning.h"

namespace qorvel {
namespace {

// Builds details for a name under surname 王 with an optional note; name and note go in as GBK, and
// null is passed for the last argument.
LikedDetails Of(const char* name, const char* note = "") {
  return DetailsOf(Gbk(name), Gbk("王"), Gbk(note), nullptr);
}

// Finds the comparison row with this heading. When none matches, it records a test failure and
// returns a static empty row, so the checks that follow read empty fields instead of stopping the
// test.
const CompareRow& Row(const std::vector<CompareRow>& rows, const char* heading) {
  for (const auto& row : rows) {
    if (row.heading == Gbk(heading)) return row;
  }
  static const CompareRow none;
  ADD_FAILURE() << heading;
  return none;
}

TEST(LikedDetails, ToneMarksFollowTheVowelRules) {
  // The mark goes on a or e when present (xuan1 → xuān, yue4 → yuè), on o in ou (hou4 → hòu), and
  // on the second vowel of iu and ui (liu2 → liú, gui4 → guì). v becomes ü, tone 5 gives no mark,
  // and an empty syllable stays empty.
  const std::pair<const char*, const char*> cases[] = {
      {"zi3", "zǐ"}, {"xuan1", "xuān"}, {"hou4", "hòu"}, {"gui4", "guì"},     {"liu2", "liú"}, {"lv4", "lǜ"},
      {"nv3", "nǚ"}, {"de5", "de"},     {"", ""},        {"xiong2", "xióng"}, {"yue4", "yuè"}, {"er2", "ér"},
  };
  for (const auto& [toned, marked] : cases) EXPECT_EQ(Utf8(MarkedSyllable(toned)), marked) << toned;
  // A whole name is marked syllable by syllable and joined with single spaces.
  EXPECT_EQ(Utf8(Of("王梓轩").pinyin), "wáng zǐ xuān");
}

TEST(LikedDetails, CompareMarksTheBestOfEachRowAndNoneWhenAlike) {
  // 王杰 scores higher than 王一 (how the numerology has it); 杜子腾 sounds
  // like 肚子疼; only 思远 has a verse.
  const std::vector<LikedDetails> names = {Of("王思远", "奶奶取的"), Of("杜子腾"), Of("王梓轩")};
  const auto rows = CompareLikedNames(names);
  // Fourteen rows, each holding one cell and one best flag per compared name.
  ASSERT_EQ(rows.size(), 14u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.cells.size(), 3u) << Utf8(row.heading);
    ASSERT_EQ(row.best.size(), 3u) << Utf8(row.heading);
  }
  const auto& score = Row(rows, "评分");
  const int top = std::max({names[0].score, names[1].score, names[2].score});
  for (std::size_t i = 0; i < 3; ++i) {
    // When all three scores are equal, no one is marked; otherwise every name with the top score
    // is, so a tie at the top marks several.
    if (names[0].score == names[1].score && names[1].score == names[2].score) {
      EXPECT_FALSE(score.best[i]);
    } else {
      EXPECT_EQ(score.best[i], names[i].score == top) << i;
    }
  }
  // Only 杜子腾 loses the sound row, and its cell names the phrase it sounds like.
  EXPECT_EQ(Row(rows, "读音").best, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Utf8(Row(rows, "读音").cells[1]), "谐音“肚子疼”");
  EXPECT_EQ(Row(rows, "出处").best[0], names[0].source.has_value());
  // Notes are shown but never ranked, so no note is marked.
  EXPECT_EQ(Row(rows, "备注").best, (std::vector<bool>{false, false, false}));
  EXPECT_EQ(Utf8(Row(rows, "备注").cells[0]), "奶奶取的");
  EXPECT_EQ(Row(rows, "寓意").cells[2], names[2].meaning);
  // Fewest strokes is marked: 王思远 (4+9+7) against 杜子腾 (7+3+13) and 王梓轩 (4+11+7).
  EXPECT_EQ(Row(rows, "笔画").best, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(Utf8(Row(rows, "笔画").cells[0]), "4-9-7（共20画）");

  // Two names alike in a row: nothing marked there.
  const auto same = CompareLikedNames({Of("王梓轩"), Of("王梓轩")});
  for (const auto& row : same) EXPECT_EQ(row.best, (std::vector<bool>{false, false})) << Utf8(row.heading);

  // The print table: a best value carries its star, the names share the columns.
  const PrintTable table = CompareTable(rows, names);
  // The 14 comparison rows plus three rows above them give 17; row 2 carries the names at columns
  // 3, 6 and 9.
  EXPECT_EQ(table.rowCount, 17);
  EXPECT_EQ(Utf8(table.cells[2][3]), "王思远");
  EXPECT_EQ(Utf8(table.cells[2][6]), "杜子腾");
  EXPECT_EQ(Utf8(table.cells[2][9]), "王梓轩");
  // rfind from position 0 matches only at the start, so the star must open the cell.
  bool star = false;
  for (const auto& row : table.cells)
    for (const auto& cell : row) star = star || Utf8(cell).rfind("★", 0) == 0;
  EXPECT_TRUE(star);
}

TEST(LikedDetails, CsvIsUtf8WithAByteOrderMarkAndQuotedFields) {
  // The note holds a quote, a comma and a bare newline, all of which must stay inside one quoted
  // field.
  const std::string csv = LikedCsv({Of("王梓轩", "他说\"好\",\n再想想"), Of("王思远")});
  // The output opens with the UTF-8 byte order mark.
  ASSERT_EQ(csv.substr(0, 3), "\xEF\xBB\xBF");
  const std::string body = csv.substr(3);
  const std::string header = body.substr(0, body.find("\r\n"));
  EXPECT_EQ(
      header,
      "\"序号\",\"姓名\",\"评分\",\"拼音\",\"声调\",\"五行\",\"字义\",\"寓意\",\"出处\",\"读音\",\"备注\","
      "\"天格\",\"人格\",\"地格\",\"外格\",\"总格\"");
  // The first data line runs from just past the header's CRLF to the next CRLF; the note's bare LF
  // does not end it.
  const std::string first =
      body.substr(header.size() + 2, body.find("\r\n", header.size() + 2) - header.size() - 2);
  EXPECT_EQ(first.rfind("\"1\",\"王梓轩\",\"", 0), 0u) << first;
  EXPECT_NE(first.find("\"wáng zǐ xuān\""), std::string::npos) << first;
  EXPECT_NE(first.find("\"他说\"\"好\"\",\n再想想\""), std::string::npos)
      << first;  // quotes doubled, line kept
  EXPECT_NE(first.find(Utf8(NameMeaning(Gbk("梓轩")))), std::string::npos);
  // Two data lines after the header, each ending in CRLF.
  std::size_t lines = 0;
  // Counts CRLF pairs only: the header plus two data lines give 3, and the LF inside the note is
  // not counted.
  for (std::size_t at = 0; (at = body.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 3u);
}

}  // namespace
}  // namespace qorvel
