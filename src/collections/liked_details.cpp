/*
 * Builds everything the liked-names views show about one name, and the tables and export made from
 * a list of such names. DetailsOf gathers the score, grids, pinyin, tones, phases, strokes,
 * meaning, source and sound of a name, plus what it adds to a birth chart when SavedBirthChart
 * found one. CompareLikedNames turns a list of details into rows with one cell per name and a best
 * mark per row, and CompareTable lays those rows out over fixed print columns. LikedListTable and
 * LikedCsv read the details directly. Texts stay GBK until LikedCsv converts each field to UTF-8.
 */
#include "collections/liked_details.h"

#include <algorithm>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "generation/pinyin_marks.h"
#include "numerology/char_meaning.h"
#include "numerology/char_tables.h"
#include "numerology/name_pinyin.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"

namespace qorvel {
namespace {

// The separator goes only between parts, so an empty vector gives an empty text and a single part
// comes back unchanged.
std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) out += separator;
    out += parts[i];
  }
  return out;
}

// Higher is better, so that BestOf marks the luckiest grid: good 3, half good 2, bad 1, and 0 for
// a number with no luck.
int LuckRank(int n) {
  switch (LuckOf(n)) {
    case Luck::kGood:
      return 3;
    case Luck::kHalfGood:
      return 2;
    case Luck::kBad:
      return 1;
    case Luck::kNone:
      break;
  }
  return 0;
}

// Higher is better for BestOf: Varied 3, Even 2, Sandhi and Level tie at 1, Unknown 0.
int ToneRank(ToneVerdict verdict) {
  switch (verdict) {
    case ToneVerdict::Varied:
      return 3;
    case ToneVerdict::Even:
      return 2;
    case ToneVerdict::Sandhi:
    case ToneVerdict::Level:
      return 1;
    case ToneVerdict::Unknown:
      break;
  }
  return 0;
}

// The hopes of the given name's characters: "不忘根本、气宇轩昂".
std::string Hopes(std::string_view given) {
  // Characters without a meaning entry add nothing, so a given name none of whose characters has
  // an entry gives an empty text.
  std::vector<std::string> hopes;
  for (std::string_view c : SplitChars(given)) {
    if (const CharMeaning* meaning = FindCharMeaning(c)) hopes.push_back(meaning->implied);
  }
  return Join(hopes, Gbk("、"));
}

// A note as a list cell: its first 12 characters, "…" after a longer one
// (the CSV keeps it whole).
std::string ShortNote(std::string_view note) {
  // Counts characters from SplitChars, not bytes, so a two-byte GBK character counts once. A
  // 12-character note comes back whole; a 13-character note keeps 12 characters plus "…".
  const auto chars = SplitChars(note);
  if (chars.size() <= 12) return std::string(note);
  std::string out;
  for (std::size_t i = 0; i < 12; ++i) out += chars[i];
  return out + Gbk("…");
}

// Example: strokes 4, 3 and 10 with total 17 give "4-3-10（共17画）".
std::string StrokesText(const LikedDetails& d) {
  std::vector<std::string> counts;
  for (int s : d.strokes) counts.push_back(std::to_string(s));
  return Join(counts, "-") + Gbk("（共") + std::to_string(d.totalStrokes) + Gbk("画）");
}

// Marks the cells of the highest rank, unless every cell ranks alike.
std::vector<bool> BestOf(const std::vector<int>& ranks) {
  // The highest rank is marked in every cell that reaches it. Example: {3, 3, 1} gives {true,
  // true, false}, while {2, 2, 2} marks nothing.
  std::vector<bool> best(ranks.size(), false);
  if (ranks.empty()) return best;
  const auto [low, high] = std::minmax_element(ranks.begin(), ranks.end());
  if (*low == *high) return best;
  for (std::size_t i = 0; i < ranks.size(); ++i) best[i] = ranks[i] == *high;
  return best;
}

