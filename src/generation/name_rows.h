// The rows that the name lists show: the facts of a name (pinyin, phases,
// grids, score, traditional form), the poetry results, the high-score
// recommendations with their score bands, the fate cards and the nicknames.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generation_progress.h"
#include "generation/name_pools.h"
#include "generation/report_list.h"

namespace qorvel {

// The built-in limits: names of one generation, nicknames of one run, names
// of one fate draw.
int GenerationLimit();
int NicknameLimit();
int FateLimit();

struct NameFacts {
  std::string fullName;     // surname + given name
  std::string pinyin;       // NamePinyin: the surname read as a surname
  std::string elements;     // NameElements
  std::string grids;        // 天格,人格,地格,总格,外格 joined by ","
  std::string traditional;  // TraditionalForm of the full name
  int score = 0;
};
NameFacts DescribeName(std::string_view surname, std::string_view given);

// The most rows the poetry results and the recommendations hold.
inline constexpr std::size_t kNameListLimit = 600;

// The poetry results: "序号", "姓名", "拼音", "五行", "五格", "评分", one row per
// given name (trimmed; empty ones and those that fail the sound check with the
// surname skipped), at most 600.
ReportList PoemResultList(std::string_view surname, const std::vector<std::string>& givenNames);

// The recommendations: the six columns above, then "姓", "名", "年", "月", "日",
// "时" (the birth texts the same on every row); at most 600 rows. A given name
// that fails the sound check with the surname is left out.
struct BirthTexts {
  std::string year, month, day, hour;
};
ReportList RecommendationList(std::string_view surname, const std::vector<std::string>& givenNames,
                              const BirthTexts& birth);
// The band icon of a score: 0 for 100, 1 for 85-99, 2 for 70-84, 3 below.
int ScoreBand(int score);

// One card of a fate draw; all texts empty for a card without a name.
struct FateCard {
  std::string scoreLabel;  // "综合评分：" + score
  std::string fullName;
  std::string pinyin;  // with tone marks (lín sī yuǎn)
  std::string traditional, elements;
};
// The number of cards of a fate draw.
inline constexpr std::size_t kFateCardCount = 8;
// The number of earlier draws whose names a new draw avoids.
inline constexpr std::size_t kFateRecentDraws = 5;
// A draw of high-score names (at least 90) for the saved surname, sex and
// length, with no filter, laid out as kFateCardCount cards; cards beyond the
// names drawn stay empty. A full name of `recent` (the names the last draws
// showed, the oldest first) takes a card only when too few other names were
// drawn, the longest unseen first. The window shows empty cards when the
// saved sex or length is missing (SexCodeOf or NameLengthCodeOf gives
// nothing).
std::vector<FateCard> DrawFateCards(std::string_view surname, SexCode sex, NameLengthCode length,
                                    const NamePools& pools, std::uint64_t seed, GenerationProgress& progress,
                                    std::stop_token stop = {}, const std::vector<std::string>& recent = {});

// The kinds of nickname; the values are the positions of the four choices.
enum class NicknameKind : int {
  All = 0,
  Doubled = 1,     // AA: two equal characters (宝宝)
  XiaoPrefix = 2,  // 小A: starts with 小 (小米)
  ErSuffix = 3,    // A儿: ends with 儿 (宝儿)
};

// Up to `limit` nicknames of the pool of the kind, trimmed, in shuffled
// order.
std::vector<std::string> SelectNicknames(std::string_view pool, NicknameKind kind, int limit,
                                         std::uint64_t seed, GenerationProgress& progress,
                                         std::stop_token stop = {});

// The Kangxi stroke counts of the characters of `first` and `rest`, joined by
// ","; empty when either part is longer than 4 bytes.
std::string StrokeListText(std::string_view first, std::string_view rest);
// The rows "id", "小名", "拼音", "康熙笔画", "数理解释" of a selection; ids
// count the nicknames from 1, empty ones skipped but counted.
ReportList NicknameList(const std::vector<std::string>& selection);
// A meaning as the balloon tip shows it: every "。" becomes ".<br>".
std::string BalloonText(std::string_view meaning);

}  // namespace qorvel
