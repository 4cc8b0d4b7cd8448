#include "generation/name_rows.h"

#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "generation/name_generator.h"
#include "numerology/char_tables.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"

namespace qorvel {
namespace {

int BuiltinNumber(TextRole role) {
  const long long n = LeadingNumber(BuiltinText(role));
  return n > 0 && n < 100000 ? static_cast<int>(n) : 1;
}

std::vector<std::string> ResultRow(std::size_t number, std::string_view surname, std::string_view given) {
  const NameFacts f = DescribeName(surname, given);
  return {std::to_string(number), f.fullName, f.pinyin, f.elements, f.grids, std::to_string(f.score)};
}

}  // namespace

int GenerationLimit() { return BuiltinNumber(TextRole::GenerationLimit); }
int NicknameLimit() { return BuiltinNumber(TextRole::NicknameLimit); }
int FateLimit() { return std::max(8, BuiltinNumber(TextRole::FateLimit)); }

NameFacts DescribeName(std::string_view surname, std::string_view given) {
  NameFacts f;
  f.fullName = std::string(surname) + std::string(given);
  f.pinyin = PinyinOfText(f.fullName);
  f.elements = NameElements(surname, given);
  const FiveGrids g = FiveGridsOf(surname, given);
  f.grids = std::to_string(g.heaven) + "," + std::to_string(g.person) + "," + std::to_string(g.earth) + "," +
            std::to_string(g.total) + "," + std::to_string(g.outer);
  f.traditional = TraditionalForm(f.fullName);
  f.score = ScoreName(surname, given);
  return f;
}

ReportList PoemResultList(std::string_view surname, const std::vector<std::string>& givenNames) {
  ReportList list;
  list.columnCount = 6;
  for (const std::string& name : givenNames) {
    const std::string_view given = TrimBlanks(name);
    if (given.empty()) continue;
    list.rows.push_back(ResultRow(list.rows.size() + 1, surname, given));
    if (list.rows.size() >= kNameListLimit) break;
  }
  return list;
}

ReportList RecommendationList(std::string_view surname, const std::vector<std::string>& givenNames,
                              const BirthTexts& birth) {
  ReportList list;
  list.columnCount = 12;
  for (const std::string& given : givenNames) {
    if (given.empty()) continue;
    std::vector<std::string> row = ResultRow(list.rows.size() + 1, surname, given);
    row.insert(row.end(), {std::string(surname), given, birth.year, birth.month, birth.day, birth.hour});
    list.rows.push_back(std::move(row));
    if (list.rows.size() >= kNameListLimit) break;
  }
  return list;
}

int ScoreBand(int score) {
  if (score == 100) return 0;
  if (score >= 85) return 1;
  if (score >= 70) return 2;
  return 3;
}

std::vector<FateCard> DrawFateCards(std::string_view surname, int sexCode, int nameLengthCode,
                                    const NamePools& pools, GenerationProgress& progress) {
  const std::string drawn = GenerateNames(surname, sexCode, nameLengthCode, NameFilter{}, pools, FateLimit(),
                                          /*highScore=*/true, progress);
  const std::vector<std::string_view> names = SplitBarList(drawn);
  std::vector<FateCard> cards(8);
  for (std::size_t k = 0; k < cards.size() && k < names.size(); ++k) {
    const NameFacts f = DescribeName(surname, names[k]);
    cards[k] = {Gbk("综合评分：") + std::to_string(f.score), f.fullName, f.pinyin, f.traditional, f.elements};
  }
  return cards;
}

std::string SelectNicknames(std::string_view pool, int kind, int limit, GenerationProgress& progress) {
  static const std::string kXiao = Gbk("小"), kEr = Gbk("儿");
  std::string out;
  int accepted = 0;
  progress.SetMaximum(limit);
  progress.SetPosition(0);
  progress.SetShown(true);
  for (std::string_view item : ShuffledItems(pool)) {
    if (accepted >= limit || progress.StopRequested()) break;
    const std::string_view name = TrimBlanks(item);
    if (name.empty()) continue;
    const std::vector<std::string_view> chars = SplitChars(name);
    bool accept = false;
    switch (kind) {
      case 0:
        accept = true;
        break;
      case 1:
        accept = name.size() == 4 && chars.size() == 2 && chars[0] == chars[1];
        break;
      case 2:
        accept = chars.front() == kXiao;
        break;
      case 3:
        accept = chars.back() == kEr;
        break;
      default:
        break;
    }
    if (accept) {
      out.append(name).push_back('|');
      ++accepted;
    }
    progress.SetPosition(accepted);
  }
  progress.SetPosition(limit);
  progress.SetShown(false);
  return out;
}

std::string StrokeListText(std::string_view first, std::string_view rest) {
  auto parts = [](std::string_view text, std::vector<int>& out) {
    if (text.size() <= 2) {
      out.push_back(NumerologyStrokes(text));
    } else if (text.size() <= 4) {
      out.push_back(NumerologyStrokes(text.substr(0, 2)));
      out.push_back(NumerologyStrokes(text.substr(text.size() - 2)));
    } else {
      return false;
    }
    return true;
  };
  std::vector<int> strokes;
  if (!parts(first, strokes) || !parts(rest, strokes)) return {};
  std::string out;
  for (std::size_t i = 0; i < strokes.size(); ++i) out += (i ? "," : "") + std::to_string(strokes[i]);
  return out;
}

ReportList NicknameList(std::string_view selection) {
  ReportList list;
  list.columnCount = 5;
  int number = 0;
  for (std::string_view nickname : SplitBarList(selection)) {
    ++number;
    if (nickname.empty()) continue;
    const std::size_t firstLen = std::min<std::size_t>(2, nickname.size());
    const std::string strokes = StrokeListText(nickname.substr(0, firstLen), nickname.substr(firstLen));
    int total = 0;
    for (std::string_view n : SplitAligned(strokes, ",")) {
      const long long v = LeadingNumber(n);
      if (v > 0) total += static_cast<int>(v);
    }
    list.rows.push_back({std::to_string(number), std::string(nickname), PinyinOfText(nickname), strokes,
                         std::string(NumberTableCell(total, kNumberMeaning))});
  }
  return list;
}

std::string BalloonText(std::string_view meaning) { return ReplaceAligned(meaning, Gbk("。"), ".<br>"); }

}  // namespace qorvel
