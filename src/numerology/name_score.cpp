/*
 * Scores a GBK name by reducing each part to at most two characters, each with its numerology
 * strokes and phase. The strokes feed the five-grid formulas and the phases feed the harmony rule.
 * Each public function rebuilds the parts from text. ScoreName builds them once and shares the
 * grids between luck and talent points.
 */
#include "numerology/name_score.h"

#include "numerology/char_tables.h"
#include "numerology/talent_table.h"

namespace qorvel {
namespace {

// A surname or given name with the phases of its characters.
struct ScoredPart {
  NamePart strokes;
  // Unused slots stay kNone, and a too-long part leaves both slots kNone.
  Phase phases[2] = {Phase::kNone, Phase::kNone};
};

ScoredPart ScorePart(std::string_view text) {
  ScoredPart p;
  p.strokes.bytes = text.size();
  p.strokes.chars = NamePartChars(text.size());
  if (p.strokes.chars == 1) {
    p.strokes.first = NumerologyStrokes(text);
    p.phases[0] = CharPhase(text);
  } else if (p.strokes.chars == 2) {
    const std::string_view first = text.substr(0, 2), last = text.substr(text.size() - 2);
    p.strokes.first = NumerologyStrokes(first);
    p.strokes.second = NumerologyStrokes(last);
    p.phases[0] = CharPhase(first);
    p.phases[1] = CharPhase(last);
  }
  return p;
}

int HarmonyOf(const ScoredPart& surname, const ScoredPart& given) {
  if (surname.strokes.chars == 0 || given.strokes.chars == 0) return kTooLongHarmonyPoints;
  Phase phases[4];
  int count = 0;
  for (const ScoredPart* part : {&surname, &given}) {
    // Surname phases come before given-name phases, so the surname's last character meets the
    // given name's first. At most 2 + 2 = 4 phases fill the array.
    for (int i = 0; i < part->strokes.chars; ++i) phases[count++] = part->phases[i];
  }
  return HarmonyPointsOf(phases, count);
}

}  // namespace

FiveGrids FiveGridsOf(std::string_view surname, std::string_view given) {
  return GridsOfParts(ScorePart(surname).strokes, ScorePart(given).strokes);
}

std::string ElementRelation(std::string_view x, std::string_view y) {
  return std::string(RelationName(PhaseRelation(CharPhase(x), CharPhase(y))));
}

std::string NameTalentPattern(std::string_view surname, std::string_view given) {
  const FiveGrids g = FiveGridsOf(surname, given);
  return TalentPatternOf(g.heaven, g.person, g.earth);
}

int LuckPoints(std::string_view surname, std::string_view given) {
  return LuckPointsOf(FiveGridsOf(surname, given));
}

int HarmonyPoints(std::string_view surname, std::string_view given) {
  return HarmonyOf(ScorePart(surname), ScorePart(given));
}

int TalentPoints(std::string_view surname, std::string_view given) {
  return TalentPointsOf(FiveGridsOf(surname, given));
}

int ScoreName(std::string_view surname, std::string_view given) {
  const ScoredPart s = ScorePart(surname), g = ScorePart(given);
  const FiveGrids grids = GridsOfParts(s.strokes, g.strokes);
  // The sum of 9..25, 38..50 and 15..25 bounds the result to 62..100.
  return LuckPointsOf(grids) + HarmonyOf(s, g) + TalentPointsOf(grids);
}

}  // namespace qorvel
