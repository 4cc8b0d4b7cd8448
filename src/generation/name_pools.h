// The five candidate pools: bar lists of given names (GBK).
#pragma once

#include <array>
#include <string>

namespace qorvel {

enum class PoolKind : int {
  BoyOneChar = 0,   // one-character given names for boys (full name "两字")
  GirlOneChar = 1,  // one-character given names for girls
  BoyTwoChar = 2,   // two-character given names for boys (full name "三字")
  GirlTwoChar = 3,  // two-character given names for girls
  Nickname = 4,     // nicknames
};

struct NamePools {
  std::array<std::string, 5> pools;

  const std::string& Get(PoolKind kind) const { return pools[static_cast<int>(kind)]; }
  std::string& Get(PoolKind kind) { return pools[static_cast<int>(kind)]; }
  // True when one of the four given-name pools is empty.
  bool GivenNamePoolsMissing() const {
    return pools[0].empty() || pools[1].empty() || pools[2].empty() || pools[3].empty();
  }
};

// The given-name pool for a sex and a name length: a sex other than 1 counts
// as girl, a length other than 1 as "三字".
inline PoolKind GivenNamePool(int sexCode, int nameLengthCode) {
  const bool boy = sexCode == 1;
  if (nameLengthCode == 1) return boy ? PoolKind::BoyOneChar : PoolKind::GirlOneChar;
  return boy ? PoolKind::BoyTwoChar : PoolKind::GirlTwoChar;
}

}  // namespace qorvel
