/*
 * Finds embedded data files by path with a binary search, which works only while kEmbeddedEntries
 * stays sorted in byte-wise path order.
 */
#include "base/embedded_data.h"

#include <algorithm>

namespace qorvel {

std::string_view EmbeddedFile(std::string_view path) {
  const detail::EmbeddedEntry* begin = detail::kEmbeddedEntries;
  const detail::EmbeddedEntry* end = begin + detail::kEmbeddedEntryCount;
  const auto* it = std::lower_bound(begin, end, path, [](const detail::EmbeddedEntry& e, std::string_view p) {
    return std::string_view(e.path) < p;
  });
  // lower_bound returns the first path not less than the one asked for, so an exact match must
  // still be checked; an embedded file with no bytes also gives an empty view.
  if (it == end || std::string_view(it->path) != path) return {};
  return std::string_view(it->begin, static_cast<std::size_t>(it->end - it->begin));
}

std::vector<std::string_view> EmbeddedFileList() {
  std::vector<std::string_view> paths;
  for (int i = 0; i < detail::kEmbeddedEntryCount; ++i) paths.emplace_back(detail::kEmbeddedEntries[i].path);
  return paths;
}

}  // namespace qorvel
