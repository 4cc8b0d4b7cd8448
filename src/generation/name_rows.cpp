/*
 * Turns given names into the rows and cards the lists show. DescribeName gathers a name's pinyin,
 * phases, grids, traditional form and score. The poem and recommendation lists number the names
 * that pass the sound check, up to kNameListLimit. DrawFateCards runs a high-score GenerateNames,
 * moves recently shown names to the back and lays out eight cards. SelectNicknames and
 * NicknameList pick nicknames of a kind and show their strokes and meaning.
 */
#include "generation/name_rows.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "generation/name_generator.h"
#include "generation/pinyin_marks.h"
#include "numerology/char_tables.h"
#include "numerology/name_pinyin.h"
#include "numerology/name_score.h"
#include "numerology/number_table.h"
#include "numerology/sound_check.h"

namespace qorvel {
namespace {

// A leading number from 1 to 99999 is used as is; anything else, such as "0" or "100000", gives 1.
int BuiltinNumber(TextRole role) {
  const long long n = LeadingNumber(BuiltinText(role));
  return n > 0 && n < 100000 ? static_cast<int>(n) : 1;
}

// The caller passes the 1-based row number, the count of rows already kept plus one, so skipped
// names leave no gap.
std::vector<std::string> ResultRow(std::size_t number, std::string_view surname, std::string_view given) {
  const NameFacts f = DescribeName(surname, given);
  return {std::to_string(number), f.fullName, f.pinyin, f.elements, f.grids, std::to_string(f.score)};
}

}  // namespace

int GenerationLimit() { return BuiltinNumber(TextRole::GenerationLimit); }
int NicknameLimit() { return BuiltinNumber(TextRole::NicknameLimit); }
// FateLimit is never below kFateCardCount's 8, so the draw always asks for at least a full set of
// cards.
int FateLimit() { return std::max(8, BuiltinNumber(TextRole::FateLimit)); }

NameFacts DescribeName(std::string_view surname, std::string_view given) {
  NameFacts f;
  f.fullName = std::string(surname) + std::string(given);
  f.pinyin = NamePinyin(surname, given);
  f.elements = NameElements(surname, given);
  const FiveGrids g = FiveGridsOf(surname, given);
  f.grids = std::to_string(g.heaven) + "," + std::to_string(g.person) + "," + std::to_string(g.earth) + "," +
            std::to_string(g.total) + "," + std::to_string(g.outer);
  f.traditional = TraditionalName(surname, given);
  f.score = ScoreName(surname, given);
  return f;
}

ReportList PoemResultList(std::string_view surname, const std::vector<std::string>& givenNames) {
  ReportList list;
  list.columnCount = 6;
  for (const std::string& name : givenNames) {
    const std::string_view given = TrimBlanks(name);
    // Names are trimmed here, and empty or ill-sounding ones are skipped before they take a
    // number.
    if (given.empty() || !SoundsClean(surname, given)) continue;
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
    // Unlike the poem list, the given names are not trimmed here; only empty ones and those
    // failing the sound check are skipped.
    if (given.empty() || !SoundsClean(surname, given)) continue;
    std::vector<std::string> row = ResultRow(list.rows.size() + 1, surname, given);
    row.insert(row.end(), {std::string(surname), given, birth.year, birth.month, birth.day, birth.hour});
    list.rows.push_back(std::move(row));
    if (list.rows.size() >= kNameListLimit) break;
  }
  return list;
}

int ScoreBand(int score) {
  // Bands by example: 100 gives 0, 90 gives 1, 84 gives 2, 69 gives 3.
  if (score == 100) return 0;
  if (score >= 85) return 1;
  if (score >= 70) return 2;
  return 3;
}

std::vector<FateCard> DrawFateCards(std::string_view surname, SexCode sex, NameLengthCode length,
                                    const NamePools& pools, std::uint64_t seed, GenerationProgress& progress,
                                    std::stop_token stop, const std::vector<std::string>& recent) {
  GenerationRequest request;
  request.surname = std::string(surname);
  request.sex = sex;
  request.length = length;
  // Room for the recent names on top of the usual number, so that fresh
  // names can fill the cards.
  request.limit = FateLimit() + static_cast<int>(std::min<std::size_t>(recent.size(), 400));
  request.highScore = true;
  request.seed = seed;
  const std::vector<std::string> drawn = GenerateNames(request, pools, progress, std::move(stop));
  // Fresh names first, in the order drawn; recent ones only fill what is
  // left, the one shown longest ago first.
  std::map<std::string, std::size_t> age;  // full name -> its place in `recent`
  // emplace keeps the first place of a name listed twice, so its oldest showing counts; the keys
  // are full names, which is why the lookup prefixes the surname.
  for (std::size_t i = 0; i < recent.size(); ++i) age.emplace(recent[i], i);
  std::vector<std::string> fresh;
  std::vector<std::pair<std::size_t, std::string>> repeated;
  for (const std::string& given : drawn) {
    const auto found = age.find(std::string(surname) + given);
    if (found == age.end()) {
      fresh.push_back(given);
    } else {
      repeated.emplace_back(found->second, given);
    }
  }
  // Lower places were shown earlier, so ascending order puts the longest-unseen first; the stable
  // sort keeps the drawn order among equal places.
  std::stable_sort(repeated.begin(), repeated.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& r : repeated) fresh.push_back(std::move(r.second));
  // Cards start default-constructed, so those past the available names keep all texts empty.
  std::vector<FateCard> cards(kFateCardCount);
  for (std::size_t k = 0; k < cards.size() && k < fresh.size(); ++k) {
    const NameFacts f = DescribeName(surname, fresh[k]);
    cards[k] = {Gbk("综合评分：") + std::to_string(f.score), f.fullName, MarkedNamePinyin(surname, fresh[k]),
                f.traditional, f.elements};
  }
  return cards;
}

namespace {

// Callers pass only trimmed, non-empty names. Doubled needs exactly 4 bytes split into two equal
// characters.
bool IsNicknameOfKind(std::string_view name, NicknameKind kind) {
  static const std::string kXiao = Gbk("小"), kEr = Gbk("儿");
  const std::vector<std::string_view> chars = SplitChars(name);
  switch (kind) {
    case NicknameKind::All:
      return true;
    case NicknameKind::Doubled:
      return name.size() == 4 && chars.size() == 2 && chars[0] == chars[1];
    case NicknameKind::XiaoPrefix:
      return chars.front() == kXiao;
    case NicknameKind::ErSuffix:
      return chars.back() == kEr;
  }
  return false;
}

}  // namespace

std::vector<std::string> SelectNicknames(std::string_view pool, NicknameKind kind, int limit,
                                         std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop) {
  std::vector<std::string> accepted;
  ProgressScope scope(progress, limit);
  for (std::string_view item : ShuffledItems(pool, seed)) {
    // Tested before each item, so a limit of zero or below accepts nothing; the progress shows
    // accepted nicknames against the limit.
    if (static_cast<int>(accepted.size()) >= limit || stop.stop_requested()) break;
    const std::string_view name = TrimBlanks(item);
    if (name.empty()) continue;
    if (IsNicknameOfKind(name, kind) && SoundsClean({}, name)) accepted.emplace_back(name);
    scope.Set(static_cast<int>(accepted.size()));
  }
  return accepted;
}

std::string StrokeListText(std::string_view first, std::string_view rest) {
  // Parts are measured in bytes: up to 2 bytes is one character; 3 to 4 bytes are read as the
  // first two and the last two bytes; anything longer empties the whole result. An empty part
  // still adds one count, and a 6-byte nickname yields three counts.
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

ReportList NicknameList(const std::vector<std::string>& selection) {
  ReportList list;
  list.columnCount = 5;
  int number = 0;
  for (std::string_view nickname : selection) {
    // The id advances before the empty check, so an empty nickname keeps its number and leaves a
    // gap.
    ++number;
    if (nickname.empty()) continue;
    const std::size_t firstLen = std::min<std::size_t>(2, nickname.size());
    const std::string strokes = StrokeListText(nickname.substr(0, firstLen), nickname.substr(firstLen));
    int total = 0;
    // The total sums the positive counts; when StrokeListText gave nothing, it stays 0.
    for (std::string_view n : SplitAligned(strokes, ",")) {
      const long long v = LeadingNumber(n);
      if (v > 0) total += static_cast<int>(v);
    }
    list.rows.push_back({std::to_string(number), std::string(nickname), NamePinyin({}, nickname), strokes,
                         std::string(NumberTableCell(total, kNumberMeaning))});
  }
  return list;
}

std::string BalloonText(std::string_view meaning) { return ReplaceAligned(meaning, Gbk("。"), ".<br>"); }

}  // namespace qorvel
