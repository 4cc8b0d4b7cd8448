#include "collections/liked_names.h"

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"

namespace qorvel {

LikedNames::LikedNames(std::filesystem::path serverIni) : serverIni_(std::move(serverIni)) {}

void LikedNames::LoadLikedNames() {
  names_.clear();
  const std::string stored = ReadWholeValue(serverIni_, kSectionBasicSettings, kKeyLikedNames);
  for (std::string_view piece : SplitBarList(stored)) {
    const std::string_view name = TrimBlanks(piece);
    if (!name.empty()) names_.emplace_back(name);
  }
}

bool LikedNames::IsLikedName(std::string_view name) const {
  for (const std::string& n : names_) {
    if (n == name) return true;
  }
  return false;
}

bool LikedNames::AddLikedName(std::string_view name) {
  if (FindAligned(name, "|") != std::string_view::npos ||
      name.find_first_of("\r\n") != std::string_view::npos) {
    return false;
  }
  if (!IsLikedName(name)) names_.emplace_back(name);
  SaveLikedNames();
  return true;
}

bool LikedNames::SaveLikedNames() const {
  return WriteValue(serverIni_, kSectionBasicSettings, kKeyLikedNames, JoinBarList(names_));
}

bool LikedNames::DeleteLikedName(std::size_t position) {
  if (position >= names_.size()) return false;
  names_.erase(names_.begin() + static_cast<long>(position));
  SaveLikedNames();
  return true;
}

void LikedNames::ClearLikedNames() {
  names_.clear();
  SaveLikedNames();
}

std::string LikedNames::ButtonCaption() const {
  return Gbk("喜欢的名字(") + std::to_string(names_.size()) + Gbk("个)");
}

}  // namespace qorvel
