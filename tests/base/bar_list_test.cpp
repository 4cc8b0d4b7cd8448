#include "base/bar_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

// A list of n items "0" to "n-1", so an item tells its index.
std::string NumberedList(int n) {
  std::string list;
  for (int i = 0; i < n; ++i) list += (i ? "|" : "") + std::to_string(i);
  return list;
}

std::vector<int> ShuffledIndexes(const std::string& list, std::uint64_t seed) {
  std::vector<int> out;
  for (std::string_view item : ShuffledItems(list, seed)) out.push_back(std::stoi(std::string(item)));
  return out;
}

double ChiSquare(const std::vector<double>& observed, double expected) {
  double sum = 0;
  for (double o : observed) sum += (o - expected) * (o - expected) / expected;
  return sum;
}

TEST(BarList, SplitsAndJoins) {
  EXPECT_EQ(SplitBarList(""), std::vector<std::string_view>{});
  EXPECT_EQ(SplitBarList("a||b|"), (std::vector<std::string_view>{"a", "", "b"}));
  EXPECT_EQ(JoinBarList(std::vector<std::string>{"a", "", "b"}), "a||b");
  EXPECT_EQ(JoinBarList(std::vector<std::string>{}), "");
}

TEST(Shuffle, EveryNonEmptyItemExactlyOnceAndTheSameOrderForTheSameSeed) {
  struct Case {
    std::string list;
    std::vector<std::string> items;  // sorted
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a|b|c", {"a", "b", "c"}},
      {"||a|||b|c||", {"a", "b", "c"}},  // empty items dropped, none lost
  };
  for (const Case& c : cases) {
    for (std::uint64_t seed : {0ull, 1ull, 99ull}) {
      std::vector<std::string_view> out = ShuffledItems(c.list, seed);
      std::sort(out.begin(), out.end());
      EXPECT_EQ(std::vector<std::string>(out.begin(), out.end()), c.items) << c.list;
    }
  }
  EXPECT_EQ(ShuffleBarList("", 5), "");
  std::set<std::string> orders;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    const std::string out = ShuffleBarList("a|b|c", seed);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(std::string({out[1], out[3], out[5]}), "|||");
    EXPECT_EQ(ShuffleBarList("a|b|c", seed), out);
    orders.insert(out);
  }
  EXPECT_EQ(orders.size(), 6u);  // every order turns up

  const std::string large = NumberedList(5000);
  std::vector<int> indexes = ShuffledIndexes(large, 3);
  std::sort(indexes.begin(), indexes.end());
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(indexes[i], i);
}

// One shuffle of 2,000 items per seed, as one press of the generate button.
// Where the items land must not depend on where they stood (a 10 x 10 table
// of output tenth against input tenth, 81 degrees of freedom), consecutive
// picks must not step through the list in a band (the forward distance from
// one pick to the next, in 20 classes, 19 degrees of freedom), and shuffles
// under neighbouring seeds (as two runs a moment apart) must share no more
// of their first 120 names than chance does (about 7). The thresholds are
// well above what a fair shuffle gives for these seeds, and far below what a
// generator reseeded from a clock gives.
TEST(Shuffle, PositionsAndStepsOfFixedSeedsPassAChiSquareCheck) {
  constexpr int kItems = 2000, kTenths = 10, kStepClasses = 20, kFirst = 120;
  const std::string list = NumberedList(kItems);
  const std::uint64_t seeds[] = {0, 1, 42, 2026, 0xDEADBEEFull, 1ull << 40, ~0ull - 1};
  for (std::uint64_t seed : seeds) {
    const std::vector<int> order = ShuffledIndexes(list, seed);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(kItems));

    std::vector<double> cells(kTenths * kTenths, 0);
    for (int pos = 0; pos < kItems; ++pos) {
      cells[(pos * kTenths / kItems) * kTenths + order[pos] * kTenths / kItems] += 1;
    }
    const double positions = ChiSquare(cells, static_cast<double>(kItems) / (kTenths * kTenths));
    EXPECT_LT(positions, 160.0) << "seed " << seed;

    std::vector<double> steps(kStepClasses, 0);
    for (int pos = 0; pos + 1 < kItems; ++pos) {
      const int step = (order[pos + 1] - order[pos] + kItems) % kItems;  // 1 .. kItems - 1
      steps[(step - 1) * kStepClasses / (kItems - 1)] += 1;
    }
    const double stepChi = ChiSquare(steps, static_cast<double>(kItems - 1) / kStepClasses);
    EXPECT_LT(stepChi, 60.0) << "seed " << seed;

    const std::vector<int> next = ShuffledIndexes(list, seed + 1);
    const std::set<int> first(order.begin(), order.begin() + kFirst);
    int shared = 0;
    for (int k = 0; k < kFirst; ++k) shared += static_cast<int>(first.count(next[k]));
    EXPECT_LT(shared, 25) << "seed " << seed;
  }
}

TEST(GivenNameChar, PicksByPositionAfterTrimming) {
  struct Case {
    const char* name;
    int which;
    const char* result;
  } cases[] = {
      {"梓轩", 1, "梓"},      {"梓轩", 2, "轩"}, {"明", 1, "明"}, {"明", 2, ""},
      {" 　梓轩　", 2, "轩"}, {"", 1, ""},       {"　", 1, ""},   {"梓轩宇", 1, ""},
  };
  for (const Case& c : cases) {
    const auto position = c.which == 1 ? GivenNamePosition::First : GivenNamePosition::Second;
    EXPECT_EQ(Utf8(GivenNameChar(Gbk(c.name), position)), c.result) << c.name << " " << c.which;
  }
}

}  // namespace
}  // namespace qorvel
