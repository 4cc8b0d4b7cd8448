/*
 * Checks that text written with a version and five name pools reads back to the same version and
 * pools. It also checks that the version tag and the pool tags never end with one another, and
 * that empty text counts as missing given-name pools. The second test checks how sex and length
 * codes pick the given-name pool.
 */
#include "generation/pool_text.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(PoolText, RoundTripsVersionAndPools) {
  NamePools pools;
  pools.Get(PoolKind::BoyOneChar) = Gbk("轩|浩");
  pools.Get(PoolKind::GirlOneChar) = Gbk("婷");
  pools.Get(PoolKind::BoyTwoChar) = Gbk("子轩|浩然");
  pools.Get(PoolKind::GirlTwoChar) = Gbk("欣怡");
  pools.Get(PoolKind::Nickname) = Gbk("宝宝|小米|月儿");
  // The composed text is the only input to both readers below, so the version and every pool must
  // survive one write and one read.
  const std::string text = ComposePoolText("2026.12", pools);
  EXPECT_EQ(PoolTextVersion(text), "2026.12");
  EXPECT_EQ(ParsePoolText(text).pools, pools.pools);
  EXPECT_FALSE(pools.GivenNamePoolsMissing());
  // Every tag is distinct and none is the tail of another, so each entry
  // reads back on its own whatever the order.
  std::vector<std::string> tags = {PoolVersionTag()};
  for (int k = 0; k < 5; ++k) tags.push_back(PoolTag(static_cast<PoolKind>(k)));
  for (const std::string& ta : tags) {
    for (const std::string& tb : tags) {
      // This compares addresses, not text, so a tag is skipped only against itself; two tags with
      // equal text would still fail the check below.
      if (&ta == &tb) continue;
      // This fails when tb ends with ta, e.g. ta "AB" and tb "XAB". The size test comes first so
      // the start offset tb.size() - ta.size() never wraps below zero.
      EXPECT_FALSE(tb.size() >= ta.size() && tb.compare(tb.size() - ta.size(), ta.size(), ta) == 0);
    }
  }
  EXPECT_TRUE(ParsePoolText("").GivenNamePoolsMissing());
}

TEST(NamePools, ChoosesThePoolBySexAndLength) {
  EXPECT_EQ(GivenNamePool(SexCode::Boy, NameLengthCode::OneChar), PoolKind::BoyOneChar);
  EXPECT_EQ(GivenNamePool(SexCode::Girl, NameLengthCode::OneChar), PoolKind::GirlOneChar);
  EXPECT_EQ(GivenNamePool(SexCode::Boy, NameLengthCode::TwoChars), PoolKind::BoyTwoChar);
  // The optionals are dereferenced, so SexCodeOf and NameLengthCodeOf must return a value even for
  // the codes 7 and 9.
  EXPECT_EQ(GivenNamePool(*SexCodeOf(7), *NameLengthCodeOf(9)),
            PoolKind::GirlTwoChar);  // other codes: girl, "三字"
}

}  // namespace
}  // namespace qorvel
