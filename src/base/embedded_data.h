// The files of data/, built into the binaries.
#pragma once

#include <string_view>
#include <vector>

namespace qorvel {

// The bytes of data/<path> (for example "calendar/lunar_info.txt"), or an
// empty view when the build holds no such file.
std::string_view EmbeddedFile(std::string_view path);

// The paths of every embedded file, sorted.
std::vector<std::string_view> EmbeddedFileList();

namespace detail {
struct EmbeddedEntry {
  const char* path;
  const char* begin;
  const char* end;
};
extern const EmbeddedEntry kEmbeddedEntries[];
extern const int kEmbeddedEntryCount;
}  // namespace detail

}  // namespace qorvel
