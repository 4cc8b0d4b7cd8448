#include "calendar/chart_phases.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "calendar/birth_chart.h"
#include "calendar/lunar_calendar.h"

namespace qorvel {
namespace {

std::string U(const std::string& gbk) { return Utf8(gbk); }
std::string U(const std::vector<Phase>& phases) { return Utf8(PhaseListText(phases)); }

// Worked charts. The pillars are checked against the almanac: the year by
// 立春, the month by the solar term that opens it, the day by counting from
// 2000-01-01 (戊午), the hour stem by the day stem. The counts were added by
// hand: each stem 1, each branch its hidden stems 1 / 0.5 / 0.3.
struct WorkedChart {
  const char* what;
  int year, month, day, hour;
  const char* pillars;       // year month day hour
  const char* distribution;  // 金 木 水 火 土
  const char* missing;
  const char* hiddenOnly;
  const char* dayMaster;  // stem and phase
  int support, rest;      // tenths
  DayMasterStrength strength;
  const char* suggestion;
};

const WorkedChart kCharts[] = {
    // 庚午 辛巳 壬午 乙巳: stems 金 金 水 木; 午 丁1 己.5, 巳 丙1 庚.5 戊.3 (twice each).
    // No character is 土, but 午 and 巳 hide it. 壬水 with 金: 1 + 3 against 6.6.
    {"weak day master, 土 only hidden", 1990, 5, 17, 9, "庚午 辛巳 壬午 乙巳", "金 3 木 1 水 1 火 4 土 1.6",
     "", "土", "壬水", 40, 66, DayMasterStrength::kWeak, "木、水"},
    // 己卯 丙子 戊午 壬子: 子 癸1, 卯 乙1, 午 丁1 己.5; nothing holds 金.
    // 戊土 with 火: 2.5 + 2 against 4.
    {"one phase missing, strong", 2000, 1, 1, 0, "己卯 丙子 戊午 壬子", "金 0 木 1 水 3 火 2 土 2.5", "金",
     "", "戊土", 45, 40, DayMasterStrength::kStrong, "金"},
    // From 23:00 the day is 2000-01-02 (己未) and the hour its 子 hour (甲子);
    // 未 hides 己1 丁.5 乙.3.
    {"23:00 counts the next day", 2000, 1, 1, 23, "己卯 丙子 己未 甲子", "金 0 木 2.3 水 2 火 1.5 土 3", "金",
     "", "己土", 45, 43, DayMasterStrength::kStrong, "金"},
    // 庚子 乙酉 辛酉 辛卯 (after 白露 on 9月7日): only 金 木 水 anywhere.
    {"two phases missing", 2020, 9, 15, 5, "庚子 乙酉 辛酉 辛卯", "金 5 木 2 水 1 火 0 土 0", "火、土", "",
     "辛金", 50, 30, DayMasterStrength::kStrong, "火、土"},
    // 己亥 丁卯 戊午 乙卯 (after 惊蛰 on 3月6日): 亥 壬1 甲.5, 午 丁1 己.5.
    // 戊土 with 火: 2.5 + 2 against 木 3.5 and 水 1, the same weight.
    {"balanced day master", 2019, 3, 22, 5, "己亥 丁卯 戊午 乙卯", "金 0 木 3.5 水 1 火 2 土 2.5", "金", "",
     "戊土", 45, 45, DayMasterStrength::kBalanced, "金"},
    // 立春 2024 begins at 16:26:47. Before: 癸卯 乙丑 戊戌 庚申; 丑 己1 癸.5
    // 辛.3, 戌 戊1 辛.5 丁.3, 申 庚1 壬.5 戊.3; 火 only in 戌.
    {"just before 立春", 2024, 2, 4, 16, "癸卯 乙丑 戊戌 庚申", "金 2.8 木 2 水 2 火 0.3 土 3.3", "", "火",
     "戊土", 36, 68, DayMasterStrength::kWeak, "火"},
    // After: 甲辰 丙寅 戊戌 辛酉; 辰 戊1 乙.5 癸.3, 寅 甲1 丙.5 戊.3.
    {"just after 立春", 2024, 2, 4, 17, "甲辰 丙寅 戊戌 辛酉", "金 2.5 木 2.5 水 0.3 火 1.8 土 3.3", "", "水",
     "戊土", 51, 53, DayMasterStrength::kWeak, "水"},
};

TEST(ChartPhases, WorkedCharts) {
  for (const WorkedChart& c : kCharts) {
    SCOPED_TRACE(c.what);
    const BirthChart chart = BirthChartOf(std::to_string(c.year), std::to_string(c.month),
                                          std::to_string(c.day), std::to_string(c.hour));
    const FourPillars& p = chart.pillars;
    ASSERT_EQ(U(p.year + " " + p.month + " " + p.day + " " + p.hour), c.pillars);
    const ChartPhases& phases = chart.phases;
    ASSERT_TRUE(phases.known);
    EXPECT_TRUE(phases.hourKnown);
    EXPECT_EQ(U(PhaseDistributionText(phases)), c.distribution);
    EXPECT_EQ(U(phases.missing), c.missing);
    EXPECT_EQ(U(phases.hiddenOnly), c.hiddenOnly);
    EXPECT_EQ(U(phases.dayMaster + std::string(PhaseName(phases.dayPhase))), c.dayMaster);
    EXPECT_EQ(phases.supportTenths, c.support);
    EXPECT_EQ(phases.restTenths, c.rest);
    EXPECT_EQ(phases.TotalTenths(), c.support + c.rest);
    EXPECT_EQ(phases.strength, c.strength);
    EXPECT_EQ(U(phases.suggestion), c.suggestion);
  }
}

TEST(ChartPhases, HiddenStemsOfTheBranches) {
  EXPECT_EQ(HiddenStems(Gbk("丑")), (std::vector<std::string>{Gbk("己"), Gbk("癸"), Gbk("辛")}));
  EXPECT_EQ(HiddenStems(Gbk("亥")), (std::vector<std::string>{Gbk("壬"), Gbk("甲")}));
  EXPECT_EQ(HiddenStems(Gbk("酉")), (std::vector<std::string>{Gbk("辛")}));
  EXPECT_TRUE(HiddenStems(Gbk("甲")).empty());
}

TEST(ChartPhases, MissingHourAndBadPillars) {
  // Without the hour pillar three pillars count; a broken pillar gives
  // nothing.
  const ChartPhases three = ChartPhasesOf({Gbk("庚子"), Gbk("乙酉"), Gbk("辛酉"), ""});
  ASSERT_TRUE(three.known);
  EXPECT_FALSE(three.hourKnown);
  EXPECT_EQ(Utf8(PhaseDistributionText(three)), "金 4 木 1 水 1 火 0 土 0");
  EXPECT_FALSE(ChartPhasesOf({}).known);
  EXPECT_FALSE(ChartPhasesOf({Gbk("庚子"), Gbk("乙酉"), Gbk("子辛"), Gbk("辛卯")}).known);
  EXPECT_TRUE(ChartPhaseSectionOf(ChartPhasesOf({})).lines.empty());
}

TEST(ChartPhases, ADateWithoutItsHour) {
  // 2024-02-04: 立春 at 16:26:47 changes the month and year pillars during
  // the day; the next day has no term. Noon counts.
  const auto termDay = DayChartPhases(2024, 2, 4);
  ASSERT_TRUE(termDay);
  EXPECT_TRUE(termDay->monthUncertain);
  EXPECT_FALSE(termDay->hourKnown);
  // 癸卯 乙丑 戊戌 without 庚申.
  EXPECT_EQ(Utf8(PhaseDistributionText(*termDay)), "金 0.8 木 2 水 1.5 火 0.3 土 3");
  const auto next = DayChartPhases(2024, 2, 5);
  ASSERT_TRUE(next);
  EXPECT_FALSE(next->monthUncertain);
  const std::vector<std::string> lines = ChartPhaseSectionOf(*termDay).lines;
  EXPECT_NE(std::find(lines.begin(), lines.end(), Gbk("时辰未知：只按年、月、日三柱六个字计算。")),
            lines.end());
  EXPECT_FALSE(DayChartPhases(2023, 2, 29));
  EXPECT_TRUE(DayChartPhases(1901, 2, 18));
  EXPECT_TRUE(DayChartPhases(2100, 12, 31));
  EXPECT_FALSE(DayChartPhases(1900, 1, 30));
  EXPECT_FALSE(DayChartPhases(2101, 1, 1));
}

TEST(ChartPhases, SectionAndWhatANameAdds) {
  const ChartPhases twoMissing = BirthChartOf("2020", "9", "15", "5").phases;
  const ChartPhaseSection s = ChartPhaseSectionOf(twoMissing);
  EXPECT_NE(Utf8(s.heading).find("不是科学"), std::string::npos);
  ASSERT_GE(s.lines.size(), 4u);
  EXPECT_EQ(Utf8(s.lines[0]), "五行分布：金 5 木 2 水 1 火 0 土 0");
  EXPECT_EQ(Utf8(s.lines[1]), "五行所缺：火、土");
  EXPECT_EQ(Utf8(s.lines[2]), "日主：辛金（日柱天干）；同类与生扶（金、土）共5，其余共3，日主偏强");
  EXPECT_EQ(Utf8(s.lines[3]), "补缺建议：名字宜用五行属火、土的字，补八字所缺");
  EXPECT_NE(Utf8(s.method).find("本气1、中气0.5、余气0.3"), std::string::npos);
  EXPECT_NE(Utf8(s.caution).find("没有科学依据"), std::string::npos);

  struct Case {
    const char* given;
    const char* adds;
    const char* text;
  };
  // 炎 火, 坤 土, 明 水 in the phase lists; 梓 木.
  const Case cases[] = {
      {"炎坤", "火、土", "八字缺火、土，此名补火、土"},
      {"坤", "土", "八字缺火、土，此名补土"},
      {"梓", "", "八字缺火、土，此名未补"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(Utf8(PhaseListText(PhasesNameAdds(twoMissing, Gbk(c.given)))), c.adds);
    EXPECT_EQ(Utf8(NameAddsText(twoMissing, Gbk(c.given))), c.text);
  }
  // Nothing missing: the weakest phase is meant (火 0.3 before 立春 2024).
  const ChartPhases none = BirthChartOf("2024", "2", "4", "16").phases;
  EXPECT_EQ(Utf8(NameAddsText(none, Gbk("炎"))), "八字五行不缺，最弱的是火，此名补火");
  EXPECT_EQ(NameAddsText(ChartPhases{}, Gbk("炎")), "");
}

TEST(ChartPhases, TheNamingTabsBirthLists) {
  using Status = ListedBirth::Status;
  struct Case {
    const char* what;
    BirthDateKind kind;
    int year, month, day, hour;
    Status status;
    bool estimate;
    DateTime moment;
  };
  const Case cases[] = {
      // 农历 2024 正月初一 is 2024-02-10.
      {"lunar new year", BirthDateKind::kLunar, 2024, 1, 1, 8, Status::kKnown, false, {2024, 2, 10, 8}},
      // 2023 has a leap second month; the ordinary one ends on 2023-03-21.
      {"lunar 2023 二月三十", BirthDateKind::kLunar, 2023, 2, 30, 1, Status::kKnown, false, {2023, 3, 21, 1}},
      // 正月 2024 has 29 days.
      {"lunar day the month lacks", BirthDateKind::kLunar, 2024, 1, 30, 8, Status::kNoSuchDate, false, {}},
      {"due date", BirthDateKind::kDueDate, 2024, 2, 4, 17, Status::kKnown, true, {2024, 2, 4, 17}},
      // Hour 24 is 0时 of the next day.
      {"due date at 24时", BirthDateKind::kDueDate, 2024, 2, 29, 24, Status::kKnown, true, {2024, 3, 1, 0}},
      {"due date the month lacks", BirthDateKind::kDueDate, 2023, 2, 29, 8, Status::kNoSuchDate, true, {}},
      {"unknown", BirthDateKind::kUnknown, 2024, 2, 4, 17, Status::kUnknown, false, {}},
      // A 公历 date is counted as it is and is no estimate.
      {"gregorian", BirthDateKind::kGregorian, 2024, 2, 10, 8, Status::kKnown, false, {2024, 2, 10, 8}},
      {"gregorian the month lacks",
       BirthDateKind::kGregorian,
       2023,
       2,
       29,
       8,
       Status::kNoSuchDate,
       false,
       {}},
      {"gregorian 2100-12-31",
       BirthDateKind::kGregorian,
       2100,
       12,
       31,
       12,
       Status::kKnown,
       false,
       {2100, 12, 31, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ListedBirth b = BirthFromNamingLists(c.kind, c.year, c.month, c.day, c.hour);
    EXPECT_EQ(b.status, c.status);
    EXPECT_EQ(b.estimate, c.estimate);
    EXPECT_EQ(b.phases.known, c.status == Status::kKnown);
    if (c.status != Status::kKnown) continue;
    EXPECT_EQ(b.moment.year, c.moment.year);
    EXPECT_EQ(b.moment.month, c.moment.month);
    EXPECT_EQ(b.moment.day, c.moment.day);
    EXPECT_EQ(b.moment.hour, c.moment.hour);
  }
  // 甲辰 丙寅 甲辰 戊辰 on lunar new year's day at 8时: no 金 anywhere.
  EXPECT_EQ(Utf8(PhaseListText(BirthFromNamingLists(BirthDateKind::kLunar, 2024, 1, 1, 8).phases.missing)),
            "金");
}

TEST(LunarCalendar, GregorianOfALunarDate) {
  const auto check = [](int y, int m, int d, bool leap, const char* expected) {
    const auto date = GregorianOfLunar(y, m, d, leap);
    std::string text = date ? std::to_string(date->year) + "-" + std::to_string(date->month) + "-" +
                                  std::to_string(date->day)
                            : "none";
    EXPECT_EQ(text, expected) << y << " " << m << " " << d << (leap ? " leap" : "");
  };
  check(1984, 1, 1, false, "1984-2-2");
  check(1900, 1, 1, false, "1900-1-31");
  check(2023, 2, 1, true, "2023-3-22");  // the leap second month
  check(2023, 3, 1, false, "2023-4-20");
  check(2023, 2, 30, true, "none");  // the leap month has 29 days
  check(2024, 2, 1, true, "none");   // 2024 has no leap month
  check(2050, 1, 1, false, "2050-1-23");
  check(2100, 12, 1, false, "2100-12-31");
  check(2101, 1, 1, false, "none");
  // Every day of the table goes back where it came from.
  for (long n = DayNumber(1900, 1, 31); n < DayNumber(2101, 1, 29); n += 37) {
    const DateTime g = DateOfDayNumber(n);
    const auto lunar = LunarDateOf(g.year, g.month, g.day);
    ASSERT_TRUE(lunar) << n;
    const auto back = GregorianOfLunar(lunar->year, lunar->month, lunar->day, lunar->isLeap);
    ASSERT_TRUE(back);
    EXPECT_EQ(DayNumber(back->year, back->month, back->day), n);
  }
}

}  // namespace
}  // namespace qorvel
