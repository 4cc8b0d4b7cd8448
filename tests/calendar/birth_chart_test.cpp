#include "calendar/birth_chart.h"

#include <gtest/gtest.h>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

std::vector<std::string> Texts(const std::vector<ColoredLine>& lines) {
  std::vector<std::string> texts;
  for (const ColoredLine& line : lines) texts.push_back(Utf8(line.text));
  return texts;
}

TEST(BirthChart, TheChartOfAMomentThenTheBuiltInTexts) {
  const std::vector<ColoredLine> lines = WriteBirthChart("1990", "5", "17", "9");
  // The chart, two empty lines, the phase section, two empty lines, the
  // built-in texts.
  const std::vector<ColoredLine> phases = BirthChartPhaseLines(BirthChartOf("1990", "5", "17", "9"));
  ASSERT_EQ(lines.size(), 10u + phases.size() + 2u + 2u);
  EXPECT_EQ(std::vector<ColoredLine>(lines.begin() + 10, lines.begin() + 10 + phases.size()), phases);
  EXPECT_EQ(lines[10 + phases.size()].text, "");
  EXPECT_EQ(lines[11 + phases.size()].text, "");
  const std::vector<std::string> expected = {"公历：1990年5月17日9时(星期四)",
                                             "农历：庚午年 四月廿三",
                                             "属相：马",
                                             "星座：金  牛  座",
                                             "四柱：庚午年 - 辛巳月 - 壬午日 - 乙巳时",
                                             "八字：庚午 辛巳 壬午 乙巳",
                                             "五行：金火 - 金火 - 水火 - 木火",
                                             "纳音：路傍土 - 白蜡金 - 杨柳木 - 佛灯火",
                                             "",
                                             ""};
  const std::vector<std::string> texts = Texts(lines);
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 10), expected);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i].color, kChartLineColor);
  EXPECT_EQ(std::vector<ColoredLine>(lines.end() - 2, lines.end()), BirthChartIntro());
}

TEST(BirthChart, ThePhaseSectionSaysItIsACustom) {
  const std::vector<ColoredLine> phases = BirthChartPhaseLines(BirthChartOf("1990", "5", "17", "9"));
  ASSERT_GE(phases.size(), 3u);
  EXPECT_EQ(phases.front().color, kChartHeadingColor);
  EXPECT_NE(Utf8(phases.front().text).find("传统取名习俗，不是科学"), std::string::npos);
  EXPECT_EQ(Utf8(phases[1].text), "五行分布：金 3 木 1 水 1 火 4 土 1.6");
  EXPECT_EQ(phases[1].color, kChartLineColor);
  EXPECT_EQ(phases.back().color, kChartParagraphColor);
  // A moment that does not exist has no section.
  EXPECT_TRUE(BirthChartPhaseLines(BirthChartOf("2023", "2", "30", "9")).empty());
}

TEST(BirthChart, IntroIsAGreenHeadingAndAGreyParagraph) {
  const std::vector<ColoredLine> intro = BirthChartIntro();
  ASSERT_EQ(intro.size(), 2u);
  EXPECT_EQ(intro[0].text, BuiltinText(TextRole::BirthChartHeading));
  EXPECT_EQ(intro[0].color, (Rgb{0, 128, 0}));
  EXPECT_EQ(intro[1].color, (Rgb{128, 128, 128}));
  EXPECT_FALSE(intro[1].text.empty());
}

TEST(BirthChart, LichunAndTheLateHour) {
  // 立春 2024 begins at 16:26:47; the lunar year changes only on 2024-02-10.
  const BirthChart before = BirthChartOf("2024", "2", "4", "16"),
                   after = BirthChartOf("2024", "2", "4", "17");
  EXPECT_EQ(Utf8(before.pillars.year + before.animal), "癸卯兔");
  EXPECT_EQ(Utf8(after.pillars.year + after.animal), "甲辰龙");
  EXPECT_EQ(Utf8(before.lunar), "癸卯年 十二月廿五");
  EXPECT_EQ(after.lunar, before.lunar);
  // From 23:00 the chart shows the next day's pillar and its 子 hour.
  const BirthChart late = BirthChartOf("2000", "1", "1", "23");
  EXPECT_EQ(Utf8(late.pillars.day + late.pillars.hour), "己未甲子");
  EXPECT_EQ(Utf8(late.gregorian), "2000年1月1日23时(星期六)");
  // The texts are shown as given.
  EXPECT_EQ(Utf8(BirthChartOf("1990", "05", "07", "09").gregorian), "1990年05月07日09时(星期一)");
}

