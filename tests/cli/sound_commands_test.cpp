/*
 * Exercises the sound check through two kinds of command. The first is evaluate, whose first
 * output line must be a warning naming what the name is heard as. The second is sound stats and
 * sound names, which report which names the check flags against the common surnames. Expected text
 * is matched as substrings of the tab-separated plain output or read from JSON fields.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/cli_run.h"

namespace qorvel::cli {
namespace {

// For each case the warning must be the very first line and must start with the notice prefix, so
// it comes before the five-grid report.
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

// hitsAfter of 0 in every pool means no name left in the built-in pools is flagged against any of
// the 100 surnames counted. hitsBefore above 0 shows that the check did find names to remove.
TEST(SoundStatsCommand, TheGeneratorProposesNoNameTheCheckHears) {
  const CliRun r = RunCapture({"sound", "stats", "--json"});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  const auto stats = nlohmann::json::parse(r.out);
  EXPECT_EQ(stats["surnames"], 100);
  ASSERT_EQ(stats["pools"].size(), 4u);
  for (const auto& pool : stats["pools"]) {
    EXPECT_EQ(pool["hitsAfter"], 0) << pool.dump();
    // The pools leave no family of the common surnames without most of
    // their names.
    EXPECT_LE(pool["largestRemovedShare"].get<double>(), 0.05) << pool.dump();
    EXPECT_TRUE(pool["surnamesOver5Percent"].empty()) << pool.dump();
    EXPECT_GT(pool["names"].get<int>(), 0);
    // removedNarrow is a part of removed, so it can never exceed it.
    EXPECT_GE(pool["removed"].get<long long>(), pool["removedNarrow"].get<long long>()) << pool.dump();
    EXPECT_GT(pool["hitsBefore"].get<long long>(), 0) << pool.dump();
    EXPECT_TRUE(pool["surnamesOver5Percent"].is_array());
  }
  // One surname, every removed name listed with what is heard.
  const CliRun sun = RunCapture({"sound", "stats", "--surname", "孙", "--list"});
  ASSERT_EQ(sun.code, kExitOk) << sun.err;
  // With --list, each removed name prints as pool, name, kind and the heard word, separated by
  // tabs.
  EXPECT_NE(sun.out.find("girls one\t孙诗\tunlucky\t损失\n"), std::string::npos);
  EXPECT_NE(sun.out.find("(孙)"), std::string::npos);
  // A surname count of 0 and a stray positional argument are both refused.
  EXPECT_EQ(RunCapture({"sound", "stats", "--surnames", "0"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"sound", "stats", "王"}).code, kExitBadInput);
}

TEST(SoundNamesCommand, ListsEveryCommonSurnameAFileNameIsHeardWith) {
  // The input holds a comment line, a blank line and three names; the comment and the blank line
  // must be skipped, not treated as names.
  const std::string path = testing::TempDir() + "sound_names_test.txt";
  {
    std::ofstream out(path);
    out << "# given names\n梓悠\n若汐\n\n霖\n";
  }
  const CliRun r = RunCapture({"sound", "names", path});
  ASSERT_EQ(r.code, kExitOk) << r.err;
  EXPECT_NE(r.out.find("梓悠\t孙\tinsult\t孙子\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("霖\t林\trepeat\t霖\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("若汐"), std::string::npos) << r.out;  // heard with none of them
  // Only the first N surnames: 林 is the 19th most common.
  const CliRun few = RunCapture({"sound", "names", path, "--surnames", "10"});
  ASSERT_EQ(few.code, kExitOk) << few.err;
  EXPECT_EQ(few.out.find("\t林\t"), std::string::npos) << few.out;
  // A missing path argument and a file that does not exist both end with kExitBadInput.
  EXPECT_EQ(RunCapture({"sound", "names"}).code, kExitBadInput);
  EXPECT_EQ(RunCapture({"sound", "names", path + ".missing"}).code, kExitBadInput);
}

}  // namespace
}  // namespace qorvel::cli
