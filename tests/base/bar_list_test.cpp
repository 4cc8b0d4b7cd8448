#include "base/bar_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "base/gbk_text.h"
#include "base/random.h"

namespace qorvel {
namespace {

class FixedTicks : public TickSource {
 public:
  std::uint32_t value = 0;
  std::uint32_t Milliseconds() override { return value; }
};

class ShuffleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTickSource(&ticks_);
    ResetSeedCounter(0);
  }
  void TearDown() override { SetTickSource(nullptr); }
  FixedTicks ticks_;
};

TEST(BarList, SplitsAndJoins) {
  EXPECT_EQ(SplitBarList(""), std::vector<std::string_view>{});
  EXPECT_EQ(SplitBarList("a||b|"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(JoinBarList(std::vector<std::string>{"a", "", "b"}), "a||b");
  EXPECT_EQ(JoinBarList(std::vector<std::string>{}), "");
}

TEST_F(ShuffleTest, ShuffleOfABCIsAPermutationWithEveryItemFollowedByABar) {
  std::map<std::string, int> seen;
  for (std::uint32_t t = 0; t < 300; ++t) {
    ticks_.value = t * 7;
    const std::string out = ShuffleBarList("a|b|c");
    ASSERT_EQ(out.size(), 6u);
    std::string letters = {out[0], out[2], out[4]};
    EXPECT_EQ(std::string({out[1], out[3], out[5]}), "|||");
    std::string sorted = letters;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "abc");
    ++seen[letters];
  }
  EXPECT_EQ(seen.size(), 6u);  // every order turns up
  EXPECT_EQ(ShuffleBarList(""), "");
}

TEST_F(ShuffleTest, FollowsTheSeedingAndSelectionRule) {
  // With the tick count fixed at 1000 and the counter at 0, the seeds are
  // 1000, 1000 + 100 + (1000 & 255) = 1332, 1332 + 100 + (1332 & 255) = 1484;
  // each pass takes item 1 + (first draw mod items left).
  ticks_.value = 1000;
  std::vector<std::string> items = {"a", "b", "c", "d"};
  std::string expected;
  std::uint32_t counter = 0;
  for (std::size_t m = items.size(); m > 0; --m) {
    const std::uint32_t seed = 1000 + counter;
    counter += 100 + (seed & 0xFF);
    Rand15 rng(seed);
    const std::size_t k = 1 + static_cast<std::size_t>(rng.Next()) % m;
    expected += items[k - 1] + "|";
    items.erase(items.begin() + static_cast<long>(k - 1));
  }
  EXPECT_EQ(ShuffleBarList("a|b|c|d"), expected);
}

TEST_F(ShuffleTest, EmptyItemsAreDroppedSoNoPoolItemIsLost) {
  for (std::uint32_t t = 0; t < 50; ++t) {
    ticks_.value = t;
    std::vector<std::string_view> out = ShuffledItems("||a|||b|c||");
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<std::string_view>{"a", "b", "c"}));
  }
  // A large pool: every item exactly once.
  std::string pool;
  for (int i = 0; i < 5000; ++i) pool += (i ? "|" : "") + std::to_string(i);
  std::vector<std::string_view> out = ShuffledItems(pool);
  ASSERT_EQ(out.size(), 5000u);
  std::vector<int> numbers;
  for (auto v : out) numbers.push_back(std::stoi(std::string(v)));
  std::sort(numbers.begin(), numbers.end());
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(numbers[i], i);
}

TEST(GivenNameChar, PicksByPositionAfterTrimming) {
  struct Case {
    const char* name;
    int which;
    const char* result;
  } cases[] = {
      {"梓轩", 1, "梓"}, {"梓轩", 2, "轩"}, {"明", 1, "明"},   {"明", 2, ""},   {" 　梓轩　", 2, "轩"},
      {"", 1, ""},       {"　", 1, ""},     {"梓轩宇", 1, ""}, {"梓轩", 3, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(GivenNameChar(Gbk(c.name), c.which)), c.result) << c.name << " " << c.which;
  }
}

}  // namespace
}  // namespace qorvel
