// The liked names: full names the user marked with "喜欢", kept in memory and
// written through to server.ini (section "基本设置", key "喜欢的名字") at
// every change.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

inline constexpr std::string_view kSectionBasicSettings = "\xBB\xF9\xB1\xBE\xC9\xE8\xD6\xC3";  // 基本设置
inline constexpr std::string_view kKeyLikedNames = "\xCF\xB2\xBB\xB6\xB5\xC4\xC3\xFB\xD7\xD6";  // 喜欢的名字

class LikedNames {
 public:
  explicit LikedNames(std::filesystem::path serverIni);

  // Reads the stored list: split on "|", each piece trimmed of blanks, empty
  // pieces dropped. The whole stored value is read, however long, so a long
  // list is never cut and then saved shorter.
  void LoadLikedNames();
  // True when an entry equals `name` byte for byte.
  bool IsLikedName(std::string_view name) const;
  // Appends `name` unless it is liked already, then saves in every case.
  // A name holding "|" or a line break cannot be stored and is refused
  // (false, nothing changes).
  bool AddLikedName(std::string_view name);
  // Writes the list ("|" between names). False when the file could not be
  // written; the list in memory stays as it is.
  bool SaveLikedNames() const;
  // Removes the entry at a 0-based position and saves; false for a position
  // outside the list.
  bool DeleteLikedName(std::size_t position);
  // Empties the list and saves.
  void ClearLikedNames();

  const std::vector<std::string>& Names() const { return names_; }
  // "喜欢的名字(N个)" (GBK), the caption of the main window's button.
  std::string ButtonCaption() const;

 private:
  std::filesystem::path serverIni_;
  std::vector<std::string> names_;
};

}  // namespace qorvel
