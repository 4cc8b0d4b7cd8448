// Bar-separated lists ("a|b|c") and the helpers the name generation shares.
#pragma once

#include <cstdint>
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

// The non-empty items of `list` in random order, each followed by "|": a
// uniform shuffle (Fisher-Yates with unbiased draws) driven by `seed`, so
// every order is equally likely and the same seed gives the same order.
// Empty items are dropped, so every non-empty item comes out exactly once.
std::string ShuffleBarList(std::string_view list, std::uint64_t seed);

// The same shuffle, as the items themselves (views into `list`).
std::vector<std::string_view> ShuffledItems(std::string_view list, std::uint64_t seed);

// A character of a given name: the first (position 2 of the full name) or
// the second (position 3).
enum class GivenNamePosition : int { First = 1, Second = 2 };

// The character of a given name at `position`. The name is trimmed of
// blanks first; an empty name or one of more than 4 bytes gives the empty
// text, as does the second position on a name of at most 2 bytes.
std::string GivenNameChar(std::string_view name, GivenNamePosition position);

}  // namespace qorvel
