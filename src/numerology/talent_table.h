// The three talents: the phases of the heaven, person and earth grids read
// together as a pattern such as "土土木", and the table that explains each
// pattern and gives its verdict.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "numerology/number_table.h"
#include "numerology/phases.h"

namespace qorvel {

struct TalentRow {
  std::string pattern;      // three phases, GBK
  std::string explanation;  // a few sentences, GBK
  std::string verdict;      // "吉", "半吉" or "凶", GBK
};

// The 121 rows, in the order 木 火 土 金 水 of heaven, person and earth. The
// patterns 火火水, 土木水, 金金火 and 金水土 have none.
const std::vector<TalentRow>& TalentTable();

// The pattern of three grid numbers: the phase of each one's last digit
// (LastDigitPhase), heaven first. Heaven 5, person 15, earth 21 give "土土木".
std::string TalentPatternOf(int heaven, int person, int earth);

// The column of a talent row that TalentLookup gives.
enum class TalentPart { kExplanation = 1, kVerdict = 2 };

// A column of the first row with this pattern; the empty text for a pattern
// without a row.
std::string TalentLookup(std::string_view pattern, TalentPart part);

// The verdict of the pattern of three phases; Luck::kNone when it has no row.
Luck TalentVerdictOf(Phase heaven, Phase person, Phase earth);

}  // namespace qorvel
