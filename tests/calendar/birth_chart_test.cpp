#include "calendar/birth_chart.h"

#include <gtest/gtest.h>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

std::vector<std::string> Texts(const std::vector<ChartLine>& lines) {
  std::vector<std::string> texts;
  for (const ChartLine& line : lines) texts.push_back(Utf8(line.text));
  return texts;
}

TEST(BirthChart, TheChartOfAMomentThenTheBuiltInTexts) {
  const std::vector<ChartLine> lines = WriteBirthChart("1990", "5", "17", "9");
  ASSERT_EQ(lines.size(), 12u);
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
  for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i].colour, kChartLineColour);
  EXPECT_EQ(std::vector<ChartLine>(lines.begin() + 10, lines.end()), BirthChartIntro());
}

TEST(BirthChart, IntroIsAGreenHeadingAndAGreyParagraph) {
  const std::vector<ChartLine> intro = BirthChartIntro();
  ASSERT_EQ(intro.size(), 2u);
  EXPECT_EQ(intro[0].text, BuiltinText(TextRole::BirthChartHeading));
  EXPECT_EQ(intro[0].colour, (Rgb{0, 128, 0}));
  EXPECT_EQ(intro[1].colour, (Rgb{128, 128, 128}));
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

TEST(BirthChart, AMomentThatDoesNotExistSaysSo) {
  struct Case {
    const char *year, *month, *day, *hour;
    TextRole message;
  } cases[] = {{"2023", "2", "30", "0", TextRole::BirthChartNoSuchDate},
               {"2023", "2", "29", "10", TextRole::BirthChartNoSuchDate},
               {"2030", "4", "31", "23", TextRole::BirthChartNoSuchDate},
               {"2023", "2", "3", "24", TextRole::BirthChartBadMoment},
               {"2023", "13", "1", "0", TextRole::BirthChartBadMoment},
               {"abc", "1", "1", "0", TextRole::BirthChartBadMoment},
               {"", "1", "1", "0", TextRole::BirthChartBadMoment}};
  for (const Case& c : cases) {
    const std::vector<ChartLine> lines = WriteBirthChart(c.year, c.month, c.day, c.hour);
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
