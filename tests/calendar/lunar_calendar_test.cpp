#include "calendar/lunar_calendar.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "calendar/gregorian.h"

namespace qorvel {
namespace {

TEST(LunarCalendar, DateTexts) {
  struct Case {
    int year, month, day;  // Gregorian, month from 1
    const char* text;
  } cases[] = {
      {1984, 2, 2, "甲子年 正月初一"},
      {1960, 1, 28, "庚子年 正月初一"},
      {1960, 1, 27, "己亥年 十二月廿九"},
      {2024, 2, 9, "癸卯年 十二月三十"},
      {2024, 2, 10, "甲辰年 正月初一"},
      {2024, 2, 4, "癸卯年 十二月廿五"},
      // 2023 has a leap second month, which carries no mark.
      {2023, 3, 21, "癸卯年 二月三十"},
      {2023, 3, 22, "癸卯年 二月初一"},
      {2023, 4, 20, "癸卯年 三月初一"},
      {2000, 1, 1, "己卯年 十一月廿五"},
      {1990, 5, 17, "庚午年 四月廿三"},
      {1900, 1, 31, "庚子年 正月初一"},
      {2050, 1, 22, "己巳年 十二月廿九"},
      {2023, 12, 22, "癸卯年 十一月初十"},
      {2023, 2, 9, "癸卯年 正月十九"},
      // Outside the table and days that do not exist: no text.
      {1900, 1, 30, ""},
      {2050, 1, 23, ""},
      {2023, 2, 29, ""},
      {2024, 0, 1, ""},
      {2024, 13, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(solarDay2(c.year, c.month - 1, c.day)), c.text)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(LunarCalendar, TableMatchesThePublishedRows) {
  const auto& info = lunarInfo();
  const std::uint32_t rows[][10] = {
      {0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2},
      {0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530},
      {0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0}};
  const int firstYears[] = {1900, 2020, 2040};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info[firstYears[r] - 1900 + i], rows[r][i]) << firstYears[r] + i;
  }
  for (std::uint32_t v : info) EXPECT_LE(v & 0xf, 10u);
  EXPECT_EQ(leapMonth(2023), 2);
  EXPECT_EQ(leapDays(2023), 29);
  EXPECT_EQ(lYearDays(2023), 384);
  EXPECT_EQ(monthDays(2023, 2), 30);
  EXPECT_EQ(lYearDays(2050), 0);
}

// The conversion as the calendar script walks it: whole years from the
// epoch, then months in order with the leap month after its namesake.
std::optional<LunarDate> WalkedLunar(long offset) {
  int y = 1900;
  int temp = 0;
  for (; y < 2050 && offset > 0; ++y) {
    temp = lYearDays(y);
    offset -= temp;
  }
  if (offset < 0) {
    offset += temp;
    --y;
  }
  if (y > 2049) return std::nullopt;
  const int leap = leapMonth(y);
  bool isLeap = false;
  int i = 1;
  for (; i < 13 && offset > 0; ++i) {
    if (leap > 0 && i == leap + 1 && !isLeap) {
      --i;
      isLeap = true;
      temp = leapDays(y);
    } else {
      temp = monthDays(y, i);
    }
    if (isLeap && i == leap + 1) isLeap = false;
    offset -= temp;
  }
  if (offset == 0 && leap > 0 && i == leap + 1) {
    if (isLeap) {
      isLeap = false;
    } else {
      isLeap = true;
      --i;
    }
  }
  if (offset < 0) {
    offset += temp;
    --i;
  }
  return LunarDate{y, i, static_cast<int>(offset) + 1, isLeap};
}

TEST(LunarCalendar, EveryDayAgreesWithTheMonthWalk) {
  const long epoch = DayNumber(1900, 1, 31), last = DayNumber(2050, 1, 22);
  int year = 1900, month = 1, day = 31;
  for (long n = epoch; n <= last; ++n) {
    const auto fast = Lunar(year, month, day);
    const auto walked = WalkedLunar(n - epoch);
    ASSERT_TRUE(fast && walked) << year << "-" << month << "-" << day;
    ASSERT_EQ(std::tie(fast->year, fast->month, fast->day, fast->isLeap),
              std::tie(walked->year, walked->month, walked->day, walked->isLeap))
        << year << "-" << month << "-" << day;
    if (++day > DaysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
}

TEST(LunarCalendar, MonthDayAndCycleTexts) {
  struct Case {
    int month, day;
    const char* text;
  } cases[] = {{1, 1, "正月初一"},
               {10, 10, "十月初十"},
               {2, 20, "二月二十"},
               {12, 30, "十二月三十"},
               {11, 25, "十一月廿五"},
               {3, 11, "三月十一"},
               {9, 29, "九月廿九"},
               {0, 1, ""},
               {13, 1, ""},
               {1, 0, ""},
               {1, 31, ""}};
  for (const Case& c : cases) EXPECT_EQ(Utf8(cDay(c.month, c.day)), c.text) << c.month << "/" << c.day;
  EXPECT_EQ(Utf8(cyclical(0)), "甲子");
  EXPECT_EQ(Utf8(cyclical(37)), "辛丑");
  EXPECT_EQ(Utf8(cyclical(59)), "癸亥");
  EXPECT_EQ(Utf8(cyclical(60)), "甲子");
  EXPECT_EQ(Utf8(cyclical(-1)), "癸亥");
}

TEST(LunarCalendar, WeekdayNames) {
  EXPECT_EQ(Utf8(WeekdayName(1990, 5, 17)), "星期四");
  EXPECT_EQ(Utf8(WeekdayName(2000, 1, 1)), "星期六");
  EXPECT_EQ(Utf8(WeekdayName(2024, 2, 4)), "星期日");
  EXPECT_EQ(Utf8(WeekdayName(1900, 1, 1)), "星期一");
  EXPECT_EQ(WeekdayName(2023, 2, 29), "");
  EXPECT_EQ(WeekdayName(2023, 4, 31), "");
}

}  // namespace
}  // namespace qorvel
