// The baby's profile in server.ini's basic section "常用": reading it back
// and writing it in the format the file has always had, plus the date type.
#pragma once

#include <string>

#include "generation/baby_profile.h"
#include "settings/settings_store.h"

namespace qorvel {

// Section and keys in server.ini.
inline constexpr std::string_view kSectionCommon = "\xB3\xA3\xD3\xC3";                // 常用
inline constexpr std::string_view kKeySurname = "\xD0\xD5";                           // 姓
inline constexpr std::string_view kKeyYear = "\xC4\xEA";                              // 年
inline constexpr std::string_view kKeyMonth = "\xD4\xC2";                             // 月
inline constexpr std::string_view kKeyDay = "\xC8\xD5";                               // 日
inline constexpr std::string_view kKeyHour = "\xCA\xB1";                              // 时
inline constexpr std::string_view kKeySex = "\xD0\xD4\xB1\xF0";                       // 性别
inline constexpr std::string_view kKeyNameLength = "\xB8\xF6\xCA\xFD";                // 个数
inline constexpr std::string_view kKeyDateKind = "\xC8\xD5\xC6\xDA\xC0\xE0\xD0\xCD";  // 日期类型

// List lengths of the date controls.
inline constexpr int kMonthCount = 12;
inline constexpr int kDayCount = 31;
inline constexpr int kHourCount = kBirthHourCount;

// The date type as stored (GBK): "公历", "农历", "预产期", "未知".
std::string DateKindText(BirthDateKind kind);

// Reads the basic section over `fresh` (the profile of a first run):
//  - "姓" as stored;
//  - when "年" holds a year, the date: "月", "日" and "时" are 0-based list
//    positions, each restored only when it is a position of its list; an
//    empty "时" is an unknown hour. When "年" is empty the date stays as in
//    `fresh`;
//  - "性别" 1 boy, 2 girl, and "个数" 1 one-character, 2 two-character given
//    name; any other value is missing;
//  - "日期类型"; a file without it, written before the date type was kept,
//    gives 农历 when it holds a year (what the naming tab then showed).
// A missing or unreadable file gives `fresh`.
BabyProfile ReadBabyProfile(const SettingsStore& store, const BabyProfile& fresh);

// Writes the whole profile in one replacement of server.ini; false, with
// the file left as it was, when it cannot be written. A missing sex or
// length is written as 男 / 单名, as the forms show them.
[[nodiscard]] bool WriteBabyProfile(const SettingsStore& store, const BabyProfile& profile);

enum class SaveBasicInfoResult {
  Incomplete,  // empty surname: nothing written
  Saved,
  Failed,  // server.ini could not be written: left as it was
};

// The message of the save command (GBK): "信息不完整!", "信息保存成功!",
// or, for a failed write, an error message (shown with the error icon).
std::string SaveBasicInfoMessage(SaveBasicInfoResult result);

}  // namespace qorvel
