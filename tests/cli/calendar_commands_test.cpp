#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

TEST(CalendarCommands, LunarDates) {
  EXPECT_EQ(RunCapture({"lunar", "1984", "2", "2"}).out, "甲子年 正月初一\n");
  EXPECT_EQ(RunCapture({"lunar", "2023", "3", "22"}).out, "癸卯年 闰二月初一\n");
  EXPECT_EQ(RunCapture({"lunar", "2033", "12", "22"}).out, "癸丑年 闰十一月初一\n");
  EXPECT_EQ(RunCapture({"lunar", "2024", "2", "9", "--json"}).out,
            "{\"date\":\"2024-02-09\",\"lunar\":\"癸卯年 十二月三十\"}\n");
}

TEST(CalendarCommands, PillarsOfAMoment) {
  EXPECT_EQ(RunCapture({"pillars", "2024-02-04 16:00:00"}).out, "癸卯年 乙丑月 戊戌日 庚申时 属兔\n");
  const CliRun r = RunCapture({"pillars", "2024-02-04 17:00:00", "--json"});
  ASSERT_EQ(r.code, kExitOk);
  EXPECT_EQ(nlohmann::json::parse(r.out),
            (nlohmann::json{
                {"year", "甲辰"}, {"month", "丙寅"}, {"day", "戊戌"}, {"hour", "辛酉"}, {"animal", "龙"}}));
}

TEST(CalendarCommands, ChartLinesAndJson) {
  const CliRun text = RunCapture({"chart", "1990", "5", "17", "9"});
  ASSERT_EQ(text.code, kExitOk);
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "公历：1990年5月17日9时(星期四)");
  EXPECT_NE(text.out.find("\n纳音：路傍土 - 白蜡金 - 杨柳木 - 佛灯火\n"), std::string::npos);

  const CliRun r = RunCapture({"chart", "1990", "5", "17", "9", "--json"});
  ASSERT_EQ(r.code, kExitOk);
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["gregorian"], "1990年5月17日9时(星期四)");
  EXPECT_EQ(j["lunar"], "庚午年 四月廿三");
  EXPECT_EQ(j["animal"], "马");
  EXPECT_EQ(j["sign"], "金  牛  座");
  EXPECT_EQ(j["pillars"],
            (nlohmann::json{{"year", "庚午"}, {"month", "辛巳"}, {"day", "壬午"}, {"hour", "乙巳"}}));
  EXPECT_EQ(j["elements"], (nlohmann::json{"金火", "金火", "水火", "木火"}));
  EXPECT_EQ(j["nayin"], (nlohmann::json{"路傍土", "白蜡金", "杨柳木", "佛灯火"}));
  ASSERT_EQ(j["lines"].size(), 8u);
  EXPECT_EQ(j["lines"][5], "八字：庚午 辛巳 壬午 乙巳");
}

TEST(CalendarCommands, ChartAtHour24IsTheNextDay) {
  const CliRun text = RunCapture({"chart", "2024", "2", "4", "24"});
  ASSERT_EQ(text.code, kExitOk);
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "公历：2024年2月5日0时(星期一)");
  EXPECT_NE(text.out.find("\n八字：甲辰 丙寅 己亥 甲子\n"), std::string::npos);
  EXPECT_TRUE(text.out.ends_with("\n注：所选的24时即次日0时，以上按次日0时排出。\n")) << text.out;
  const auto j = nlohmann::json::parse(RunCapture({"chart", "2024", "2", "4", "24", "--json"}).out);
  EXPECT_EQ(j["gregorian"], "2024年2月5日0时(星期一)");
  EXPECT_EQ(j["lunar"], "癸卯年 十二月廿六");
  EXPECT_EQ(j["lines"].size(), 9u);
}

