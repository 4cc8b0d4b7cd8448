#include "numerology/talent_table.h"

#include <array>

#include "numerology/text_rows.h"

namespace qorvel {
namespace {

Luck LuckFromName(std::string_view name) {
  for (Luck luck : {Luck::kGood, Luck::kHalfGood, Luck::kBad}) {
    if (name == LuckName(luck)) return luck;
  }
  return Luck::kNone;
}

std::vector<TalentRow> LoadTalentTable() {
  std::vector<TalentRow> table;
  // talents.txt: pattern|verdict|explanation
  for (auto& row : ReadTextRows("numerology/texts/talents.txt", 3)) {
    table.push_back({std::move(row[0]), std::move(row[2]), std::move(row[1])});
  }
  return table;
}

// The verdicts by phases, the first row of a pattern winning.
using VerdictCube = std::array<std::array<std::array<Luck, kPhaseCount>, kPhaseCount>, kPhaseCount>;

VerdictCube BuildVerdicts() {
  VerdictCube cube{};
  for (const TalentRow& row : TalentTable()) {
    if (row.pattern.size() != 6) continue;
    const auto h = static_cast<int>(PhaseFromName(std::string_view(row.pattern).substr(0, 2)));
    const auto p = static_cast<int>(PhaseFromName(std::string_view(row.pattern).substr(2, 2)));
    const auto e = static_cast<int>(PhaseFromName(std::string_view(row.pattern).substr(4, 2)));
    if (h == 0 || p == 0 || e == 0 || cube[h][p][e] != Luck::kNone) continue;
    cube[h][p][e] = LuckFromName(row.verdict);
  }
  return cube;
}

}  // namespace

const std::vector<TalentRow>& TalentTable() {
  static const std::vector<TalentRow> table = LoadTalentTable();
  return table;
}

std::string TalentPatternOf(int heaven, int person, int earth) {
  std::string pattern;
  for (int n : {heaven, person, earth}) pattern += PhaseName(LastDigitPhase(n));
  return pattern;
}

std::string TalentLookup(std::string_view pattern, TalentPart part) {
  for (const TalentRow& row : TalentTable()) {
    if (row.pattern == pattern) return part == TalentPart::kExplanation ? row.explanation : row.verdict;
  }
  return {};
}

Luck TalentVerdictOf(Phase heaven, Phase person, Phase earth) {
  static const VerdictCube cube = BuildVerdicts();
  const auto h = static_cast<std::size_t>(heaven), p = static_cast<std::size_t>(person),
             e = static_cast<std::size_t>(earth);
  if (h >= kPhaseCount || p >= kPhaseCount || e >= kPhaseCount) return Luck::kNone;
  return cube[h][p][e];
}

}  // namespace qorvel
