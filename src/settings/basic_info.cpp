#include "settings/basic_info.h"

#include <algorithm>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

void WriteCommon(const SettingsStore& store, std::string_view key, std::string_view value) {
  WriteValue(store.ServerIni(), kSectionCommon, key, value);
}

void WritePositions(const SettingsStore& store, int month, int day, int hour) {
  WriteCommon(store, kKeyMonth, std::to_string(month));
  WriteCommon(store, kKeyDay, std::to_string(day));
  WriteCommon(store, kKeyHour, std::to_string(hour));
}

// Selects `stored` in both controls when it is a position of the list.
void RestorePosition(long long stored, int count, int& tabControl, int& homeControl) {
  if (stored < 0 || stored >= count) return;
  tabControl = homeControl = static_cast<int>(stored);
}

}  // namespace

SaveBasicInfoResult SaveBasicInfo(const SettingsStore& store, BasicInfoControls& controls, BasicInfo& info) {
  const HomePanelValues home = controls.home;
  if (home.surname.empty()) return SaveBasicInfoResult::Incomplete;
  WriteCommon(store, kKeySurname, home.surname);
  WriteCommon(store, kKeyYear, home.year);
  WritePositions(store, home.month, home.day, home.hour);
  WriteCommon(store, kKeySex, std::to_string(home.sexPosition + 1));
  WriteCommon(store, kKeyNameLength, std::to_string(home.lengthPosition + 1));
  info = RestoreBasicInfo(store, controls);
  return SaveBasicInfoResult::Saved;
}

std::string SaveBasicInfoMessage(SaveBasicInfoResult result) {
  return BuiltinText(result == SaveBasicInfoResult::Saved ? TextRole::BasicInfoSaved
                                                          : TextRole::BasicInfoIncomplete);
}

void SaveBasicInfoFromNamingTab(const SettingsStore& store, BasicInfoControls& controls, BasicInfo& info) {
  const NamingTabValues tab = controls.tab;
  WriteCommon(store, kKeySurname, tab.surname);
  WriteCommon(store, kKeyYear, tab.year);
  WritePositions(store, tab.month, tab.day, tab.hour);
  WriteCommon(store, kKeySex, tab.boy ? "1" : "2");
  WriteCommon(store, kKeyNameLength, tab.twoChars ? "1" : "2");
  info = RestoreBasicInfo(store, controls);
}

BasicInfo RestoreBasicInfo(const SettingsStore& store, BasicInfoControls& controls) {
  const auto file = store.ServerIni();
  const std::string surname = ReadValue(file, kSectionCommon, kKeySurname);
  controls.tab.surname = controls.home.surname = surname;

  const std::string year = ReadValue(file, kSectionCommon, kKeyYear);
  if (!year.empty()) {
    controls.tab.year = controls.home.year = year;
    RestorePosition(ReadNumber(file, kSectionCommon, kKeyMonth), kMonthCount, controls.tab.month,
                    controls.home.month);
    RestorePosition(ReadNumber(file, kSectionCommon, kKeyDay), kDayCount, controls.tab.day,
                    controls.home.day);
    RestorePosition(ReadNumber(file, kSectionCommon, kKeyHour), kHourCount, controls.tab.hour,
                    controls.home.hour);
  }

  const bool girl = ReadValue(file, kSectionCommon, kKeySex) == "2";
  controls.tab.boy = !girl;
  controls.home.sexPosition = girl ? 1 : 0;
  const bool three = ReadValue(file, kSectionCommon, kKeyNameLength) == "2";
  controls.tab.twoChars = !three;
  controls.home.lengthPosition = three ? 1 : 0;

  BasicInfo info;
  info.surname = surname;
  info.sex = static_cast<int>(std::min<long long>(ReadNumber(file, kSectionCommon, kKeySex), 1 << 30));
  info.nameLength =
      static_cast<int>(std::min<long long>(ReadNumber(file, kSectionCommon, kKeyNameLength), 1 << 30));
  info.year = year;
  info.month = ReadValue(file, kSectionCommon, kKeyMonth);
  info.day = ReadValue(file, kSectionCommon, kKeyDay);
  info.hour = ReadValue(file, kSectionCommon, kKeyHour);
  return info;
}

}  // namespace qorvel
