#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

TEST(EvaluateCommand, TheWarningNamesWhatIsHeard) {
  struct Case {
    const char *surname, *given, *warning;
  };
  const Case cases[] = {
      {"孙", "梓悠", "「孙梓悠」读来与“孙子”同音（骂人的话）"},
      {"冯", "子娅", "「冯子娅」读来与“疯子”音近"},
      {"林", "思霖", "名中的“霖”与姓“林”同音（lin）"},
      {"周", "永康", "与落马官员“周永康”同名"},
  };
  for (const Case& c : cases) {
    const CliRun r = RunCapture({"evaluate", c.surname, c.given});
    ASSERT_EQ(r.code, kExitOk) << r.err;
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(first.rfind("注意：", 0), 0u) << first;
    EXPECT_NE(first.find(c.warning), std::string::npos) << first;
  }
}

TEST(SoundStatsCommand, TheGeneratorProposesNoNameTheCheckHears) {
  const CliRun r = RunCapture({"sound", "stats", "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto stats = nlohmann::json::parse(r.out);
  EXPECT_EQ(stats["surnames"], 100);
  ASSERT_EQ(stats["pools"].size(), 4u);
  for (const auto& pool : stats["pools"]) {
    EXPECT_EQ(pool["hitsAfter"], 0) << pool.dump();
    EXPECT_GT(pool["names"].get<int>(), 0);
    EXPECT_GE(pool["removed"].get<long long>(), pool["removedNarrow"].get<long long>()) << pool.dump();
    EXPECT_GT(pool["hitsBefore"].get<long long>(), 0) << pool.dump();
    EXPECT_TRUE(pool["surnamesOver5Percent"].is_array());
  }
  // One surname, every removed name listed with what is heard.
  const CliRun sun = RunCapture({"sound", "stats", "--surname", "孙", "--list"});
  ASSERT_EQ(sun.code, kExitOk) << sun.err;
  EXPECT_NE(sun.out.find("girls two\t孙梓涵\tinsult\t孙子\n"), std::string::npos);
  EXPECT_NE(sun.out.find("(孙)"), std::string::npos);
  EXPECT_EQ(RunCapture({"sound", "stats", "--surnames", "0"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"sound", "stats", "王"}).code, kExitBadInput);
}

}  // namespace
}  // namespace qorvel::cli
