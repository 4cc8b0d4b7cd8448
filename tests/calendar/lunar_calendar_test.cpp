#include "calendar/lunar_calendar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "base/gbk_text.h"
#include "calendar/gregorian.h"
#include "calendar/stems_branches.h"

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
      // A day of a leap month carries the leap mark; the month before it
      // and the month after it do not.
      {2023, 2, 20, "癸卯年 二月初一"},
      {2023, 3, 21, "癸卯年 二月三十"},
      {2023, 3, 22, "癸卯年 闰二月初一"},
      {2023, 4, 19, "癸卯年 闰二月廿九"},
      {2023, 4, 20, "癸卯年 三月初一"},
      {2020, 5, 24, "庚子年 闰四月初二"},
      {2020, 6, 21, "庚子年 五月初一"},
      // 2033 has its leap month after the eleventh, not after the seventh.
      {2033, 8, 25, "癸丑年 八月初一"},
      {2033, 7, 26, "癸丑年 七月初一"},
      {2033, 11, 22, "癸丑年 十一月初一"},
      {2033, 12, 21, "癸丑年 十一月三十"},
      {2033, 12, 22, "癸丑年 闰十一月初一"},
      {2034, 1, 20, "癸丑年 十二月初一"},
      {2034, 2, 19, "甲寅年 正月初一"},
      {2000, 1, 1, "己卯年 十一月廿五"},
      {1990, 5, 17, "庚午年 四月廿三"},
      {1900, 1, 31, "庚子年 正月初一"},
      {2050, 1, 22, "己巳年 十二月廿九"},
      {2050, 1, 23, "庚午年 正月初一"},
      {2099, 12, 31, "己未年 十一月二十"},
      {2101, 1, 28, "庚申年 十二月廿九"},
      {2023, 12, 22, "癸卯年 十一月初十"},
      {2023, 2, 9, "癸卯年 正月十九"},
      // Outside the table and days that do not exist: no text.
      {1900, 1, 30, ""},
      {2101, 1, 29, ""},
      {2023, 2, 29, ""},
      {2024, 0, 1, ""},
      {2024, 13, 1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(LunarDateText(c.year, c.month, c.day)), c.text)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

TEST(LunarCalendar, TableMatchesThePublishedRows) {
  const auto& info = LunarYearTable();
  const std::uint32_t rows[][10] = {
      {0x04bd8, 0x04ae0, 0x0a570, 0x054d5, 0x0d260, 0x0d950, 0x16554, 0x056a0, 0x09ad0, 0x055d2},
      {0x07954, 0x06aa0, 0x0ad50, 0x05b52, 0x04b60, 0x0a6e6, 0x0a4e0, 0x0d260, 0x0ea65, 0x0d530},
      {0x0b5a0, 0x056d0, 0x055b2, 0x049b0, 0x0a577, 0x0a4b0, 0x0aa50, 0x1b255, 0x06d20, 0x0ada0}};
  const int firstYears[] = {1900, 2020, 2040};
  for (int r = 0; r < 3; ++r) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(info[firstYears[r] - 1900 + i], rows[r][i]) << firstYears[r] + i;
  }
  for (std::uint32_t v : info) EXPECT_LE(v & 0xf, 12u);
  EXPECT_EQ(LeapMonthOf(2023), 2);
  EXPECT_EQ(LeapMonthDays(2023), 29);
  EXPECT_EQ(LunarYearDays(2023), 384);
  EXPECT_EQ(LunarMonthDays(2023, 2), 30);
  EXPECT_EQ(LeapMonthOf(2033), 11);
  EXPECT_EQ(LeapMonthDays(2033), 29);
  EXPECT_EQ(LunarYearDays(2033), 384);
  EXPECT_EQ(LunarYearDays(2101), 0);
}

