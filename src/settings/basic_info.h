// The saved basic information (surname, birth date and hour, sex, name
// length): its record, and the save and restore operations over the values
// of the home page's panel and the naming tab. The windows bind their
// controls to these records, so the operations run without a window.
#pragma once

#include <string>

#include "settings/settings_store.h"

namespace qorvel {

// Section and keys in server.ini.
inline constexpr std::string_view kSectionCommon = "\xB3\xA3\xD3\xC3";  // 常用
inline constexpr std::string_view kKeySurname = "\xD0\xD5";             // 姓
inline constexpr std::string_view kKeyYear = "\xC4\xEA";                // 年
inline constexpr std::string_view kKeyMonth = "\xD4\xC2";               // 月
inline constexpr std::string_view kKeyDay = "\xC8\xD5";                 // 日
inline constexpr std::string_view kKeyHour = "\xCA\xB1";                // 时
inline constexpr std::string_view kKeySex = "\xD0\xD4\xB1\xF0";         // 性别
inline constexpr std::string_view kKeyNameLength = "\xB8\xF6\xCA\xFD";  // 个数

// The record kept in memory after each restore. Texts are GBK.
struct BasicInfo {
  std::string surname;
  int sex = 0;         // 1 boy, 2 girl, 0 when missing or unreadable
  int nameLength = 0;  // 1 two-character full name, 2 three-character, 0 missing
  std::string year;
  std::string month;  // the 0-based positions, as stored
  std::string day;
  std::string hour;
};

// The controls of the home page's panel "① 基本信息设置". Positions are
// 0-based list positions; -1 means nothing selected.
struct HomePanelValues {
  std::string surname;     // surnameEdit
  std::string year;        // yearCombo, its text
  int month = 0;           // monthCombo, list 1..12
  int day = 0;             // dayCombo, list 1..31
  int hour = 0;            // hourCombo, list 1..24
  int sexPosition = 0;     // sexCombo: 0 "男", 1 "女"
  int lengthPosition = 0;  // nameLengthCombo: 0 单名 (two characters in all), 1 双名 (three)
};

// The controls of the naming tab "宝宝取名".
struct NamingTabValues {
  std::string surname;   // namingSurnameEdit
  std::string year;      // namingYearCombo
  int month = 0;         // namingMonthCombo
  int day = 0;           // namingDayCombo
  int hour = 0;          // namingHourCombo
  bool boy = true;       // boyRadio "男" (else girlRadio "女")
  bool twoChars = true;  // twoCharsRadio 单名 (else threeCharsRadio 双名)
};

struct BasicInfoControls {
  HomePanelValues home;
  NamingTabValues tab;
};

// List lengths of the date controls.
inline constexpr int kMonthCount = 12;
inline constexpr int kDayCount = 31;
inline constexpr int kHourCount = 24;

enum class SaveBasicInfoResult {
  Incomplete,  // empty surname: nothing written
  Saved,
  Failed,  // server.ini could not be written (or read): left as it was
};

// The save command of the home page: with an empty surname nothing is
// written; else the panel's values are written (all keys in one replacement
// of the file) and restored into both sets of controls and `info`. When the
// write fails, the controls and `info` stay as they were.
[[nodiscard]] SaveBasicInfoResult SaveBasicInfo(const SettingsStore& store, BasicInfoControls& controls,
                                                BasicInfo& info);

// The message the save command shows (GBK): "信息不完整!", "信息保存成功!",
// or, for a failed write, an error message (shown with the error icon).
std::string SaveBasicInfoMessage(SaveBasicInfoResult result);

// Writes the naming tab's values and restores. No message; false (nothing
// restored) when the write failed.
[[nodiscard]] bool SaveBasicInfoFromNamingTab(const SettingsStore& store, BasicInfoControls& controls,
                                              BasicInfo& info);

// Reads the saved values into both sets of controls and returns the record.
// When "年" is empty the date controls are left as they are; a stored
// position outside its list leaves that control as it is.
BasicInfo RestoreBasicInfo(const SettingsStore& store, BasicInfoControls& controls);

}  // namespace qorvel
