// The five grids of a name and the three point values of its score, computed
// from stroke counts and phases. name_score.h applies them to names.
#pragma once

#include <cstddef>

#include "numerology/phases.h"

namespace qorvel {

// The five grid numbers, never folded into 1..81.
struct FiveGrids {
  int heaven = 0;  // 天格: inherited from the ancestors
  int person = 0;  // 人格: the main fortune, centre of the name
  int earth = 0;   // 地格: the first half of life
  int outer = 0;   // 外格: spiritual fortune, social ability and wisdom
  int total = 0;   // 总格: the second half of life
  bool operator==(const FiveGrids&) const = default;
};

// The characters a surname or given name counts as, by its length in bytes:
// one up to 2 bytes, two for 3 or 4 bytes, none (too long) above.
inline int NamePartChars(std::size_t bytes) { return bytes <= 2 ? 1 : bytes <= 4 ? 2 : 0; }

// A surname or given name as the grids see it.
struct NamePart {
  int chars = 1;   // NamePartChars of its length
  int first = 0;   // numerology strokes of its first (or only) character
  int second = 0;  // of its second character; unused for one character
  std::size_t bytes = 0;
};

// The grids of a surname and a given name:
//   heaven  N(S) + 1, or N(S1) + N(S2); 0 for a too-long surname
//   earth   N(G) + 1, or N(G1) + N(G2); 0 for a too-long given name
//   person  the surname's last character plus the given name's first
//   total   every character of both (a too-long text counts 0)
//   outer   2 when both together take exactly 4 bytes, else total - person + 1
FiveGrids GridsOfParts(const NamePart& surname, const NamePart& given);

// Luck points, 9 to 25: heaven and outer give 2, 1, 0 for 吉, 半吉, 凶; person,
// earth and total give 7, 6, 3. A grid outside 1..81 has no verdict and
// counts as 凶.
int LuckPointsOf(const FiveGrids& grids);

// Talent points from the verdict of the pattern of heaven, person and earth:
// 吉 25, 半吉 22, 凶 15, 18 for a pattern without a row.
int TalentPointsOf(const FiveGrids& grids);

// Harmony points from the phases of the name's characters in order (2 to 4
// of them). One pair: 相生 50, 其他 45, 相克 38. Two or three pairs: 50 when
// all are 相生, else 38 when any is 相克, else 45 when any is 相生, else 40.
// 40 for fewer than two phases.
int HarmonyPointsOf(const Phase* phases, int count);

// The harmony points of a name with a too-long surname or given name.
inline constexpr int kTooLongHarmonyPoints = 40;

}  // namespace qorvel
