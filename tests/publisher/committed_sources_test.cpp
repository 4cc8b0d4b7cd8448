// The site built from the repository's own sources: every title has its
// article, every surname its page, every dream keyword its reading.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "publisher/site_builder.h"
#include "support/temp_dir.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;

TEST(CommittedSources, BuildACompleteSite) {
  const qorvel::testing::TempDir dir("real-site");
  const fs::path out = dir / "site";
  BuildOptions options;
  options.sources = fs::path(QORVEL_SOURCE_DIR) / "data";
  options.out = out;
  const BuildReport report = BuildSite(options);
  ASSERT_TRUE(report.ok) << report.error;
  for (const std::string& m : report.missing) ADD_FAILURE() << "missing: " << m;
  for (const std::string& p : report.problems) ADD_FAILURE() << "problem: " << p;
  EXPECT_EQ(report.parentingTitles, 365 + 13 + 125 + 52 + 34 + 32 + 20 + 38 + 12 + 61);
  EXPECT_EQ(report.parentingPages, report.parentingTitles);
  EXPECT_EQ(report.namingTitles, 384);
  EXPECT_EQ(report.namingPages, 384);
  EXPECT_GE(report.surnames, 300);
  EXPECT_EQ(report.dreamKeywordsCovered, report.dreamKeywords);
  // Videos of topics whose windows are still to come are recorded later.
  for (const std::string& p : report.pending) std::printf("not recorded yet: %s\n", p.c_str());
  EXPECT_GE(report.videos, 6);
  for (const Tutorial& t : Tutorials()) {
    const fs::path video = out / "tutorials" / "videos" / (std::string(t.page) + ".webm");
    if (fs::exists(video)) {
      EXPECT_LT(fs::file_size(video), 8u << 20) << video;  // a few MB at most
    }
  }
  EXPECT_TRUE(fs::exists(out / "knowledge" / "取名知识" / "-9.htm"));
  EXPECT_TRUE(fs::exists(out / "knowledge" / "取名知识" / "374.htm"));
  EXPECT_TRUE(fs::exists(out / "knowledge" / "经验杂谈" / "61.htm"));
}

}  // namespace
}  // namespace qorvel::publisher