TEST(BirthChart, Hour24IsTheNextDayAtZero) {
  struct Case {
    const char *year, *month, *day;
    const char* gregorian;  // the chart's Gregorian line
    const char* lunar;
    const char* pillars;
  } cases[] = {
      {"2024", "2", "4", "公历：2024年2月5日0时(星期一)", "农历：癸卯年 十二月廿六",
       "四柱：甲辰年 - 丙寅月 - 己亥日 - 甲子时"},
      // The next day in the next month and in the next year.
      {"2023", "02", "28", "公历：2023年3月1日0时(星期三)", "农历：癸卯年 二月初十",
       "四柱：癸卯年 - 甲寅月 - 戊午日 - 壬子时"},
      {"1999", "12", "31", "公历：2000年1月1日0时(星期六)", "农历：己卯年 十一月廿五",
       "四柱：己卯年 - 丙子月 - 戊午日 - 壬子时"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> texts = Texts(WriteBirthChart(c.year, c.month, c.day, "24"));
    // The chart with its closing line, two empty lines, the phase section
    // and two more, the built-in texts.
    const std::size_t section = BirthChartPhaseLines(BirthChartOf(c.year, c.month, c.day, "24")).size();
    ASSERT_EQ(texts.size(), 13u + section + 2u) << c.year << "-" << c.month << "-" << c.day;
    EXPECT_EQ(texts[0], c.gregorian);
    EXPECT_EQ(texts[1], c.lunar);
    EXPECT_EQ(texts[4], c.pillars);
    EXPECT_EQ(texts[8], "注：所选的24时即次日0时，以上按次日0时排出。");
    EXPECT_EQ(texts[9] + texts[10], "");
  }
  // The same chart as the next day's 0时, apart from the closing line.
  const BirthChart at24 = BirthChartOf("2024", "2", "4", "24"), at0 = BirthChartOf("2024", "2", "5", "0");
  EXPECT_TRUE(at24.hour24);
  EXPECT_FALSE(at0.hour24);
  const std::vector<ColoredLine> lines24 = BirthChartLines(at24), lines0 = BirthChartLines(at0);
  EXPECT_EQ(std::vector<ColoredLine>(lines24.begin(), lines24.end() - 1), lines0);
}

TEST(BirthChart, AMomentThatDoesNotExistSaysSo) {
  struct Case {
    const char *year, *month, *day, *hour;
    TextRole message;
  } cases[] = {{"2023", "2", "30", "0", TextRole::BirthChartNoSuchDate},
               {"2023", "2", "29", "10", TextRole::BirthChartNoSuchDate},
               {"2030", "4", "31", "23", TextRole::BirthChartNoSuchDate},
               {"2023", "2", "30", "24", TextRole::BirthChartNoSuchDate},
               {"2023", "2", "3", "25", TextRole::BirthChartBadMoment},
               {"2023", "13", "1", "0", TextRole::BirthChartBadMoment},
               {"abc", "1", "1", "0", TextRole::BirthChartBadMoment},
               {"", "1", "1", "0", TextRole::BirthChartBadMoment}};
  for (const Case& c : cases) {
    const std::vector<ColoredLine> lines = WriteBirthChart(c.year, c.month, c.day, c.hour);
    ASSERT_EQ(lines.size(), 6u) << c.year << "-" << c.month << "-" << c.day << " " << c.hour;
    EXPECT_EQ(Utf8(lines[0].text),
              std::string("公历：") + c.year + "年" + c.month + "月" + c.day + "日" + c.hour + "时");
    EXPECT_EQ(lines[1].text, BuiltinText(c.message));
    EXPECT_EQ(lines[2].text + lines[3].text, "");
  }
  // A real date outside the calendar's range keeps its labels with empty facts.
  const std::vector<std::string> far = Texts(WriteBirthChart("1890", "6", "1", "12"));
  EXPECT_EQ(far[1], "农历：");
  EXPECT_EQ(far[4], "四柱：年 - 月 - 日 - 时");
  EXPECT_EQ(far[7], "纳音： -  -  - ");
}

}  // namespace
}  // namespace qorvel
