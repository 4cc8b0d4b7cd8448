// The 81 numbers of name numerology: the luck verdict of each number and the
// six columns of texts that the evaluation report and the number table show.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

inline constexpr int kNumberCount = 81;

// A luck verdict. kNone stands for a number outside 1..81, which has none.
enum class Luck : std::uint8_t { kNone = 0, kGood = 1, kHalfGood = 2, kBad = 3 };

// The verdict of n: 30 numbers are 吉, 14 半吉 and 37 凶.
Luck LuckOf(int n);
// "吉", "半吉" or "凶" (GBK); the empty text for kNone.
std::string_view LuckName(Luck luck);
// The verdict of n as text; the empty text outside 1..81.
std::string_view LuckTable(int n);

// The columns of a number row.
enum NumberColumn : int {
  kNumberName = 0,     // 数理序号: "第17数理"
  kNumberLuck = 1,     // 吉凶: the verdict
  kNumberFortune = 2,  // 基业: fortune words separated by "、"
  kNumberFamily = 3,   // 家庭
  kNumberHealth = 4,   // 健康
  kNumberMeaning = 5,  // 含义: the meaning, one paragraph
};
inline constexpr int kNumberColumnCount = 6;

using NumberRow = std::array<std::string, kNumberColumnCount>;

// The 81 rows (GBK), element i for the number i + 1.
const std::vector<NumberRow>& NumberTable();
// Column `column` of the row of n; the empty text when n is outside 1..81 or
// the column outside 0..5.
std::string_view NumberTableCell(int n, int column);
// The heading of a column ("数理序号", "吉凶", "基业", "家庭", "健康",
// "含义"); empty outside 0..5.
std::string_view NumberTableHeading(int column);

}  // namespace qorvel