// A CSV field, quoted, with its quotes doubled.
std::string CsvField(std::string_view utf8) {
  // Only the double quote is doubled. Commas and line breaks need no escape because the whole
  // field sits inside quotes.
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::optional<ChartPhases> SavedBirthChart(const BabyProfile& profile) {
  // The hour is cleared before BirthOf, so only the date decides the chart. Any status other than
  // kKnown gives no chart.
  BabyBirth day = profile.birth;
  day.hour.reset();
  const ListedBirth birth = BirthOf(day);
  if (birth.status != ListedBirth::Status::kKnown) return std::nullopt;
  return birth.phases;
}

// The score, meaning, glosses, source and sound use the split surname and given name, while the
// strokes below cover every character of the full name. Without a chart, adds and addsText stay
// empty.
LikedDetails DetailsOf(std::string_view fullName, std::string_view savedSurname, std::string_view note,
                       const ChartPhases* chart) {
  LikedDetails d;
  const SurnameSplit split = SplitSurname(fullName, savedSurname);
  d.fullName = std::string(fullName);
  d.surname = split.surname;
  d.given = split.given;
  d.score = ScoreName(d.surname, d.given);
  d.grids = FiveGridsOf(d.surname, d.given);
  std::vector<std::string> syllables;
  // Each syllable from NameTones is turned into its tone-marked form before the syllables are
  // joined with spaces.
  for (const std::string& s : NameTones(d.surname, d.given)) syllables.push_back(MarkedSyllable(s));
  d.pinyin = Join(syllables, " ");
  d.tones = NameTonePattern(d.surname, d.given);
  d.phases = NameElements(d.surname, d.given);
  if (chart) {
    d.adds = PhasesNameAdds(*chart, d.given);
    d.addsText = NameAddsText(*chart, d.given);
  }
  for (std::string_view c : SplitChars(fullName)) {
    d.strokes.push_back(ModernStrokes(c));
    d.totalStrokes += d.strokes.back();
  }
  d.meaning = NameMeaning(d.given);
  d.glosses = NameGlosses(d.given);
  d.source = FindNameSource(d.given);
  d.sound = SoundCheck(d.surname, d.given);
  d.note = std::string(note);
  return d;
}

std::string SoundText(const LikedDetails& d) {
  // sameTones chooses between the "谐音" and "音近" wording around the matched word.
  if (!d.sound) return Gbk("无不雅谐音");
  return Gbk(d.sound->sameTones ? "谐音“" : "音近“") + d.sound->word + Gbk("”");
}

std::string ToneText(const LikedDetails& d) {
  const std::string remark = ToneRemark(d.tones);
  // The remark follows the digits after a space, and only when it is not empty.
  return ToneDigits(d.tones) + (remark.empty() ? "" : " " + remark);
}

std::string SourceLine(const LikedDetails& d) {
  if (!d.source) return {};
  return d.source->verse + Gbk("——") + d.source->poet + Gbk("《") + d.source->title + Gbk("》");
}

std::vector<CompareRow> CompareLikedNames(const std::vector<LikedDetails>& names) {
  std::vector<CompareRow> rows;
  // A rank of nullptr skips ranking at compile time. Such a row gets an all-false best vector
  // sized to the names; otherwise BestOf marks the top-ranked cells.
  const auto add = [&](const char* heading, auto cell, auto rank) {
    CompareRow row{Gbk(heading), {}, {}};
    std::vector<int> ranks;
    for (const LikedDetails& d : names) {
      row.cells.push_back(cell(d));
      if constexpr (!std::is_same_v<decltype(rank), std::nullptr_t>) ranks.push_back(rank(d));
    }
    row.best = ranks.empty() ? std::vector<bool>(names.size(), false) : BestOf(ranks);
    rows.push_back(std::move(row));
  };
  add(
      "评分", [](const LikedDetails& d) { return std::to_string(d.score) + Gbk("分"); },
      [](const LikedDetails& d) { return d.score; });
  // Pointers to members let one loop add the five grid rows, each showing the number and its luck
  // and ranked by LuckRank.
  const std::pair<const char*, int FiveGrids::*> grids[] = {{"天格", &FiveGrids::heaven},
                                                            {"人格", &FiveGrids::person},
                                                            {"地格", &FiveGrids::earth},
                                                            {"外格", &FiveGrids::outer},
                                                            {"总格", &FiveGrids::total}};
  for (const auto& [heading, member] : grids) {
    add(
        heading,
        [member](const LikedDetails& d) {
          const int n = d.grids.*member;
          return std::to_string(n) + " " + std::string(LuckName(LuckOf(n)));
        },
        [member](const LikedDetails& d) { return LuckRank(d.grids.*member); });
  }
  add(
      "拼音", [](const LikedDetails& d) { return d.pinyin; }, nullptr);
  add(
      "声调", [](const LikedDetails& d) { return ToneText(d); },
      [](const LikedDetails& d) { return ToneRank(d.tones.verdict); });
  // The 五行 row shows and ranks additions only when at least one name has an additions text. Its
  // rank is the number of phases added, so the name that adds most is marked.
  const bool chart =
      std::any_of(names.begin(), names.end(), [](const auto& d) { return !d.addsText.empty(); });
  if (chart) {
    add(
        "五行", [](const LikedDetails& d) { return d.phases + Gbk("：") + d.addsText; },
        [](const LikedDetails& d) { return static_cast<int>(d.adds.size()); });
  } else {
    add(
        "五行", [](const LikedDetails& d) { return d.phases; }, nullptr);
  }
  // The total is negated so the fewest strokes rank highest: 20 strokes (-20) beats 25 strokes
  // (-25).
  add(
      "笔画", [](const LikedDetails& d) { return StrokesText(d); },
      [](const LikedDetails& d) { return -d.totalStrokes; });  // fewer strokes: easier to write
  add(
      "寓意", [](const LikedDetails& d) { return d.meaning; }, nullptr);
  add(
      "出处", [](const LikedDetails& d) { return d.source ? SourceLine(d) : Gbk("—"); },
      [](const LikedDetails& d) { return d.source ? 1 : 0; });
  add(
      "读音", [](const LikedDetails& d) { return SoundText(d); },
      [](const LikedDetails& d) { return d.sound ? 0 : 1; });
  add(
      "备注", [](const LikedDetails& d) { return d.note; }, nullptr);
  return rows;
}

PrintTable CompareTable(const std::vector<CompareRow>& rows, const std::vector<LikedDetails>& names) {
  PrintTable table;
  // At most four names get columns, and any beyond the fourth are not shown. An empty list still
  // lays out one blank column.
  const int n = std::clamp(static_cast<int>(names.size()), 1, 4);
  // Rows 0 and 1 hold the merged title, row 2 holds the names, and comparison rows start at row 3.
  table.rowCount = static_cast<int>(rows.size()) + 3;
  table.cells.assign(static_cast<std::size_t>(table.rowCount),
                     std::vector<std::string>(PrintTable::kColumns));
  table.merges.push_back({0, 0, 2, PrintTable::kColumns});
  table.titleFont = {0, 0, 2, PrintTable::kColumns};
  table.centred = {0, 0, table.rowCount, PrintTable::kColumns};
  table.cells[0][0] = BuiltinText(TextRole::ProductTitle) + Gbk("·姓名对比");
  // The heading over columns 0-2, the names sharing columns 3-10.
  std::vector<std::pair<int, int>> spans;  // first column, width
  for (int i = 0, column = 3; i < n; ++i) {
    // The eight columns 3-10 are shared out, with the remainder going to the first names. Example:
    // n = 3 gives widths 3, 3, 2 starting at columns 3, 6, 9; n = 4 gives four widths of 2.
    const int width = 8 / n + (i < 8 % n ? 1 : 0);
    spans.emplace_back(column, width);
    column += width;
  }
  const auto writeRow = [&](int row, const std::string& heading, const std::vector<std::string>& cells) {
    // The heading is merged over columns 0-2. A name's span is merged only when wider than one
    // column, and a name without a cell gets a blank.
    table.merges.push_back({row, 0, 1, 3});
    table.cells[static_cast<std::size_t>(row)][0] = heading;
    for (int i = 0; i < n; ++i) {
      if (spans[static_cast<std::size_t>(i)].second > 1)
        table.merges.push_back(
            {row, spans[static_cast<std::size_t>(i)].first, 1, spans[static_cast<std::size_t>(i)].second});
      table.cells[static_cast<std::size_t>(row)]
                 [static_cast<std::size_t>(spans[static_cast<std::size_t>(i)].first)] =
          i < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(i)] : std::string();
    }
  };
  std::vector<std::string> heads;
  for (const LikedDetails& d : names) heads.push_back(d.fullName);
  writeRow(2, Gbk("项目"), heads);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const CompareRow& row = rows[r];
    std::vector<std::string> cells;
    // Cell i is read against names[i]; the rows from CompareLikedNames hold one cell per name, so
    // the two line up. Shortened rows are recognised by their heading text.
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      std::string text = row.cells[i];
      // Long texts print short: the hopes for the meaning, poet and title for the source.
      if (row.heading == Gbk("寓意")) text = Hopes(names[i].given);
      if (row.heading == Gbk("出处") && names[i].source)
        text = names[i].source->poet + Gbk("《") + names[i].source->title + Gbk("》");
      // The star is added after the shortening, so a marked cell keeps its star.
      if (i < row.best.size() && row.best[i]) text = Gbk("★") + text;
      cells.push_back(text);
    }
    writeRow(static_cast<int>(r) + 3, row.heading, cells);
  }
  return table;
}

