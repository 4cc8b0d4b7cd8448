// The five phases as the numerology computes with them: their names, the
// phase of a grid number's last digit, and how two phases relate.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qorvel {

// In the order of CharElementIndex: no phase ("空"), then 金 木 水 火 土.
enum class Phase : std::uint8_t { kNone = 0, kMetal = 1, kWood = 2, kWater = 3, kFire = 4, kEarth = 5 };
// The number of Phase values, kNone included.
inline constexpr int kPhaseCount = 6;

// The GBK names by Phase: "空" "金" "木" "水" "火" "土".
inline constexpr std::array<std::string_view, kPhaseCount> kPhaseNames = {
    "\xBF\xD5", "\xBD\xF0", "\xC4\xBE", "\xCB\xAE", "\xBB\xF0", "\xCD\xC1",
};

// "金" "木" "水" "火" "土", "空" for kNone (GBK).
std::string_view PhaseName(Phase phase);
// The phase named by a GBK text of one of the six names; kNone otherwise.
Phase PhaseFromName(std::string_view gbk);
// The phase with index 0..5 of CharElementIndex; kNone outside.
inline Phase PhaseFromIndex(int index) {
  return index >= 1 && index <= 5 ? static_cast<Phase>(index) : Phase::kNone;
}

// The phase of an entry 1..10 of the digit table: 1 and 2 木, 3 and 4 火,
// 5 and 6 土, 7 and 8 金, 9 and 10 水; kNone outside 1..10.
Phase DigitElement(int entry);
// The phase of a grid number by its last decimal digit, digit 0 taking entry
// 10 (heaven 5 gives 土, heaven 10 gives 水). Never kNone.
Phase LastDigitPhase(int number);

// How the phase of one character relates to the phase of the next.
enum class Relation : std::uint8_t { kOther = 0, kGenerates = 1, kOvercomes = 2 };

// Directed from `from` to `to`: kOvercomes for 金→木, 木→土, 土→水, 水→火,
// 火→金; kGenerates for 金→水, 水→木, 木→火, 火→土, 土→金; kOther for the
// same phase, any pair the other way round and any pair with kNone.
Relation PhaseRelation(Phase from, Phase to);
// "相生", "相克" or "其他" (GBK).
std::string_view RelationName(Relation relation);

}  // namespace qorvel
