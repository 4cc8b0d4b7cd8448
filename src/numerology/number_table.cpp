/*
 * Holds the fixed verdict of each of the 81 numbers as Luck values. On first use it builds a GBK
 * table of six text columns per number from those verdicts and an embedded text file. Lookups by
 * number and by column check their ranges and return empty text outside them.
 */
#include "numerology/number_table.h"

#include "base/gbk_text.h"
#include "numerology/text_rows.h"

namespace qorvel {
namespace {

// These one-letter aliases let the verdict table store Luck values as chars, which LuckOf casts
// back.
constexpr char G = static_cast<char>(Luck::kGood);
constexpr char H = static_cast<char>(Luck::kHalfGood);
constexpr char B = static_cast<char>(Luck::kBad);

// The verdicts of 1..81, nine numbers to a line.
constexpr char kVerdicts[kNumberCount] = {
    G, B, G, B, G, G, G, G, B,  // 1-9
    B, G, B, G, B, G, G, H, H,  // 10-18
    B, B, G, B, G, G, H, B, B,  // 19-27
    B, H, H, G, G, G, B, G, B,  // 28-36
    G, H, H, B, G, B, B, B, G,  // 37-45
    B, G, G, B, B, H, G, B, B,  // 46-54
    B, B, G, H, B, B, G, B, G,  // 55-63
    B, G, B, G, G, B, B, H, B,  // 64-72
    H, B, H, B, H, H, B, B, G,  // 73-81
};

std::vector<NumberRow> LoadNumberTable() {
  std::vector<NumberRow> table(kNumberCount);
  for (int n = 1; n <= kNumberCount; ++n) {
    // The name and verdict columns are filled for all 81 numbers before the file is read, so a
    // number missing from the file keeps only these two columns.
    table[n - 1][kNumberName] = Gbk("第" + std::to_string(n) + "数理");
    table[n - 1][kNumberLuck] = std::string(LuckTable(n));
  }
  // numbers.txt: number|fortune words|family|health|meaning
  for (const auto& row : ReadTextRows("numerology/texts/numbers.txt", 5)) {
    const long long n = LeadingNumber(row[0]);
    // A row whose first field is not exactly the decimal number is skipped; "07" never equals
    // to_string's "7". A later row for the same number overwrites an earlier one.
    if (n < 1 || n > kNumberCount || std::to_string(n) != row[0]) continue;
    // File fields 1..4 land in columns 2..5.
    for (int c = 1; c < 5; ++c) table[n - 1][kNumberFortune + c - 1] = row[c];
  }
  return table;
}

}  // namespace

Luck LuckOf(int n) { return n >= 1 && n <= kNumberCount ? static_cast<Luck>(kVerdicts[n - 1]) : Luck::kNone; }

std::string_view LuckName(Luck luck) {
  switch (luck) {
    case Luck::kGood:
      return "\xBC\xAA";  // 吉
    case Luck::kHalfGood:
      return "\xB0\xEB\xBC\xAA";  // 半吉
    case Luck::kBad:
      return "\xD0\xD7";  // 凶
    case Luck::kNone:
      break;
  }
  return {};
}

std::string_view LuckTable(int n) { return LuckName(LuckOf(n)); }

const std::vector<NumberRow>& NumberTable() {
  static const std::vector<NumberRow> table = LoadNumberTable();
  return table;
}

std::string_view NumberTableCell(int n, int column) {
  if (n < 1 || n > kNumberCount || column < 0 || column >= kNumberColumnCount) return {};
  return NumberTable()[n - 1][column];
}

std::string_view NumberTableHeading(int column) {
  static const std::array<std::string, kNumberColumnCount> headings = {
      Gbk("数理序号"), Gbk("吉凶"), Gbk("基业"), Gbk("家庭"), Gbk("健康"), Gbk("含义"),
  };
  if (column < 0 || column >= kNumberColumnCount) return {};
  return headings[column];
}

}  // namespace qorvel
