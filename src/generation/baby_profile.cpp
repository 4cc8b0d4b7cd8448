/*
 * Checks the typed surname and turns the baby's profile into the inputs of charts, lists and
 * generation. CheckSurname normalises the text and then rejects it in a fixed order: empty,
 * unknown character, too long. BirthOf and ChartMomentOf both start from BirthFromNamingLists,
 * with a placeholder hour when the hour is unknown. RequestFor reuses CheckSurname, so generation
 * only ever receives the trimmed surname.
 */
#include "generation/baby_profile.h"

#include "base/gbk_text.h"
#include "numerology/char_tables.h"

namespace qorvel {

namespace {

// Two GBK characters of two bytes each.
constexpr std::size_t kLongestSurnameBytes = 4;

}  // namespace

BabyProfile FreshProfile(int year) {
  BabyProfile profile;
  profile.birth.year = year;
  return profile;
}

SurnameCheck CheckSurname(std::string_view typed) {
  SurnameCheck check;
  // Blanks around it, and the full-width blank anywhere, are not part of it.
  const std::string surname = ReplaceAligned(TrimBlanks(typed), kFullWidthBlank, "");
  if (TrimBlanks(surname).empty()) {
    check.fault = SurnameFault::kEmpty;
    return check;
  }
  // Unknown characters are reported before length, so a long Latin entry is reported by its first
  // unknown character rather than as too long.
  if (const std::string_view unknown = FirstUnknownChar(surname); !unknown.empty()) {
    check.fault = SurnameFault::kUnknownCharacter;
    check.character = std::string(unknown);
    return check;
  }
  // The limit counts bytes: three two-byte characters make 6 bytes, which is more than 4 and so
  // kTooLong.
  if (surname.size() > kLongestSurnameBytes) {
    check.fault = SurnameFault::kTooLong;
    return check;
  }
  check.surname = surname;
  return check;
}

ListedBirth BirthOf(const BabyBirth& birth) {
  if (birth.hour) return BirthFromNamingLists(birth.kind, birth.year, birth.month, birth.day, *birth.hour);
  // Without the hour: the date as the lists give it, then the day's chart.
  ListedBirth listed = BirthFromNamingLists(birth.kind, birth.year, birth.month, birth.day, 12);
  if (listed.status != ListedBirth::Status::kKnown) return listed;
  const std::optional<ChartPhases> day =
      DayChartPhases(listed.moment.year, listed.moment.month, listed.moment.day);
  // A date that the lists accept but the day chart cannot cover becomes kOutOfRange, with its
  // phases cleared.
  if (!day) {
    listed.status = ListedBirth::Status::kOutOfRange;
    listed.phases = {};
    return listed;
  }
  listed.phases = *day;
  return listed;
}

std::optional<DateTime> ChartMomentOf(const BabyBirth& birth) {
  // An unknown date kind is read as Gregorian and a missing hour as 0, so the chart window still
  // gets a moment.
  const BirthDateKind kind = birth.kind == BirthDateKind::kUnknown ? BirthDateKind::kGregorian : birth.kind;
  const ListedBirth listed =
      BirthFromNamingLists(kind, birth.year, birth.month, birth.day, birth.hour.value_or(0));
  if (listed.status != ListedBirth::Status::kKnown) return std::nullopt;
  return listed.moment;
}

BirthTexts BirthTextsOf(const BabyBirth& birth) {
  return {std::to_string(birth.year), std::to_string(birth.month), std::to_string(birth.day),
          birth.hour ? std::to_string(*birth.hour) : std::string()};
}

GenerationRequest RequestFor(const BabyProfile& profile, const NameWishes& wishes, int limit) {
  GenerationRequest request;
  // When the surname fails the check, the request carries an empty surname.
  request.surname = CheckSurname(profile.surname).surname;
  request.sex = profile.sex.value_or(SexCode::Boy);
  request.length = profile.length.value_or(NameLengthCode::OneChar);
  request.filter = ReadNameFilter(wishes);
  request.limit = limit;
  request.highScore = wishes.highScore;
  request.variedTones = wishes.variedTones;
  return request;
}

}  // namespace qorvel
