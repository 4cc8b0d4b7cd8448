/*
 * Tests the report lines and the details grid built from a surname, a given name and a birth month
 * and day. Names go in as GBK bytes through Gbk, and the output text comes back through Utf8 so it
 * can be compared with UTF-8 literals. The report checks use fixed line indices: the five-grid
 * block, the talent pattern, the tone line, an optional name source, the meaning, an optional
 * zodiac section and the disclaimer. Adding or removing any line therefore shifts every later
 * index. The grid tests index cells[row][column], with the headers in row 0.
 */
#include "numerology/evaluation_report.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "numerology/char_meaning.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"
#include "numerology/readings.h"
#include "numerology/talent_table.h"

namespace qorvel {
namespace {

// Converts each line's GBK text to UTF-8 so expectations can be written as UTF-8 literals; colours
// are dropped here and checked through the lines themselves.
std::vector<std::string> Texts(const std::vector<ReportLine>& lines) {
  std::vector<std::string> texts;
  for (const ReportLine& line : lines) texts.push_back(Utf8(line.text));
  return texts;
}

TEST(EvaluationReport, WangZixuanOnTheFirstOfJanuary) {
  const auto lines = EvaluationReport(Gbk("王"), Gbk("梓轩"), 1, 1);
  const auto texts = Texts(lines);
  // The sum is one heading, five grid sections of a header plus five labelled rows, a blank, three
  // talent lines, a blank, three tone lines, four meaning lines, three zodiac lines and the
  // disclaimer, which makes 47. Every fixed index below depends on this layout.
  ASSERT_EQ(lines.size(), 1u + 5 * 6 + 1 + 3 + 1 + 3 + 4 + 3 + 1);
  EXPECT_EQ(texts[0], "五格的解析(5,15,21,25,11)：");
  EXPECT_EQ(lines[0].color, kHeadingOrange);

  // Five sections in the order heaven, person, earth, total, outer.
  const int numbers[] = {5, 15, 21, 25, 11};
  const char* grids[] = {"天格", "人格", "地格", "总格", "外格"};
  const char* labels[] = {"凶吉：", "基业：", "家庭：", "健康：", "含义："};
  for (int s = 0; s < 5; ++s) {
    // Section s opens at 1 + 6s, so the outer section (s = 4) opens at 25 and its 含义 row is at 30.
    const std::size_t at = 1 + 6 * s;
    EXPECT_TRUE(texts[at].starts_with(std::string("「王梓轩」姓名") + grids[s] + "剖象信息  (")) << texts[at];
    EXPECT_EQ(lines[at].color, kHeaderBlue);
    for (int k = 1; k <= 5; ++k) {
      // Label k is followed by column k of the number-table row for that section's grid number.
      EXPECT_EQ(texts[at + k], labels[k - 1] + Utf8(NumberTableCell(numbers[s], k)));
      EXPECT_EQ(lines[at + k].color, kBodyGrey);
    }
  }
  EXPECT_EQ(texts[1], "「王梓轩」姓名天格剖象信息  (天格数是先祖遗传下来的，其数理对人的影响不大)");
  EXPECT_EQ(texts[25], "「王梓轩」姓名外格剖象信息  (外格又称灵运，主管命运之灵力、社交能力和智慧)");
  EXPECT_EQ(texts[30], "含义：" + Utf8(NumberTableCell(11, 5)));
  EXPECT_EQ(texts[31], "");

  EXPECT_EQ(texts[32], "三才的解析(土土木)");
  EXPECT_EQ(lines[32].color, kHeadingOrange);
  EXPECT_EQ(texts[33], "解释：" + Utf8(TalentLookup(Gbk("土土木"), TalentPart::kExplanation)));
  EXPECT_EQ(texts[34], "凶吉：半吉");
  EXPECT_EQ(texts[35], "");
  // wang2 zi3 xuan1; no verse holds 梓 before 轩, so no source section.
  EXPECT_EQ(texts[36], "声调搭配(2-3-1)：");
  EXPECT_EQ(lines[36].color, kHeadingOrange);
  EXPECT_EQ(texts[38], "");
  EXPECT_EQ(texts[39], "名字寓意：");
  EXPECT_EQ(texts[40], Utf8(NameMeaning(Gbk("梓轩"))));
  EXPECT_EQ(texts[42], "");
  EXPECT_EQ(texts[43], "星座解析：");
  EXPECT_EQ(lines[43].color, kHeadingOrange);
  // Compared without conversion, so the reading must appear in the line byte for byte.
  EXPECT_EQ(lines[44].text, ZodiacReading(1, 1));  // 摩羯座
  EXPECT_EQ(texts[45], "");
  EXPECT_EQ(texts[46], "(内容仅供参考,切勿影响正常生活!)");
  EXPECT_EQ(lines[46].color, kBodyGrey);
}

TEST(EvaluationReport, BirthSignSectionOnlyWithAMonth) {
  // Month 0 drops the three zodiac lines, which leaves 44 lines and moves the disclaimer to 43. An
  // impossible date such as 2/30 keeps the section but shows an error message in place of the
  // reading.
  const auto without = Texts(EvaluationReport(Gbk("王"), Gbk("梓轩"), 0, 1));
  ASSERT_EQ(without.size(), 44u);
  EXPECT_EQ(without[42], "");
  EXPECT_EQ(without[43], "(内容仅供参考,切勿影响正常生活!)");
  const auto invalid = Texts(EvaluationReport(Gbk("王"), Gbk("梓轩"), 2, 30));
  EXPECT_EQ(invalid[44], "日期有错误");
}

TEST(EvaluationReport, GridsOutsideTheTableShowBareLabelsAndNoTalentRow) {
  // A three-character surname: heaven 0. 刘晓华: pattern 土木水 has no row.
  const auto tooLong = Texts(EvaluationReport(Gbk("欧阳明"), Gbk("晓华"), 0, 0));
  // Heaven 0 has no table row, so its labels at indices 2 to 6 carry no text. The person section
  // opens at 7 and still fills its first row at 8.
  EXPECT_EQ(tooLong[0], "五格的解析(0,16,30,30,15)：");
  EXPECT_EQ(std::vector<std::string>(tooLong.begin() + 2, tooLong.begin() + 7),
            (std::vector<std::string>{"凶吉：", "基业：", "家庭：", "健康：", "含义："}));
  EXPECT_EQ(tooLong[8], "凶吉：吉");  // person 16 has its row
  const auto noRow = Texts(EvaluationReport(Gbk("刘"), Gbk("晓华"), 0, 0));
  EXPECT_EQ(noRow[32], "三才的解析(土木水)");
  EXPECT_EQ(noRow[33], "解释：");
  EXPECT_EQ(noRow[34], "凶吉：");
}

TEST(EvaluationReport, ToneLineAndTheSourceOfTheGivenName) {
  // wang2 si1 yuan3; 思 and 远 stand in that order in a verse of 白居易.
  const auto lines = EvaluationReport(Gbk("王"), Gbk("思远"), 0, 0);
  const auto texts = Texts(lines);
  // The name source adds a heading, a verse and a blank at 39 to 41, which pushes the meaning
  // heading to 42. Month 0 leaves out the zodiac lines, so the total is 44 + 3 = 47.
  ASSERT_EQ(texts.size(), 47u);
  EXPECT_EQ(texts[36], "声调搭配(2-1-3)：");
  EXPECT_EQ(texts[39], "名字出处：");
  EXPECT_EQ(lines[39].color, kHeadingOrange);
  EXPECT_EQ(texts[40], "「绵绵思远人」李洞《龙池春草》");
  EXPECT_EQ(lines[40].color, kBodyGrey);
  EXPECT_EQ(texts[41], "");
  EXPECT_EQ(texts[42], "名字寓意：");
  EXPECT_EQ(lines[42].color, kHeadingOrange);
  EXPECT_EQ(texts[43], Utf8(NameMeaning(Gbk("思远"))));
  EXPECT_EQ(texts[44].rfind("字义：思：", 0), 0u) << texts[44];
}

TEST(NameDetailsGrid, WangZixuanThenLiMing) {
  const NameDetails grid = NameDetailsGrid(Gbk("王"), Gbk("梓轩"));
  const char* headers[] = {"", "繁体", "拼音", "笔画", "五行", "评分", ""};
  // Row 0 holds the seven headers. Each later row is one character with its traditional form,
  // pinyin, stroke count and phase, and row 1 also holds the score.
  for (int c = 0; c < 7; ++c) EXPECT_EQ(Utf8(grid.cells[0][c].text), headers[c]);
  const char* chars[] = {"王", "梓", "轩"};
  const char* strokes[] = {"4", "11", "10"};
  const char* phases[] = {"土", "木", "土"};
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(Utf8(grid.cells[r][0].text), chars[r - 1]);
    EXPECT_FALSE(grid.cells[r][1].text.empty());
    EXPECT_FALSE(grid.cells[r][2].text.empty());
    // Stroke counts are ASCII digits, so they are compared without conversion.
    EXPECT_EQ(grid.cells[r][3].text, strokes[r - 1]);
    EXPECT_EQ(Utf8(grid.cells[r][4].text), phases[r - 1]);
  }
  EXPECT_EQ(Utf8(grid.cells[3][1].text), "軒");
  EXPECT_EQ(Utf8(grid.cells[1][2].text), "wáng");  // the grid shows the tone marks
  EXPECT_EQ(Utf8(grid.cells[1][5].text), "84分");
  EXPECT_EQ(grid.cells[1][5].color, kScoreRed);
  // Header cells and body cells use different font heights, 22 and 26.
  EXPECT_EQ(grid.cells[0][1].fontHeight, 22);
  EXPECT_EQ(grid.cells[2][6].fontHeight, 26);
  EXPECT_TRUE(grid.cells[3][6].centred);
  EXPECT_EQ(grid.merges, (std::vector<CellMerge>{{0, 5, 1, 2}, {1, 5, 2, 2}}));

