// Profile files: "[section]" lines open a section, "key=value" lines follow.
// Sections, keys and values are GBK text.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace qorvel {

// The longest value a read returns; longer stored values are cut to it.
inline constexpr std::size_t kSettingsValueLimit = 10239;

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
// value cannot be stored and is written as a blank. The file is replaced
// atomically, and writes from several threads of the process are serialised,
// so none loses another's key. Returns false when the file could not be
// written (the old file is then left whole).
bool WriteValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                std::string_view value);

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
