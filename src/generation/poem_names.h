// Poetry naming as one operation: the pool for the saved sex and length, the
// names that use the chosen characters of a poem, their result rows with the
// verse each name comes from, and the sort by score. The poetry page and the
// command-line tool both call it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "generation/generation_progress.h"
#include "generation/name_pools.h"
#include "generation/report_list.h"

namespace qorvel {

// The columns of the poetry results: "序号", "姓名", "拼音", "五行", "五格",
// "评分", then "出处" (the verse of the poem that holds the name's characters).
enum class PoemResultColumn : int { Number = 0, Name, Pinyin, Elements, Grids, Score, Verse };
inline constexpr int kPoemResultColumnCount = 7;

struct PoemNamesRequest {
  std::string surname;                   // the saved surname (GBK)
  std::optional<SexCode> sex;            // nothing when no sex is saved
  std::optional<NameLengthCode> length;  // nothing when no length is saved
  std::vector<std::string> chosen;       // the chosen characters (GBK), duplicates allowed
  bool precise = false;
  std::string poem;  // the chosen poem's text (GBK) for the verse column; may be empty
  std::uint64_t seed = 0;
  // Asked once, when the rows are made: true sorts them by score, highest
  // first, equal scores ending in the reverse of their order. Unset: no sort.
  std::function<bool()> sortByScore;
};

// The results of a poetry generation, at most 600 rows. A missing sex or
// length gives an empty list; so does an empty pool. A one-character given
// name (length OneChar) comes from the one-character pool of the sex, any
// other from the two-character pool. Names that sound like unwanted words
// with the surname are left out. A stop request ends the selection with the
// names kept so far and skips the sort.
ReportList PoemNames(const PoemNamesRequest& request, const NamePools& pools, GenerationProgress& progress,
                     std::stop_token stop = {});

// The verse of `poem` (its text between the full-width marks ， 。 ？ ！ ；,
// trimmed of blanks) that holds the most characters of `given` that are
// among `chosen`; the first such verse on a tie; empty when no verse holds
// one. GBK.
std::string PoemVerseOf(std::string_view poem, std::string_view given,
                        const std::vector<std::string>& chosen);

}  // namespace qorvel
