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
  std::string surname;     // 编辑框6
  std::string year;        // 组合框16, its text
  int month = 0;           // 组合框15, list 1..12
  int day = 0;             // 组合框14, list 1..31
  int hour = 0;            // 组合框13, list 1..24
  int sexPosition = 0;     // 组合框20: 0 "男", 1 "女"
  int lengthPosition = 0;  // 组合框21: 0 "两字", 1 "三字"
};

// The controls of the naming tab "宝宝取名".
struct NamingTabValues {
  std::string surname;   // 编辑框1
  std::string year;      // 组合框2
  int month = 0;         // 组合框3
  int day = 0;           // 组合框4
  int hour = 0;          // 组合框5
  bool boy = true;       // 单选框1 "男" (else 单选框2 "女")
  bool twoChars = true;  // 单选框4 "两字" (else 单选框3 "三字")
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