  // A one-character given name leaves row 3 empty.
  const NameDetails second = NameDetailsGrid(Gbk("李"), Gbk("明"));
  EXPECT_EQ(Utf8(second.cells[2][0].text), "明");
  for (const GridCell& cell : second.cells[3]) EXPECT_EQ(cell.text, "");
  EXPECT_EQ(Utf8(second.cells[1][5].text), "86分");
}

TEST(NameDetailsGrid, SurnameRowKeepsASurnameCountedAsWritten) {
  const NameDetails grid = NameDetailsGrid(Gbk("范"), Gbk("余范"));
  // The given-name 范 turns into 範 in row 3, while the surname row keeps 范 as written.
  EXPECT_EQ(Utf8(grid.cells[1][1].text), "范");  // the surname 范, not 範
  EXPECT_EQ(Utf8(grid.cells[2][1].text), "餘");
  EXPECT_EQ(Utf8(grid.cells[3][1].text), "範");
}

// A two-character surname shows each of its characters in a row of its own,
// with its own strokes and phase; the given name follows.
TEST(NameDetailsGrid, TwoCharacterSurnameHasARowPerCharacter) {
  struct Case {
    const char *surname, *given;
    int rows;
    std::vector<std::vector<std::string>> expected;  // rows 1 to 4, columns 0 to 4
  } cases[] = {
      {"司马",
       "梦恩",
       5,
       {{"司", "司", "sī", "5", "金"},
        {"马", "馬", "mǎ", "10", "水"},
        {"梦", "夢", "mèng", "14", "木"},
        {"恩", "恩", "ēn", "10", "火"}}},
      {"欧阳",
       "明",
       4,
       {{"欧", "歐", "ōu", "15", "土"},
        {"阳", "陽", "yáng", "17", "土"},
        {"明", "明", "míng", "8", "水"},
        {"", "", "", "", ""}}},
  };
  for (const Case& c : cases) {
    const NameDetails grid = NameDetailsGrid(Gbk(c.surname), Gbk(c.given));
    // The row count includes the header row. A two-character surname with a two-character given
    // name needs 5 rows; three-character names such as 欧阳明 keep 4, with row 4 left empty.
    EXPECT_EQ(grid.rows, c.rows) << c.surname;
    for (int r = 1; r <= 4; ++r) {
      std::vector<std::string> row;
      for (int col = 0; col <= 4; ++col) row.push_back(Utf8(grid.cells[r][col].text));
      EXPECT_EQ(row, c.expected[r - 1]) << c.surname << c.given << " row " << r;
    }
    // The score cell shows the same value that ScoreName returns for these texts.
    EXPECT_EQ(Utf8(grid.cells[1][5].text), std::to_string(ScoreName(Gbk(c.surname), Gbk(c.given))) + "分");
  }
  // A one-character surname keeps the four rows.
  EXPECT_EQ(NameDetailsGrid(Gbk("王"), Gbk("梓轩")).rows, 4);
}

}  // namespace
}  // namespace qorvel
