// The five grids and the score of a name: a surname and a given name (GBK)
// become grid numbers, three point values and NameScore, 62 to 100.
//
// A surname or given name of up to 2 bytes is one character, of 3 or 4 bytes
// two (its first and its last 2 bytes), of more than 4 bytes too long: such a
// text counts 0 strokes wherever strokes are summed. Grids are never folded
// into 1..81; a grid outside that range has no luck verdict and counts as 凶,
// so every name, whatever its bytes, scores between 62 and 100.
#pragma once

#include <string>
#include <string_view>

#include "numerology/five_grids.h"

namespace qorvel {

// The lowest and highest NameScore.
inline constexpr int kMinNameScore = 62;
inline constexpr int kMaxNameScore = 100;

// The grids of the name from the numerology strokes of its characters (see
// GridsOfParts). 王 with 梓轩 gives heaven 5, person 15, earth 21, total 25,
// outer 11.
FiveGrids FiveGridsOf(std::string_view surname, std::string_view given);

// "相生", "相克" or "其他" (GBK): the relation from the phase of x to that of y.
std::string ElementRelation(std::string_view x, std::string_view y);

// The talent pattern of the name's heaven, person and earth, such as "土土木".
std::string NameTalentPattern(std::string_view surname, std::string_view given);

// Luck points, 9 to 25, from the verdicts of the five grids.
int LuckPoints(std::string_view surname, std::string_view given);

// Harmony points, 38, 40, 45 or 50, from the relations of neighbouring
// characters; 40 when the surname or the given name is too long.
int HarmonyPoints(std::string_view surname, std::string_view given);

// Talent points, 15, 18, 22 or 25, from the verdict of the talent pattern.
int TalentPoints(std::string_view surname, std::string_view given);

// LuckPoints + HarmonyPoints + TalentPoints. Safe from any thread; allocates
// nothing.
int ScoreName(std::string_view surname, std::string_view given);

}  // namespace qorvel
