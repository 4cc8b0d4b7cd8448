/*
 * Splits, joins and shuffles bar-separated lists, and picks one given-name character by byte
 * position; splitting and shuffling both find bars through the aligned search from gbk_text.
 */
#include "base/bar_list.h"

#include <algorithm>
#include <utility>

#include "base/gbk_text.h"
#include "base/random.h"

namespace qorvel {

std::vector<std::string_view> SplitBarList(std::string_view list) { return SplitAligned(list, "|"); }

template <typename Items>
static std::string JoinItems(const Items& items) {
  // Counts each item's length plus one, one byte more than the joined text needs: {"ab", "c"}
  // reserves 5 bytes for "ab|c".
  std::size_t total = 0;
  for (const auto& item : items) total += item.size() + 1;
  std::string out;
  out.reserve(total);
  bool first = true;
  for (const auto& item : items) {
    if (!first) out.push_back('|');
    out.append(item);
    first = false;
  }
  return out;
}

std::string JoinBarList(const std::vector<std::string_view>& items) { return JoinItems(items); }
std::string JoinBarList(const std::vector<std::string>& items) { return JoinItems(items); }

std::vector<std::string_view> ShuffledItems(std::string_view list, std::uint64_t seed) {
  // One pass over the text, keeping the non-empty items; the bar count is
  // an upper bound of the item count (a "|" byte may also end a character).
  std::vector<std::string_view> items;
  items.reserve(static_cast<std::size_t>(std::count(list.begin(), list.end(), '|')) + 1);
  std::size_t start = 0;
  while (start < list.size()) {
    std::size_t bar = FindAligned(list, "|", start);
    if (bar == std::string_view::npos) bar = list.size();
    // A bar right at start (a leading or doubled bar) adds no item, so "a||b" yields only a and b.
    if (bar > start) items.push_back(list.substr(start, bar - start));
    start = bar + 1;
  }
  RandomGenerator rng(seed);
  for (std::size_t i = 0; i + 1 < items.size(); ++i) {
    // j runs from i up to the last index, so an item may also keep its place.
    const std::size_t j = i + static_cast<std::size_t>(rng.Below(items.size() - i));
    std::swap(items[i], items[j]);
  }
  return items;
}

std::string ShuffleBarList(std::string_view list, std::uint64_t seed) {
  std::string out;
  // Dropping empty items only shortens the text, and each kept item gets exactly one bar, so
  // list.size() + 1 bytes always fit: "a||b" (4 bytes) becomes "a|b|" or "b|a|".
  out.reserve(list.size() + 1);
  for (std::string_view item : ShuffledItems(list, seed)) out.append(item).push_back('|');
  return out;
}

std::string GivenNameChar(std::string_view name, GivenNamePosition position) {
  const std::string_view trimmed = TrimBlanks(name);
  if (trimmed.empty() || trimmed.size() > 4) return {};
  // For "ABCD" the first position gives "AB" and the second "CD"; a 3-byte name gives bytes 0-1
  // and bytes 1-2, which overlap.
  if (position == GivenNamePosition::First) return std::string(trimmed.substr(0, 2));
  if (position == GivenNamePosition::Second && trimmed.size() > 2)
    return std::string(trimmed.substr(trimmed.size() - 2));
  return {};
}

}  // namespace qorvel
