// The four pillars (year, month, day and hour stem-branch pairs) of a birth
// moment, its zodiac animal, and the five-element phase and nayin of the
// pillars' characters.
//
// The year counts from the moment of 立春 and the month from the moments of
// the odd-numbered solar terms, so the pillars and the animal may name
// another year than the lunar date text. Texts are GBK.
#pragma once

#include <string>
#include <string_view>

#include "calendar/gregorian.h"

namespace qorvel {

// The first and the last day FourPillarsOf is defined for.
inline constexpr DateTime kPillarsFirstDay{1900, 1, 31};
inline constexpr DateTime kPillarsLastDay{2100, 12, 31};

// Each pillar is a two-character stem-branch pair, or empty.
struct FourPillars {
  std::string year, month, day, hour;
};

// The pillars of a moment of China Standard Time; all four empty for a
// moment that does not exist or lies outside 1900-01-31 to 2100-12-31.
// From 23:00 on the day and hour pillars are those of the next day's 子 hour.
FourPillars FourPillarsOf(const DateTime& moment);

// The animal of the year pillar (鼠 to 猪), which changes at the moment of
// 立春; empty where FourPillarsOf is.
std::string ZodiacAnimal(const DateTime& moment);

// The phase of a stem or branch (木, 火, 土, 金 or 水); empty for any other
// text.
std::string ElementOf(std::string_view character);

// The nayin of a stem-branch pair, for example 海中金 for 甲子 and 乙丑; empty
// for any other text.
std::string NayinOf(std::string_view pair);

}  // namespace qorvel