PrintTable LikedListTable(const std::vector<LikedDetails>& names) {
  PrintTable table;
  // Two title rows, one header row, then one row per name.
  table.rowCount = static_cast<int>(names.size()) + 3;
  table.cells.assign(static_cast<std::size_t>(table.rowCount),
                     std::vector<std::string>(PrintTable::kColumns));
  table.merges.push_back({0, 0, 2, PrintTable::kColumns});
  table.titleFont = {0, 0, 2, PrintTable::kColumns};
  table.centred = {0, 0, table.rowCount, PrintTable::kColumns};
  table.cells[0][0] = BuiltinText(TextRole::ProductTitle) + Gbk("·喜欢的名字");
  const auto writeRow = [&](int row, const std::vector<std::string>& values) {
    // 序号 姓名 评分 拼音(2) 声调 五行 寓意(2) 出处 备注
    constexpr int kStart[] = {0, 1, 2, 3, 5, 6, 7, 9, 10};
    // Pinyin spans columns 3-4 and 寓意 spans columns 7-8 on every row, the header included. Any
    // value after the ninth is ignored.
    table.merges.push_back({row, 3, 1, 2});
    table.merges.push_back({row, 7, 1, 2});
    for (std::size_t i = 0; i < values.size() && i < 9; ++i)
      table.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(kStart[i])] = values[i];
  };
  writeRow(2, {Gbk("序号"), Gbk("姓名"), Gbk("评分"), Gbk("拼音"), Gbk("声调"), Gbk("五行"), Gbk("寓意"),
               Gbk("出处"), Gbk("备注")});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const LikedDetails& d = names[i];
    writeRow(
        static_cast<int>(i) + 3,
        {std::to_string(i + 1), d.fullName, std::to_string(d.score), d.pinyin, ToneDigits(d.tones), d.phases,
         Hopes(d.given), d.source ? d.source->poet + Gbk("《") + d.source->title + Gbk("》") : std::string(),
         ShortNote(d.note)});
  }
  return table;
}

