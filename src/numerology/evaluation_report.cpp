#include "numerology/evaluation_report.h"

#include <algorithm>
#include <optional>

#include "base/gbk_text.h"
#include "calendar/chart_phases.h"
#include "generation/name_source.h"
#include "generation/pinyin_marks.h"
#include "numerology/char_meaning.h"
#include "numerology/char_tables.h"
#include "numerology/name_pinyin.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"
#include "numerology/readings.h"
#include "numerology/sound_check.h"
#include "numerology/talent_table.h"
#include "numerology/tone_pattern.h"

namespace qorvel {
namespace {

constexpr int kHeaderFontHeight = 22;
constexpr int kCharFontHeight = 26;

// One row of a character, or of a text the tables treat as one.
void FillCharacterRow(NameDetails& grid, int row, std::string_view text, std::string traditional,
                      std::string pinyin) {
  auto& cells = grid.cells[row];
  cells[0].text = text;
  cells[1].text = std::move(traditional);
  cells[2].text = std::move(pinyin);
  cells[3].text = std::to_string(NumerologyStrokes(text));
  cells[4].text = CharElement(text);
}

void FillGivenRow(NameDetails& grid, int row, std::string_view text) {
  FillCharacterRow(grid, row, text, TraditionalForm(text), MarkedNamePinyin({}, text));
}

// The surname's rows, from row 1: one per character of a two-character
// surname (司 and 马 of 司马), each with its own strokes and phase, the
// pinyin read as a surname (尉迟 yu chi) and the traditional form keeping
// the surnames counted as written (范 stays 范). Returns the next row.
int FillSurnameRows(NameDetails& grid, std::string_view surname) {
  const std::string traditional = TraditionalSurname(surname);
  const std::vector<std::string> tones = SurnameTones(surname);
  if (surname.size() != 4 || traditional.size() != 4 || !IsLeadByte(static_cast<unsigned char>(surname[0])) ||
      !IsLeadByte(static_cast<unsigned char>(surname[2]))) {
    FillCharacterRow(grid, 1, surname, traditional, MarkedPinyin(tones));
    return 2;
  }
  for (int i = 0; i < 2; ++i) {
    const std::string_view character = surname.substr(2 * i, 2);
    std::string reading =
        tones.size() == 2 ? MarkedSyllable(tones[i]) : MarkedPinyin(SurnameTones(character));
    FillCharacterRow(grid, 1 + i, character, traditional.substr(2 * i, 2), std::move(reading));
  }
  return 3;
}

// The first and the last two bytes of a text (the whole text when shorter).
std::string_view Head(std::string_view text) { return text.substr(0, 2); }
std::string_view Tail(std::string_view text) { return text.substr(text.size() < 2 ? 0 : text.size() - 2); }

}  // namespace

bool OuterGridFixed(std::string_view surname, std::string_view given) {
  return CharCount(surname) == 1 && CharCount(given) == 1 && surname.size() + given.size() == 4;
}

NameDetails NameDetailsGrid(std::string_view surname, std::string_view given) {
  NameDetails grid;
  for (int r = 0; r < NameDetails::kRows; ++r) {
    for (GridCell& cell : grid.cells[r]) cell.fontHeight = r == 0 ? kHeaderFontHeight : kCharFontHeight;
  }
  grid.merges = {{0, 5, 1, 2}, {1, 5, 2, 2}};
  const char* headers[] = {"繁体", "拼音", "笔画", "五行", "评分"};
  for (int c = 1; c <= 5; ++c) grid.cells[0][c].text = Gbk(headers[c - 1]);

  const int row = FillSurnameRows(grid, surname);
  if (given.size() == 2) {
    FillGivenRow(grid, row, given);
  } else {
    FillGivenRow(grid, row, Head(given));
    FillGivenRow(grid, row + 1, Tail(given));
    // A given name that is a word reads its characters by the word (长安 chang).
    if (const std::vector<std::string>* reading = WordReading(given)) {
      grid.cells[row][2].text = MarkedSyllable((*reading)[0]);
      grid.cells[row + 1][2].text = MarkedSyllable((*reading)[1]);
    }
  }
  grid.rows = std::max(4, given.size() == 2 ? row + 1 : row + 2);
  GridCell& score = grid.cells[1][5];
  score.text = std::to_string(ScoreName(surname, given)) + Gbk("分");
  score.color = kScoreRed;
  return grid;
}

std::vector<ReportLine> EvaluationReport(std::string_view surname, std::string_view given, int month, int day,
                                         const ChartPhases* chart) {
  const FiveGrids g = FiveGridsOf(surname, given);
  std::vector<ReportLine> lines;
  auto add = [&lines](std::string text, Rgb color) { lines.push_back({std::move(text), color}); };
  if (const auto match = SoundCheck(surname, given)) {
    add(SoundWarning(surname, given, *match), kScoreRed);
    add("", kBodyGrey);
  }

  add(Gbk("五格的解析(") + std::to_string(g.heaven) + "," + std::to_string(g.person) + "," +
          std::to_string(g.earth) + "," + std::to_string(g.total) + "," + std::to_string(g.outer) +
          Gbk(")："),
      kHeadingOrange);

  struct GridSection {
    int number;
    const char* heading;
  };
  const GridSection sections[] = {
      {g.heaven, "」姓名天格剖象信息  (天格数是先祖遗传下来的，其数理对人的影响不大)"},
      {g.person, "」姓名人格剖象信息  (人格数又称主运,是整个姓名的中心点，影响人一生的命运)"},
      {g.earth, "」姓名地格剖象信息  (地格又称前运，是前半生的命运，会影响中年以前)"},
      {g.total, "」姓名总格剖象信息  (又称后运，是后半生的命运，影响中年到老年)"},
      {g.outer, "」姓名外格剖象信息  (外格又称灵运，主管命运之灵力、社交能力和智慧)"},
  };
  const char* labels[] = {"凶吉：", "基业：", "家庭：", "健康：", "含义："};
  const std::string name = std::string(surname) + std::string(given);
  // A single surname with a one-character given name has the outer grid 2 by
  // the formula whatever the characters: it says nothing about this name.
  const bool outerFixed = OuterGridFixed(surname, given);
  for (const GridSection& section : sections) {
    add(Gbk("「") + name + Gbk(section.heading), kHeaderBlue);
    if (outerFixed && &section == &sections[4]) {
      add(Gbk("说明：单姓单名的外格按公式恒为2，凡单姓单名者都一样，与所取的字无关，"
              "因此这里不作凶吉、健康等论断。"),
          kBodyGrey);
      continue;
    }
    for (int column = kNumberLuck; column <= kNumberMeaning; ++column) {
      add(Gbk(labels[column - kNumberLuck]) + std::string(NumberTableCell(section.number, column)),
          kBodyGrey);
    }
  }
  add("", kBodyGrey);

  const std::string pattern = TalentPatternOf(g.heaven, g.person, g.earth);
  add(Gbk("三才的解析(") + pattern + ")", kHeadingOrange);
  add(Gbk("解释：") + TalentLookup(pattern, TalentPart::kExplanation), kBodyGrey);
  add(Gbk("凶吉：") + TalentLookup(pattern, TalentPart::kVerdict), kBodyGrey);
  add("", kBodyGrey);

  // How the name sounds, and the verse its given name comes from (the
  // source section only when a verse holds it).
  const TonePattern tones = NameTonePattern(surname, given);
  add(Gbk("声调搭配(") + ToneDigits(tones) + Gbk(")："), kHeadingOrange);
  add(ToneReportText(tones), kBodyGrey);
  add("", kBodyGrey);
  if (const std::optional<NameSource> source = FindNameSource(given)) {
    add(Gbk("名字出处："), kHeadingOrange);
    add(SourceText(*source), kBodyGrey);
    add("", kBodyGrey);
  }
  // What the name means, when its characters have entries.
  if (const std::string meaning = NameMeaning(given); !meaning.empty()) {
    add(Gbk("名字寓意："), kHeadingOrange);
    add(meaning, kBodyGrey);
    add(Gbk("字义：") + NameGlosses(given), kBodyGrey);
    add("", kBodyGrey);
  }

  if (month > 0) {
    add(Gbk("星座解析："), kHeadingOrange);
    add(ZodiacReading(month, day), kBodyGrey);
    add("", kBodyGrey);
  }
  // The birth chart's phases, only when the birth is known.
  if (chart && chart->known) {
    const ChartPhaseSection section = ChartPhaseSectionOf(*chart);
    add(section.heading, kHeadingOrange);
    for (const std::string& line : section.lines) add(line, kBodyGrey);
    add(Gbk("名字补缺：") + NameAddsText(*chart, given), kBodyGrey);
    add(section.method, kBodyGrey);
    add(section.caution, kBodyGrey);
    add("", kBodyGrey);
  }
  add(Gbk("(内容仅供参考,切勿影响正常生活!)"), kBodyGrey);
  return lines;
}

}  // namespace qorvel
