/*
 * Derives the five grid numbers of a name from the strokes of its two parts and turns them into
 * luck and talent points. Harmony points come from a sequence of character phases instead.
 * GridsOfParts produces the FiveGrids that LuckPointsOf and TalentPointsOf read, and each part's
 * chars count picks the formula used for it.
 */
#include "numerology/five_grids.h"

#include "numerology/number_table.h"
#include "numerology/talent_table.h"

namespace qorvel {
namespace {

// One character adds 1 to its strokes, two characters sum theirs, and a too-long part (chars 0)
// yields 0.
int SideGrid(const NamePart& part) {
  switch (part.chars) {
    case 1:
      return part.first + 1;
    case 2:
      return part.first + part.second;
    default:
      return 0;
  }
}

int Strokes(const NamePart& part) {
  switch (part.chars) {
    case 1:
      return part.first;
    case 2:
      return part.first + part.second;
    default:
      return 0;
  }
}

int LastStrokes(const NamePart& part) {
  switch (part.chars) {
    case 1:
      return part.first;
    case 2:
      return part.second;
    default:
      return 0;
  }
}

// Points by verdict: index 0 no verdict, 1 吉, 2 半吉, 3 凶.
constexpr int kMinorGridPoints[] = {0, 2, 1, 0};
constexpr int kMajorGridPoints[] = {3, 7, 6, 3};

}  // namespace

FiveGrids GridsOfParts(const NamePart& surname, const NamePart& given) {
  FiveGrids g;
  g.heaven = SideGrid(surname);
  g.earth = SideGrid(given);
  g.person = LastStrokes(surname) + (given.chars > 0 ? given.first : 0);
  g.total = Strokes(surname) + Strokes(given);
  // Take a one-character surname of 7 strokes and a one-character given name of 9, each 2 bytes:
  // together they take 4 bytes, so outer is 2 where the formula would give 16 - 16 + 1 = 1. With a
  // two-character given name of 9 and 5 strokes (6 bytes in all), outer is total 21 - person 16 +
  // 1 = 6.
  g.outer = surname.bytes + given.bytes == 4 ? 2 : g.total - g.person + 1;
  return g;
}

int LuckPointsOf(const FiveGrids& g) {
  // The Luck value is used directly as the table index, so both point tables must follow the
  // enum's order.
  auto at = [](int n) { return static_cast<int>(LuckOf(n)); };
  return kMinorGridPoints[at(g.heaven)] + kMajorGridPoints[at(g.person)] + kMajorGridPoints[at(g.earth)] +
         kMajorGridPoints[at(g.total)] + kMinorGridPoints[at(g.outer)];
}

int TalentPointsOf(const FiveGrids& g) {
  // A pattern with no verdict (kNone) falls out of the switch to the 18 below.
  switch (TalentVerdictOf(LastDigitPhase(g.heaven), LastDigitPhase(g.person), LastDigitPhase(g.earth))) {
    case Luck::kGood:
      return 25;
    case Luck::kHalfGood:
      return 22;
    case Luck::kBad:
      return 15;
    case Luck::kNone:
      break;
  }
  return 18;
}

int HarmonyPointsOf(const Phase* phases, int count) {
  if (count < 2) return kTooLongHarmonyPoints;
  int generates = 0, overcomes = 0;
  // Phases 金 水 木 make two 相生 pairs and give 50. Phases 金 木 木 make one 相克 pair and give 38,
  // although the other pair is 其他.
  for (int i = 0; i + 1 < count; ++i) {
    const Relation r = PhaseRelation(phases[i], phases[i + 1]);
    generates += r == Relation::kGenerates;
    overcomes += r == Relation::kOvercomes;
  }
  const int pairs = count - 1;
  if (pairs == 1) return generates ? 50 : overcomes ? 38 : 45;
  if (generates == pairs) return 50;
  if (overcomes > 0) return 38;
  return generates > 0 ? 45 : 40;
}

}  // namespace qorvel
