// The baby's details as one record: surname, sex, given-name length and
// birth, with the one check of the surname that every form and every naming
// mode uses, and the wishes of the naming tab. Generation takes the two
// together. Texts are GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "calendar/chart_phases.h"
#include "generation/name_generator.h"
#include "generation/name_pools.h"
#include "generation/name_rows.h"

namespace qorvel {

// The first and last year of the birth lists: the calendar's whole range.
inline constexpr int kBirthFirstYear = kPillarsFirstDay.year;
inline constexpr int kBirthLastYear = kPillarsLastDay.year;
// The hours of the lists: 1 to 24, 24 being 0 of the next day.
inline constexpr int kBirthHourCount = 24;

struct BabyBirth {
  BirthDateKind kind = BirthDateKind::kGregorian;
  int year = 0;  // 0: no date yet
  int month = 1;
  int day = 1;
  std::optional<int> hour = 1;  // nothing when the hour is not known

  bool operator==(const BabyBirth&) const = default;
};

struct BabyProfile {
  std::string surname;  // as typed; CheckSurname gives the usable form
  // Nothing when never saved or unreadable; the forms then show 男 / 单名.
  std::optional<SexCode> sex;
  std::optional<NameLengthCode> length;
  BabyBirth birth;

  bool operator==(const BabyProfile&) const = default;
};

// A new profile: 公历, the given year, the first month, day and hour.
BabyProfile FreshProfile(int year);

enum class SurnameFault {
  kNone,
  kEmpty,             // blank
  kUnknownCharacter,  // a character the tables do not know (Latin letters too)
  kTooLong,           // more than two characters
};

struct SurnameCheck {
  SurnameFault fault = SurnameFault::kNone;
  std::string surname;    // trimmed (blanks and the full-width blank), when usable
  std::string character;  // the unknown character, for kUnknownCharacter
};

// The surname as every form and mode accepts it: not blank, every character
// known to the tables, at most two characters (compound surnames such as
// 欧阳 and 司马 are two).
SurnameCheck CheckSurname(std::string_view typed);

// The birth as a chart: 公历 and 预产期 dates as they are (预产期 marked as an
// estimate), 农历 dates converted, 未知 none. Without an hour the day's
// three pillars are counted.
ListedBirth BirthOf(const BabyBirth& birth);

// The Gregorian moment of the birth for the chart window: a 农历 date
// converted, the others as listed (a 未知 date too, as the lists still show
// it), 0时 without an hour, hour 24 as 0时 of the next day. Nothing for a
// date that does not exist or lies outside the calendar.
std::optional<DateTime> ChartMomentOf(const BabyBirth& birth);

// The birth as the lists show it, for the recommendation rows: year, month,
// day and hour numbers (the hour empty when not known).
BirthTexts BirthTextsOf(const BabyBirth& birth);

// What a generation for this baby with these wishes asks for. The surname
// is the checked one; a missing sex or length counts as 男 / 单名.
GenerationRequest RequestFor(const BabyProfile& profile, const NameWishes& wishes, int limit);

}  // namespace qorvel
