// Bar-separated lists ("a|b|c") and the helpers the name generation shares.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The items of a bar list: adjacent bars give an empty item, a trailing bar
// gives no trailing empty item, the empty text gives no items. The views
// point into `list`.
std::vector<std::string_view> SplitBarList(std::string_view list);

// The items joined with "|" between them (no trailing bar).
std::string JoinBarList(const std::vector<std::string_view>& items);
std::string JoinBarList(const std::vector<std::string>& items);

// The non-empty items of `list` in random order, each followed by "|".
// Each pass re-seeds the generator (tick count plus the running counter),
// draws r and takes item k = 1 + (r mod m) of the m items left. Empty items
// are dropped before the shuffle, so every non-empty item comes out exactly
// once.
std::string ShuffleBarList(std::string_view list);

// The same draw, as the shuffled items themselves (views into `list`).
std::vector<std::string_view> ShuffledItems(std::string_view list);

// A character of a given name: which = 1 the first (position 2 of the full
// name), which = 2 the second (position 3). The name is trimmed of blanks
// first; an empty name or one of more than 4 bytes gives the empty text, as
// does which = 2 on a name of at most 2 bytes.
std::string GivenNameChar(std::string_view name, int which);

}  // namespace qorvel