// The conversion walked step by step: whole years from the epoch, then
// months in order with the leap month after its namesake.
std::optional<LunarDate> WalkedLunar(long offset) {
  int y = 1900;
  int temp = 0;
  for (; y <= kLunarLastYear && offset > 0; ++y) {
    temp = LunarYearDays(y);
    offset -= temp;
  }
  if (offset < 0) {
    offset += temp;
    --y;
  }
  if (y > kLunarLastYear) return std::nullopt;
  const int leap = LeapMonthOf(y);
  bool isLeap = false;
  int i = 1;
  for (; i < 13 && offset > 0; ++i) {
    if (leap > 0 && i == leap + 1 && !isLeap) {
      --i;
      isLeap = true;
      temp = LeapMonthDays(y);
    } else {
      temp = LunarMonthDays(y, i);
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
  const long epoch = DayNumber(1900, 1, 31), last = DayNumber(2101, 1, 28);
  int year = 1900, month = 1, day = 31;
  for (long n = epoch; n <= last; ++n) {
    const auto fast = LunarDateOf(year, month, day);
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

// Four months that begin on the civil day (UTC+8) of their new moon, where
// the widely published table began them a day off; a day on each side of
// each boundary.
TEST(LunarCalendar, MonthsBeginOnTheDayOfTheirNewMoon) {
  struct Case {
    int year, month, day;
    const char* text;
  } cases[] = {
      {1933, 7, 22, "癸酉年 闰五月三十"},
      {1933, 7, 23, "癸酉年 六月初一"},  // new moon 07-23 00:03
      {1954, 11, 24, "甲午年 十月廿九"},
      {1954, 11, 25, "甲午年 十一月初一"},  // 11-25 20:30
      {1956, 12, 1, "丙申年 十月廿九"},
      {1956, 12, 2, "丙申年 十一月初一"},  // 12-02 16:12
      {1978, 9, 2, "戊午年 七月三十"},
      {1978, 9, 3, "戊午年 八月初一"},  // 09-03 00:09
      // Before 1929 the months follow the local mean time of Beijing.
      {1914, 11, 17, "甲寅年 十月初一"},
      {1916, 2, 3, "丙辰年 正月初一"},
      {1920, 11, 10, "庚申年 十月初一"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(LunarDateText(c.year, c.month, c.day)), c.text)
        << c.year << "-" << c.month << "-" << c.day;
  }
}

// Every month start of 1900 to 2100 and the day before it, against the
// months computed from the new moons and the principal terms
// (tests/calendar/data/lunar_months.txt, written by tools/lunarcheck).
TEST(LunarCalendar, EveryMonthStartAgreesWithTheNewMoons) {
  std::ifstream in(QORVEL_SOURCE_DIR "/tests/calendar/data/lunar_months.txt");
  ASSERT_TRUE(in);
  struct Start {
    long day;
    LunarDate month;  // day 1
  };
  std::vector<Start> starts;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    int y, m, d, leap = 0;
    LunarDate lunar;
    if (line.find(" end") != std::string::npos) {
      ASSERT_EQ(std::sscanf(line.c_str(), "%d-%d-%d", &y, &m, &d), 3) << line;
    } else {
      ASSERT_EQ(std::sscanf(line.c_str(), "%d-%d-%d %d %d %d", &y, &m, &d, &lunar.year, &lunar.month, &leap),
                6)
          << line;
    }
    lunar.day = 1;
    lunar.isLeap = leap == 1;
    starts.push_back({DayNumber(y, m, d), lunar});
  }
  ASSERT_GT(starts.size(), 2400u);
  // Where the table keeps the published month against the computed one:
  // 1906 四月 begins on 04-24, the new moon falls 8 minutes before the local
  // midnight of 04-23 (the months before 1929 stay as published).
  const std::map<long, const char*> kept = {
      {DayNumber(1906, 4, 23), "丙午年 三月三十"},
      {DayNumber(1906, 5, 22), "丙午年 四月廿九"},
  };
  int checked = 0;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const long first = starts[i].day, length = starts[i + 1].day - first;
    // The month's first day, and its last day (the day before the next month).
    for (const auto& [day, n] : {std::pair{first, 1L}, std::pair{first + length - 1, length}}) {
      const DateTime g = DateOfDayNumber(day);
      const auto lunar = LunarDateOf(g.year, g.month, g.day);
      ASSERT_TRUE(lunar) << g.year << "-" << g.month << "-" << g.day;
      ++checked;
      if (const auto k = kept.find(day); k != kept.end()) {
        EXPECT_EQ(Utf8(LunarDateText(g.year, g.month, g.day)), k->second);
        continue;
      }
      const LunarDate& want = starts[i].month;
      EXPECT_EQ(std::tie(lunar->year, lunar->month, lunar->day, lunar->isLeap),
                std::tie(want.year, want.month, n, want.isLeap))
          << g.year << "-" << g.month << "-" << g.day << " is "
          << Utf8(LunarDateText(g.year, g.month, g.day));
    }
  }
  // The day after the last month lies outside the table.
  const DateTime after = DateOfDayNumber(starts.back().day);
  EXPECT_FALSE(LunarDateOf(after.year, after.month, after.day));
  EXPECT_EQ(checked, 2 * (static_cast<int>(starts.size()) - 1));
  std::printf("lunar months checked: %zu, days compared: %d\n", starts.size() - 1, checked);
}

TEST(LunarCalendar, MonthDayAndCycleTexts) {
  struct Case {
    int month, day;
    bool leap;
    const char* text;
  } cases[] = {{1, 1, false, "正月初一"},
               {10, 10, false, "十月初十"},
               {2, 20, false, "二月二十"},
               {12, 30, false, "十二月三十"},
               {11, 25, false, "十一月廿五"},
               {3, 11, false, "三月十一"},
               {9, 29, false, "九月廿九"},
               {2, 1, true, "闰二月初一"},
               {11, 30, true, "闰十一月三十"},
               {0, 1, false, ""},
               {13, 1, true, ""},
               {1, 0, false, ""},
               {1, 31, false, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(LunarMonthDayText(c.month, c.day, c.leap)), c.text) << c.month << "/" << c.day;
  }
  EXPECT_EQ(Utf8(StemBranchName(0)), "甲子");
  EXPECT_EQ(Utf8(StemBranchName(37)), "辛丑");
  EXPECT_EQ(Utf8(StemBranchName(59)), "癸亥");
  EXPECT_EQ(Utf8(StemBranchName(60)), "甲子");
  EXPECT_EQ(Utf8(StemBranchName(-1)), "癸亥");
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
