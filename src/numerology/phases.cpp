/*
 * Relates the five phases through two lookup arrays indexed by Phase value. It also maps names,
 * digit-table entries and grid numbers to phases.
 */
#include "numerology/phases.h"

#include <array>

namespace qorvel {
namespace {

// The phase that each phase generates and overcomes, by Phase.
constexpr std::array<Phase, kPhaseCount> kGenerates = {
    Phase::kNone, Phase::kWater, Phase::kFire, Phase::kWood, Phase::kEarth, Phase::kMetal,
};
// At each phase's index, both arrays must hold that phase's target, so they must follow the enum's
// order.
constexpr std::array<Phase, kPhaseCount> kOvercomes = {
    Phase::kNone, Phase::kWood, Phase::kEarth, Phase::kFire, Phase::kMetal, Phase::kWater,
};

}  // namespace

std::string_view PhaseName(Phase phase) {
  const auto i = static_cast<std::size_t>(phase);
  // Any value past the names maps to the name of kNone.
  return i < kPhaseNames.size() ? kPhaseNames[i] : kPhaseNames[0];
}

Phase PhaseFromName(std::string_view gbk) {
  for (int i = 1; i < kPhaseCount; ++i) {
    if (gbk == kPhaseNames[i]) return static_cast<Phase>(i);
  }
  return Phase::kNone;
}

Phase DigitElement(int entry) {
  static constexpr Phase kByEntry[] = {Phase::kNone,  Phase::kWood,  Phase::kWood,  Phase::kFire,
                                       Phase::kFire,  Phase::kEarth, Phase::kEarth, Phase::kMetal,
                                       Phase::kMetal, Phase::kWater, Phase::kWater};
  return entry >= 1 && entry <= 10 ? kByEntry[entry] : Phase::kNone;
}

Phase LastDigitPhase(int number) {
  // Adding 10 before the second modulo keeps negative numbers in 0..9. For example, -3 gives 7,
  // which is 金, and 20 gives 0, taken as entry 10, which is 水.
  const int digit = (number % 10 + 10) % 10;
  return DigitElement(digit == 0 ? 10 : digit);
}

Relation PhaseRelation(Phase from, Phase to) {
  if (from == Phase::kNone || to == Phase::kNone) return Relation::kOther;
  const auto i = static_cast<std::size_t>(from);
  // Guards a from value beyond the arrays, such as a Phase cast from an out-of-range byte.
  if (i >= kGenerates.size()) return Relation::kOther;
  if (kGenerates[i] == to) return Relation::kGenerates;
  if (kOvercomes[i] == to) return Relation::kOvercomes;
  return Relation::kOther;
}

std::string_view RelationName(Relation relation) {
  switch (relation) {
    case Relation::kGenerates:
      return "\xCF\xE0\xC9\xFA";  // 相生
    case Relation::kOvercomes:
      return "\xCF\xE0\xBF\xCB";  // 相克
    case Relation::kOther:
      break;
  }
  return "\xC6\xE4\xCB\xFB";  // 其他
}

}  // namespace qorvel