std::string LikedCsv(const std::vector<LikedDetails>& names) {
  // The output opens with the UTF-8 byte-order mark. Each field is converted from GBK with Utf8
  // before quoting.
  std::string out = "\xEF\xBB\xBF";
  const auto line = [&out](const std::vector<std::string>& gbkFields) {
    for (std::size_t i = 0; i < gbkFields.size(); ++i) {
      if (i) out += ',';
      out += CsvField(Utf8(gbkFields[i]));
    }
    out += "\r\n";
  };
  line({Gbk("序号"), Gbk("姓名"), Gbk("评分"), Gbk("拼音"), Gbk("声调"), Gbk("五行"), Gbk("字义"),
        Gbk("寓意"), Gbk("出处"), Gbk("读音"), Gbk("备注"), Gbk("天格"), Gbk("人格"), Gbk("地格"),
        Gbk("外格"), Gbk("总格")});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const LikedDetails& d = names[i];
    // Each grid is written as its number followed by its luck name, as in the comparison.
    const auto grid = [](int n) { return std::to_string(n) + " " + std::string(LuckName(LuckOf(n))); };
    // Unlike the print tables, the CSV keeps the full meaning, source line and note. The 五行 field
    // appends the chart additions after "：" only when there are any.
    line({std::to_string(i + 1), d.fullName, std::to_string(d.score), d.pinyin, ToneText(d),
          d.phases + (d.addsText.empty() ? "" : Gbk("：") + d.addsText), d.glosses, d.meaning, SourceLine(d),
          SoundText(d), d.note, grid(d.grids.heaven), grid(d.grids.person), grid(d.grids.earth),
          grid(d.grids.outer), grid(d.grids.total)});
  }
  return out;
}

}  // namespace qorvel
