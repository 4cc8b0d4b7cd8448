// The five candidate pools: bar lists of given names (GBK).
#pragma once

#include <array>
#include <optional>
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

// The baby's sex and the wanted name length. The values are the numbers
// stored under "性别" and "个数" in server.ini.
enum class SexCode : int { Boy = 1, Girl = 2 };
enum class NameLengthCode : int {
  OneChar = 1,  // "两字": a full name of two characters, a one-character given name
  TwoChars = 2  // "三字": a full name of three characters, a two-character given name
};

// The codes of stored numbers: nothing for a number below 1 (missing or
// unreadable); 1 is a boy (a one-character given name), any other positive
// number a girl (a two-character given name).
inline std::optional<SexCode> SexCodeOf(int stored) {
  if (stored < 1) return std::nullopt;
  return stored == 1 ? SexCode::Boy : SexCode::Girl;
}
inline std::optional<NameLengthCode> NameLengthCodeOf(int stored) {
  if (stored < 1) return std::nullopt;
  return stored == 1 ? NameLengthCode::OneChar : NameLengthCode::TwoChars;
}

// The given-name pool for a sex and a name length.
inline PoolKind GivenNamePool(SexCode sex, NameLengthCode length) {
  const bool boy = sex == SexCode::Boy;
  if (length == NameLengthCode::OneChar) return boy ? PoolKind::BoyOneChar : PoolKind::GirlOneChar;
  return boy ? PoolKind::BoyTwoChar : PoolKind::GirlTwoChar;
}

}  // namespace qorvel
