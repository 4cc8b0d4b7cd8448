#include "collections/liked_names.h"

#include <algorithm>

#include "base/bar_list.h"
#include "base/gbk_text.h"
#include "settings/settings_store.h"

namespace qorvel {
namespace {

std::vector<std::string> ParseLikedNames(std::string_view stored) {
  std::vector<std::string> names;
  for (std::string_view piece : SplitBarList(stored)) {
    const std::string_view name = TrimBlanks(piece);
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

}  // namespace

LikedNames::LikedNames(std::filesystem::path serverIni) : serverIni_(std::move(serverIni)) {}

bool LikedNames::LoadLikedNames() {
  names_.clear();
  problem_ = {};
  const FileRead file = ReadFileChecked(serverIni_, kSettingsFileLimit);
  if (!file && file.problem.kind != FileProblemKind::Missing) {
    problem_ = file.problem;
    return false;
  }
  names_ = ParseLikedNames(ReadWholeValue(serverIni_, kSectionBasicSettings, kKeyLikedNames));
  return true;
}

bool LikedNames::IsLikedName(std::string_view name) const {
  return std::find(names_.begin(), names_.end(), name) != names_.end();
}

LikedChange LikedNames::Change(const std::function<void(std::vector<std::string>&)>& edit) {
  problem_ = {};
  std::vector<std::string> result;
  const bool saved = UpdateValue(
      serverIni_, kSectionBasicSettings, kKeyLikedNames,
      [&](const std::string& stored) {
        result = ParseLikedNames(stored);
        edit(result);
        return JoinBarList(result);
      },
      &problem_);
  if (!saved) return LikedChange::SaveFailed;
  names_ = std::move(result);
  return LikedChange::Saved;
}

LikedChange LikedNames::AddLikedName(std::string_view name) {
  if (FindAligned(name, "|") != std::string_view::npos ||
      name.find_first_of("\r\n") != std::string_view::npos) {
    return LikedChange::Refused;
  }
  return Change([name](std::vector<std::string>& names) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.emplace_back(name);
  });
}

bool LikedNames::SaveLikedNames() {
  problem_ = {};
  return WriteValue(serverIni_, kSectionBasicSettings, kKeyLikedNames, JoinBarList(names_), &problem_);
}

LikedChange LikedNames::DeleteLikedName(std::size_t position) {
  if (position >= names_.size()) return LikedChange::Refused;
  // The entry is found in the stored list by its name: the same occurrence
  // of that name as in memory (loaded lists may hold a name twice). A name
  // removed meanwhile by another process stays removed.
  const std::string name = names_[position];
  const auto occurrence = std::count(names_.begin(), names_.begin() + static_cast<long>(position), name);
  return Change([&](std::vector<std::string>& names) {
    long seen = 0;
    for (auto it = names.begin(); it != names.end(); ++it) {
      if (*it == name && seen++ == occurrence) {
        names.erase(it);
        return;
      }
    }
  });
}

LikedChange LikedNames::ClearLikedNames() {
  return Change([](std::vector<std::string>& names) { names.clear(); });
}

std::string LikedNames::ButtonCaption() const {
  return Gbk("喜欢的名字(") + std::to_string(names_.size()) + Gbk("个)");
}

}  // namespace qorvel
