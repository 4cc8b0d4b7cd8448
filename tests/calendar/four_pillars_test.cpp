#include "calendar/four_pillars.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "calendar/solar_terms.h"

namespace qorvel {
namespace {

std::string Pillars(const DateTime& t) {
  const FourPillars p = FourPillarsOf(t);
  return Utf8(p.year + " " + p.month + " " + p.day + " " + p.hour);
}

TEST(FourPillars, MomentsAroundTheirBoundaries) {
  struct Case {
    DateTime moment;
    const char* pillars;
    const char* animal;
  } cases[] = {
      {{2000, 1, 1, 0, 0, 0}, "己卯 丙子 戊午 壬子", "兔"},
      // From 23:00 the day is the next one, and so is the hour's stem.
      {{2000, 1, 1, 23, 0, 0}, "己卯 丙子 己未 甲子", "兔"},
      {{2000, 1, 1, 22, 59, 59}, "己卯 丙子 戊午 癸亥", "兔"},
      // 立春 2024 begins at 16:26:47: year, month and animal change then.
      {{2024, 2, 4, 16, 0, 0}, "癸卯 乙丑 戊戌 庚申", "兔"},
      {{2024, 2, 4, 16, 26, 46}, "癸卯 乙丑 戊戌 庚申", "兔"},
      {{2024, 2, 4, 16, 26, 47}, "甲辰 丙寅 戊戌 庚申", "龙"},
      {{2024, 2, 4, 17, 0, 0}, "甲辰 丙寅 戊戌 辛酉", "龙"},
      // 小寒 2023 begins at 23:04:32 on January 5.
      {{2023, 1, 5, 12, 0, 0}, "壬寅 壬子 癸亥 戊午", "虎"},
      {{2023, 1, 6, 12, 0, 0}, "壬寅 癸丑 甲子 庚午", "虎"},
      {{1990, 5, 17, 9, 0, 0}, "庚午 辛巳 壬午 乙巳", "马"},
      {{1901, 2, 19, 0, 0, 0}, "辛丑 庚寅 戊辰 壬子", "牛"},
      {{1984, 2, 5, 12, 0, 0}, "甲子 丙寅 己巳 庚午", "鼠"},
      {{2048, 12, 31, 23, 59, 59}, "戊辰 甲子 丙子 戊子", "龙"},
      // The first and the last moment of the range.
      {{1900, 1, 31, 0, 0, 0}, "己亥 丁丑 甲辰 甲子", "猪"},
      {{2100, 12, 31, 23, 59, 59}, "庚申 戊子 戊申 壬子", "猴"},
      // Outside the range and moments that do not exist: nothing.
      {{1900, 1, 30, 23, 59, 59}, "   ", ""},
      {{2101, 1, 1, 0, 0, 0}, "   ", ""},
      {{2023, 2, 29, 12, 0, 0}, "   ", ""},
      {{2023, 3, 1, 24, 0, 0}, "   ", ""},
      {{2023, 3, 1, 12, 60, 0}, "   ", ""},
      {{2023, 3, 1, 12, 0, -1}, "   ", ""},
  };
  for (const Case& c : cases) {
    const DateTime& t = c.moment;
    EXPECT_EQ(Pillars(t), c.pillars) << t.year << "-" << t.month << "-" << t.day << " " << t.hour << ":"
                                     << t.minute;
    EXPECT_EQ(Utf8(ZodiacAnimal(t)), c.animal) << t.year << "-" << t.month << "-" << t.day;
  }
}

// Steps a moment back by one second.
DateTime SecondBefore(DateTime t) {
  if (--t.second >= 0) return t;
  t.second = 59;
  if (--t.minute >= 0) return t;
  t.minute = 59;
  if (--t.hour >= 0) return t;
  t.hour = 23;
  if (--t.day >= 1) return t;
  --t.month;
  t.day = DaysInMonth(t.year, t.month);
  return t;
}

TEST(FourPillars, MonthsChangeAtTheOddTermsAndYearsAtLichun) {
  const std::string branches = Gbk("子丑寅卯辰巳午未申酉戌亥");
  for (int year = 1901; year <= 2100; ++year) {
    for (int term = 1; term <= 23; term += 2) {
      const auto m = SolarTermBegin(year, term);
      ASSERT_TRUE(m);
      const DateTime at{year, m->month, m->day, m->hour, m->minute, m->second};
      const FourPillars before = FourPillarsOf(SecondBefore(at)), after = FourPillarsOf(at);
      // 小寒 opens the 丑 month, 立春 the 寅 month, and so on.
      const std::size_t branch = (term / 2 + 1) % 12;
      EXPECT_EQ(after.month.substr(2), branches.substr(branch * 2, 2)) << year << " " << term;
      EXPECT_EQ(before.month.substr(2), branches.substr((branch + 11) % 12 * 2, 2)) << year << " " << term;
      EXPECT_EQ(before.year == after.year, term != 3) << year << " " << term;
    }
  }
}

TEST(FourPillars, ElementsAndNayin) {
  struct Element {
    const char* character;
    const char* element;
  } elements[] = {{"甲", "木"}, {"卯", "木"}, {"丁", "火"}, {"巳", "火"}, {"未", "土"},
                  {"戌", "土"}, {"己", "土"}, {"辛", "金"}, {"申", "金"}, {"癸", "水"},
                  {"子", "水"}, {"金", ""},   {"", ""},     {"甲子", ""}};
  for (const Element& e : elements) EXPECT_EQ(Utf8(ElementOf(Gbk(e.character))), e.element) << e.character;
  struct Nayin {
    const char* pair;
    const char* nayin;
  } nayin[] = {{"甲子", "海中金"}, {"乙丑", "海中金"}, {"丙寅", "炉中火"}, {"庚午", "路傍土"},
               {"辛巳", "白蜡金"}, {"壬午", "杨柳木"}, {"乙巳", "佛灯火"}, {"癸亥", "大海水"},
               {"戊午", "天上火"}, {"甲丑", ""},       {"子甲", ""},       {"甲", ""},
               {"", ""},           {"甲子甲", ""}};
  for (const Nayin& n : nayin) EXPECT_EQ(Utf8(NayinOf(Gbk(n.pair))), n.nayin) << n.pair;
}

}  // namespace
}  // namespace qorvel
