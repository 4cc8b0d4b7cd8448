#include "settings/basic_info.h"

#include <algorithm>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

// Writes the basic information in one replacement of server.ini.
bool WriteBasicInfo(const SettingsStore& store, const std::string& surname, const std::string& year,
                    int month, int day, int hour, int sexCode, int lengthCode) {
  return WriteValues(store.ServerIni(), kSectionCommon,
                     {{std::string(kKeySurname), surname},
                      {std::string(kKeyYear), year},
                      {std::string(kKeyMonth), std::to_string(month)},
                      {std::string(kKeyDay), std::to_string(day)},
                      {std::string(kKeyHour), std::to_string(hour)},
                      {std::string(kKeySex), std::to_string(sexCode)},
                      {std::string(kKeyNameLength), std::to_string(lengthCode)}});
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
  if (!WriteBasicInfo(store, home.surname, home.year, home.month, home.day, home.hour, home.sexPosition + 1,
                      home.lengthPosition + 1)) {
    return SaveBasicInfoResult::Failed;
  }
  info = RestoreBasicInfo(store, controls);
  return SaveBasicInfoResult::Saved;
}

std::string SaveBasicInfoMessage(SaveBasicInfoResult result) {
  switch (result) {
    case SaveBasicInfoResult::Incomplete:
      return BuiltinText(TextRole::BasicInfoIncomplete);
    case SaveBasicInfoResult::Saved:
      return BuiltinText(TextRole::BasicInfoSaved);
    case SaveBasicInfoResult::Failed:
      break;
  }
  return BuiltinText(TextRole::BasicInfoSaveFailed);
}

bool SaveBasicInfoFromNamingTab(const SettingsStore& store, BasicInfoControls& controls, BasicInfo& info) {
  const NamingTabValues tab = controls.tab;
  if (!WriteBasicInfo(store, tab.surname, tab.year, tab.month, tab.day, tab.hour, tab.boy ? 1 : 2,
                      tab.twoChars ? 1 : 2)) {
    return false;
  }
  info = RestoreBasicInfo(store, controls);
  return true;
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