TEST(CalendarCommands, ChartJsonCountsThePhases) {
  // 庚子 乙酉 辛酉 辛卯: 金 木 水 only, 辛金 strong.
  const CliRun r = RunCapture({"chart", "2020", "9", "15", "5", "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto p = nlohmann::json::parse(r.out)["phases"];
  EXPECT_EQ(p["counts"], nlohmann::json::parse(R"({"金":5.0,"木":2.0,"水":1.0,"火":0.0,"土":0.0})"));
  EXPECT_EQ(p["distribution"], "金 5 木 2 水 1 火 0 土 0");
  EXPECT_EQ(p["missing"], (nlohmann::json{"火", "土"}));
  EXPECT_EQ(p["suggestion"], (nlohmann::json{"火", "土"}));
  EXPECT_EQ(
      p["dayMaster"],
      nlohmann::json::parse(R"({"stem":"辛","phase":"金","support":5.0,"rest":3.0,"strength":"strong"})"));
  ASSERT_FALSE(p["lines"].empty());
  EXPECT_NE(p["lines"][0].get<std::string>().find("不是科学"), std::string::npos);

  // Nothing missing, 土 only hidden in the branches, the weakest suggested.
  const auto q = nlohmann::json::parse(RunCapture({"chart", "1990", "5", "17", "9", "--json"}).out)["phases"];
  EXPECT_EQ(q["missing"], nlohmann::json::array());
  EXPECT_EQ(q["hiddenOnly"], (nlohmann::json{"土"}));
  EXPECT_EQ(q["suggestion"], (nlohmann::json{"木", "水"}));
  EXPECT_EQ(q["dayMaster"]["strength"], "weak");
  EXPECT_DOUBLE_EQ(q["counts"]["土"].get<double>(), 1.6);
}

TEST(CalendarCommands, TermsOfAYear) {
  const CliRun text = RunCapture({"terms", "2024"});
  ASSERT_EQ(text.code, kExitOk);
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "小寒 2024-01-06 04:49:02");
  const auto j = nlohmann::json::parse(RunCapture({"terms", "2024", "--json"}).out);
  EXPECT_EQ(j["year"], 2024);
  ASSERT_EQ(j["terms"].size(), 24u);
  EXPECT_EQ(j["terms"][2], (nlohmann::json{{"term", "立春"}, {"moment", "2024-02-04 16:26:47"}}));
  EXPECT_EQ(j["terms"][23]["moment"], "2024-12-21 17:20:13");
}

TEST(CalendarCommands, BadDatesExitWith2AndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"lunar", "2023", "2", "30"}, "does not exist"},
      {{"lunar", "1900", "1", "30"}, "1900-01-31 to 2101-01-28"},
      {{"lunar", "2101", "1", "29"}, "1900-01-31 to 2101-01-28"},
      {{"lunar", "2024", "13", "1"}, "month"},
      {{"lunar", "2024", "x", "1"}, "month"},
      {{"lunar", "2024", "1"}, "give the year"},
      {{"pillars", "2024-02-04"}, "YYYY-MM-DD HH:MM:SS"},
      {{"pillars", "2024-2-4 16:00:00"}, "YYYY-MM-DD HH:MM:SS"},
      {{"pillars", "2023-02-29 12:00:00"}, "does not exist"},
      {{"pillars", "2023-03-01 24:00:00"}, "does not exist"},
      {{"pillars", "1900-01-30 12:00:00"}, "1900-01-31 to 2100-12-31"},
      {{"pillars", "2101-01-01 00:00:00"}, "1900-01-31 to 2100-12-31"},
      {{"chart", "2023", "2", "30", "0"}, "does not exist"},
      {{"chart", "1900", "1", "30", "0"}, "1900-01-31 to 2100-12-31"},
      {{"chart", "2101", "1", "1", "0"}, "year"},
      {{"chart", "2024", "1", "1", "25"}, "hour"},
      {{"chart", "2024", "2", "30", "24"}, "does not exist"},
      {{"chart", "2100", "12", "31", "24"}, "1900-01-31 to 2100-12-31, not 2101-01-01"},
      {{"terms", "1879"}, "1880"},
      {{"terms", "2024", "--month"}, "unknown option"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace qorvel::cli
