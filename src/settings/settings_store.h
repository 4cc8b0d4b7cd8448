// Profile files: "[section]" lines open a section, "key=value" lines follow.
// Sections, keys and values are GBK text.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/files.h"

namespace qorvel {

// The longest value a read returns; longer stored values are cut to it.
inline constexpr std::size_t kSettingsValueLimit = 10239;

// The largest settings file read; a larger one reads as missing values and
// is never rewritten.
inline constexpr std::size_t kSettingsFileLimit = std::size_t{16} << 20;

// The value of `key` in `section` of `file`: at most kSettingsValueLimit
// bytes, or `fallback` when the file, the section or the key is missing.
// Section and key names match without regard to ASCII case; a key's value
// is everything after its first "=".
std::string ReadValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                      std::string_view fallback = {});

// The whole stored value, without the read limit (for values that must never
// be cut, such as a long list of liked names).
std::string ReadWholeValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                           std::string_view fallback = {});

// The value read as a number by its leading digits (none read as 0).
long long ReadNumber(const std::filesystem::path& file, std::string_view section, std::string_view key);

// Writes `key` = `value` in `section`, creating the file, the section and the
// key as needed and leaving other lines as they were. A line break in the
// value cannot be stored and is written as a blank.
//
// Every write is a read-modify-write under the file's lock (FileLock), so
// writers in other threads and other processes never lose each other's keys,
// and the file is replaced atomically. Only a missing file counts as empty:
// when the file exists but cannot be read (no permission, a folder, a FIFO,
// over kSettingsFileLimit) nothing is written. Returns false when nothing
// was written (the old file is then left whole); `problem` says why.
[[nodiscard]] bool WriteValue(const std::filesystem::path& file, std::string_view section,
                              std::string_view key, std::string_view value, FileProblem* problem = nullptr);

// Several keys of one section in one replacement: all are written or none.
using SettingsEntries = std::vector<std::pair<std::string, std::string>>;
[[nodiscard]] bool WriteValues(const std::filesystem::path& file, std::string_view section,
                               const SettingsEntries& entries, FileProblem* problem = nullptr);

// Changes one value from what is stored at the moment of the write: `change`
// gets the whole stored value ("" when missing) and returns the new one, all
// under the lock, so a change made meanwhile by another process is seen.
[[nodiscard]] bool UpdateValue(const std::filesystem::path& file, std::string_view section,
                               std::string_view key,
                               const std::function<std::string(const std::string& stored)>& change,
                               FileProblem* problem = nullptr);

// Changes several values of one section together, from what is stored at the
// moment of the write: `change` gets the stored values of `keys` ("" when
// missing), in that order, and edits them in place; all are written in one
// replacement under the lock, or none.
[[nodiscard]] bool UpdateValues(const std::filesystem::path& file, std::string_view section,
                                const std::vector<std::string>& keys,
                                const std::function<void(std::vector<std::string>& values)>& change,
                                FileProblem* problem = nullptr);

// The two settings files of a run directory.
class SettingsStore {
 public:
  explicit SettingsStore(std::filesystem::path runDirectory);

  const std::filesystem::path& RunDirectoryPath() const { return runDirectory_; }
  // <run directory>/server.ini
  std::filesystem::path ServerIni() const;
  // <run directory>/Skin/config.ini
  std::filesystem::path SkinConfig() const;

 private:
  std::filesystem::path runDirectory_;
};

}  // namespace qorvel
