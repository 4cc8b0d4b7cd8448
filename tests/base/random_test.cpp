#include "base/random.h"

#include <gtest/gtest.h>

#include <set>

namespace qorvel {
namespace {

TEST(RandomGenerator, SameSeedSameSequenceAndNeighbouringSeedsUnrelated) {
  RandomGenerator a(7), b(7), c(8);
  int equalToNeighbour = 0;
  for (int i = 0; i < 1000; ++i) {
    const std::uint64_t x = a.Next();
    EXPECT_EQ(x, b.Next());
    if (x == c.Next()) ++equalToNeighbour;
  }
  EXPECT_EQ(equalToNeighbour, 0);
}

TEST(RandomGenerator, RangeDrawsStayInRangeWithoutModuloBias) {
  RandomGenerator rng(2026);
  EXPECT_EQ(rng.Below(0), 0u);
  EXPECT_EQ(rng.Below(1), 0u);
  for (std::uint64_t bound : {2ull, 3ull, 6ull, 1999ull, 21000ull}) {
    for (int i = 0; i < 2000; ++i) ASSERT_LT(rng.Below(bound), bound) << bound;
  }
  // A bound of two thirds of 2^64: a reduction by remainder would put two
  // thirds of the draws in the lower half of the range, a fair draw half.
  const std::uint64_t bound = 0xAAAAAAAAAAAAAAAAull;
  int lower = 0;
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) {
    if (rng.Below(bound) < bound / 2) ++lower;
  }
  EXPECT_NEAR(static_cast<double>(lower) / draws, 0.5, 0.02);
}

TEST(SeedSources, SystemSeedsDifferAndFixedSeedsCountUp) {
  SystemSeedSource system;
  std::set<std::uint64_t> seeds;
  for (int i = 0; i < 1000; ++i) seeds.insert(system.NextSeed());
  seeds.insert(FreshSeed());
  EXPECT_EQ(seeds.size(), 1001u);

  FixedSeedSource fixed(41);
  EXPECT_EQ(fixed.NextSeed(), 41u);
  EXPECT_EQ(fixed.NextSeed(), 42u);
}

}  // namespace
}  // namespace qorvel
