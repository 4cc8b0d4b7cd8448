/*
 * Runs the command-line front end in process through RunCapture and checks the score, evaluate and
 * reading commands by exit code, standard output and standard error. Each test builds an argument
 * list and runs it. It then either parses the output as JSON, when --json is passed, or searches
 * the plain text for exact lines. The expected values are fixed outputs for particular names and
 * dates, so any change in the underlying tables or wording shows up here. Bad input must end with
 * kExitBadInput, a message on standard error and nothing at all on standard output.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

// Pins every field of the JSON score for one name; the numbers come from the command's own tables,
// so any change to them fails this test. soundsLike is left out of the JSON entirely when nothing
// is heard, rather than sent as an empty value.
TEST(ScoreCommand, JsonHasTheGridsPointsAndFacts) {
  const CliRun r = RunCapture({"score", "王", "梓轩", "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["grids"],
            nlohmann::json::parse(R"({"heaven":5,"person":15,"earth":21,"outer":11,"total":25})"));
  EXPECT_EQ(j["luckPoints"], 24);
  EXPECT_EQ(j["harmonyPoints"], 38);
  EXPECT_EQ(j["talentPoints"], 22);
  EXPECT_EQ(j["talentPattern"], "土土木");
  EXPECT_EQ(j["talentVerdict"], "半吉");
  EXPECT_EQ(j["elements"], "土木土");
  EXPECT_EQ(j["pinyin"], "wang zi xuan");
  EXPECT_EQ(j["traditional"], "王梓軒");
  EXPECT_EQ(j["score"], 84);
  EXPECT_FALSE(j.contains("soundsLike"));

  // A surname read as a surname, and the word a name sounds like.
  const auto zeng = nlohmann::json::parse(RunCapture({"score", "曾", "子腾", "--json"}).out);
  // The same given name under two surnames: the first must read with its surname reading and gain
  // no soundsLike, while the second must gain one.
  EXPECT_EQ(zeng["pinyin"], "zeng zi teng");
  EXPECT_FALSE(zeng.contains("soundsLike"));
  const auto du = nlohmann::json::parse(RunCapture({"score", "杜", "子腾", "--json"}).out);
  EXPECT_EQ(du["soundsLike"], "肚子疼");

  // Without --json the command prints one "key value" line per field; an empty verdict still
  // prints its key, a single space and the newline, as the searched text requires.
  const CliRun plain = RunCapture({"score", "刘", "晓华"});
  EXPECT_NE(plain.out.find("talentPattern 土木水\ntalentVerdict \n"), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("talentPoints 18\n"), std::string::npos);
}

// rfind at position 0 is a starts-with check, so the plain report must open with the five-grid
// heading and its first interpretation line; --month and --day add a star-sign section further
// down.
TEST(EvaluateCommand, PrintsTheReportLinesInOrder) {
  const CliRun plain = RunCapture({"evaluate", "王", "梓轩", "--month", "1", "--day", "1"});
  ASSERT_EQ(plain.code, kExitOk) << plain.err;
  EXPECT_EQ(plain.out.rfind("五格的解析(5,15,21,25,11)：\n「王梓轩」姓名天格剖象信息", 0), 0u);
  EXPECT_NE(plain.out.find("\n三才的解析(土土木)\n"), std::string::npos);
  EXPECT_NE(plain.out.find("\n星座解析：\n摩羯座"), std::string::npos);

  // Without a birth date the JSON report holds 44 lines, each an object with text and color.
  // Entries 0, 36, 39 and 43 are checked by text, so adding or removing a section moves them and
  // breaks this test.
  const CliRun json = RunCapture({"evaluate", "王", "梓轩", "--json"});
  ASSERT_EQ(json.code, kExitOk) << json.err;
  const auto lines = nlohmann::json::parse(json.out)["lines"];
  ASSERT_EQ(lines.size(), 44u);
  EXPECT_EQ(lines[0], nlohmann::json::parse(R"({"text":"五格的解析(5,15,21,25,11)：","color":"#ff8000"})"));
  EXPECT_EQ(lines[1]["color"], "#0000ff");
  EXPECT_EQ(lines[2]["color"], "#606060");
  EXPECT_EQ(lines[36]["text"], "声调搭配(2-3-1)：");
  EXPECT_EQ(lines[39]["text"], "名字寓意：");
  EXPECT_EQ(lines[43]["text"], "(内容仅供参考,切勿影响正常生活!)");
}

// The phase counts and the missing-phase line appear only when --year comes together with --month
// and --day.
TEST(EvaluateCommand, WithTheYearTheReportCountsTheChartsPhases) {
  // 2020-09-15, the hour unknown: 庚子 乙酉 辛酉 lack 火 and 土; 炎 is 火.
  const CliRun r = RunCapture({"evaluate", "王", "炎", "--year", "2020", "--month", "9", "--day", "15"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("\n五行分布：金 4 木 1 水 1 火 0 土 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\n名字补缺：八字缺火、土，此名补火\n"), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.ends_with("\n(内容仅供参考,切勿影响正常生活!)\n"));
  // Without the year the report has no such section.
  EXPECT_EQ(RunCapture({"evaluate", "王", "炎", "--month", "9", "--day", "15"}).out.find("五行分布"),
            std::string::npos);
  // 2023 is not a leap year, so February 29 is refused, and the error writes the date as
  // year-month-day without zero padding.
  const CliRun leap = RunCapture({"evaluate", "王", "炎", "--year", "2023", "--month", "2", "--day", "29"});
  EXPECT_EQ(leap.code, kExitBadInput);
  EXPECT_NE(leap.err.find("2023-2-29 does not exist"), std::string::npos) << leap.err;
  // A year given alone is refused rather than ignored.
  EXPECT_EQ(RunCapture({"evaluate", "王", "炎", "--year", "2020"}).code, kExitBadInput);
}

// reading takes a kind, a month and a day, and the heading keeps the spaced-out sign name exactly.
// February 29 is accepted here because no year is involved.
TEST(ReadingCommand, HeadingAndReading) {
  const CliRun r = RunCapture({"reading", "career", "7", "23", "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto j = nlohmann::json::parse(r.out);
  EXPECT_EQ(j["heading"], "狮  子  座的解析：");
  EXPECT_EQ(j["reading"].get<std::string>().rfind("狮子座", 0), 0u);
  EXPECT_EQ(RunCapture({"reading", "love", "2", "29"}).code, kExitOk);
}

// Traditional input is converted before scoring, so its grids and score match the simplified
// input. The traditional field is built per character: a surname keeps its own form, while the
// same character in the given name is converted.
TEST(ScoreCommand, TraditionalInputScoresAsSimplifiedAndSurnamesKeepTheirForm) {
  // Wraps the arguments with score and --json, and returns an empty JSON value on failure so that
  // the later comparisons fail instead of the parse throwing.
  const auto score = [](std::vector<std::string> args) {
    args.insert(args.begin(), "score");
    args.push_back("--json");
    const CliRun r = RunCapture(args);
    EXPECT_EQ(r.code, kExitOk) << r.err;
    return r.code == kExitOk ? nlohmann::json::parse(r.out) : nlohmann::json();
  };
  const auto traditional = score({"楊", "梓軒"}), simplified = score({"杨", "梓轩"});
  EXPECT_EQ(traditional["score"], simplified["score"]);
  EXPECT_EQ(traditional["grids"], simplified["grids"]);
  EXPECT_EQ(traditional["pinyin"], "yang zi xuan");
  EXPECT_EQ(score({"范", "范"})["traditional"], "范範");
  EXPECT_EQ(score({"于", "晓"})["traditional"], "于曉");
}

// Each case must exit with kExitBadInput, print nothing to standard output, and carry its message
// fragment in standard error. The fragment is matched as a substring, so a short fragment such as
// "month" covers both the range check and the parse error.
TEST(NumerologyCommands, RejectBadInputWithExitCode2) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"score", "王"}, "give the surname and the given name"},
      {{"score", "", "明"}, "the surname is empty"},
      {{"score", "王", ""}, "the given name is empty"},
      {{"score", "王", "\xFF"}, "UTF-8"},
      {{"score", "王", "\xF0\x9F\x98\x80"}, "GBK"},
      // characters without stroke data are named, never scored
      {{"score", "a", "b"}, "the surname holds 'a'"},
      {{"score", "王", "明x"}, "the given name holds 'x'"},
      {{"evaluate", "氵", "明"}, "the surname holds '氵'"},
      {{"score", "王", "齉"}, "'齉', a character without stroke data"},
      // a day the month lacks
      {{"evaluate", "王", "明", "--month", "4", "--day", "31"}, "the day 31 does not exist in month 4"},
      {{"reading", "personality", "2", "30"}, "the day 30 does not exist in month 2"},
      {{"reading", "love", "11", "31"}, "does not exist"},
      {{"evaluate", "王", "明", "--month", "1"}, "--month and --day together"},
      {{"evaluate", "王", "明", "--month", "13", "--day", "1"}, "month"},
      {{"evaluate", "王", "明", "--month", "x", "--day", "1"}, "month"},
      {{"reading", "luck", "1", "1"}, "is not one of"},
      {{"reading", "love", "1"}, "give the kind"},
      {{"reading", "love", "0", "1"}, "month"},
      {{"reading", "love", "1", "32"}, "day"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture(c.args);
    EXPECT_EQ(r.code, kExitBadInput) << c.args[0] << " " << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace qorvel::cli
