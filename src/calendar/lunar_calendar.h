// The Chinese lunar calendar of 1900 to 2100: the lunar date of a Gregorian
// date and its text, the sexagenary year names and the weekday names.
//
// Texts are GBK; an empty text means that there is no result.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "calendar/gregorian.h"

namespace qorvel {

inline constexpr int kLunarFirstYear = 1900;
inline constexpr int kLunarLastYear = 2100;

// The lunar year table, entry y - 1900 for year y (data/calendar/lunar_info.txt):
// bits 0-3 the month after which the leap month falls (0 for none), bit 16
// set when the leap month has 30 days, bit (16 - m) set when month m has 30.
const std::array<std::uint32_t, 201>& LunarYearTable();

// The facts of a lunar year of the table; 0 for a year outside 1900 to 2100
// or a month outside 1 to 12.
int LunarYearDays(int year);              // days of the year, leap month included
int LeapMonthOf(int year);                // the month the leap month follows, 0 for none
int LeapMonthDays(int year);              // days of the leap month, 0 for none
int LunarMonthDays(int year, int month);  // days of the ordinary month

// A lunar date; a leap month carries the number of the month it follows.
struct LunarDate {
  int year = 0, month = 0, day = 0;
  bool isLeap = false;
};

// The lunar date of a Gregorian date, for the dates from 1900-01-31 (the
// first day of lunar 1900) to 2101-01-28 (the last day of lunar 2100);
// nothing outside that range or for a date that does not exist.
std::optional<LunarDate> LunarDateOf(int year, int month, int day);

// The text of a lunar month and day, for example 正月初一, 十一月廿五,
// 十二月三十, and with the leap mark 闰二月初一; empty for a month outside 1
// to 12 or a day outside 1 to 30.
std::string LunarMonthDayText(int month, int day, bool isLeap = false);

// The Gregorian date (hour 0) of a lunar date of the years 1900 to 2100;
// nothing for a month the year lacks (a leap month it has not), a day
// beyond the month's 29 or 30, or a year outside the table.
std::optional<DateTime> GregorianOfLunar(int year, int month, int day, bool isLeap = false);

// The lunar date text of a Gregorian date: the year's stem-branch name, "年 "
// and the month and day, for example 甲子年 正月初一 or 癸卯年 闰二月初一.
// Empty outside the range of LunarDateOf.
std::string LunarDateText(int year, int month, int day);

// The weekday name of a date, 星期日 to 星期六; empty for a date that does not
// exist.
std::string WeekdayName(int year, int month, int day);

}  // namespace qorvel
