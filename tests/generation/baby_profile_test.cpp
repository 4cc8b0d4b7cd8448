/*
 * Checks the profile rules that feed the name generator. CheckSurname trims and classifies a typed
 * surname. BirthOf, ChartMomentOf and BirthTextsOf read one birth date by its date kind.
 * RequestFor joins a profile and the ticked wishes into a GenerationRequest. Table-driven tests
 * run each case under SCOPED_TRACE, so a failure names its input.
 */
#include "generation/baby_profile.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(BabyProfile, OneSurnameCheckForEveryFormAndMode) {
  struct Case {
    const char* typed;
    SurnameFault fault;
    const char* surname;    // when usable
    const char* character;  // when unknown
  };
  // The cases are a single surname, two compound surnames, blanks trimmed on both sides (ASCII and
  // full-width), and blank-only input counted as empty. Latin letters are reported by their first
  // letter, "L", even after a valid character. Three characters are too long even when the first
  // two form a compound surname.
  const Case cases[] = {
      {"王", SurnameFault::kNone, "王", ""},
      {" 林　", SurnameFault::kNone, "林", ""},  // blanks around it, the full-width one too
      {"欧阳", SurnameFault::kNone, "欧阳", ""},
      {"司马", SurnameFault::kNone, "司马", ""},
      {"", SurnameFault::kEmpty, "", ""},
      {"　 ", SurnameFault::kEmpty, "", ""},
      {"Li", SurnameFault::kUnknownCharacter, "", "L"},
      {"王Li", SurnameFault::kUnknownCharacter, "", "L"},
      {"王小明", SurnameFault::kTooLong, "", ""},
      {"欧阳小", SurnameFault::kTooLong, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const SurnameCheck check = CheckSurname(Gbk(c.typed));
    EXPECT_EQ(check.fault, c.fault);
    EXPECT_EQ(Utf8(check.surname), c.surname);
    EXPECT_EQ(Utf8(check.character), c.character);
  }
}

TEST(BabyProfile, TheDateTypeDecidesWhichDayIsCounted) {
  struct Case {
    BirthDateKind kind;
    ListedBirth::Status status;
    bool estimate;
    DateTime moment;
  };
  // The same listed date, 2024 1 1 at 8时, read by each date type.
  const Case cases[] = {
      {BirthDateKind::kGregorian, ListedBirth::Status::kKnown, false, {2024, 1, 1, 8}},
      {BirthDateKind::kLunar, ListedBirth::Status::kKnown, false, {2024, 2, 10, 8}},
      {BirthDateKind::kDueDate, ListedBirth::Status::kKnown, true, {2024, 1, 1, 8}},
      {BirthDateKind::kUnknown, ListedBirth::Status::kUnknown, false, {}},
  };
  // Only the date kind changes between cases. kLunar moves 2024-1-1 to 2024-2-10, kDueDate keeps
  // the day but flags it as an estimate, and kUnknown lists no moment.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const BabyBirth birth{c.kind, 2024, 1, 1, 8};
    const ListedBirth listed = BirthOf(birth);
    EXPECT_EQ(listed.status, c.status);
    EXPECT_EQ(listed.estimate, c.estimate);
    const std::optional<DateTime> moment = ChartMomentOf(birth);
    // An unknown date has no listed moment to compare, so the checks below run only for known
    // dates. ChartMomentOf for kUnknown is checked after the loop.
    if (c.status != ListedBirth::Status::kKnown) continue;
    EXPECT_EQ(listed.moment.month, c.moment.month);
    EXPECT_EQ(listed.moment.day, c.moment.day);
    ASSERT_TRUE(moment);
    EXPECT_EQ(moment->month, c.moment.month);
    EXPECT_EQ(moment->day, c.moment.day);
    EXPECT_EQ(moment->hour, 8);
  }
  // 未知 still opens the chart at the listed date.
  EXPECT_EQ(ChartMomentOf({BirthDateKind::kUnknown, 2024, 1, 1, 8})->day, 1);
}

TEST(BabyProfile, WithoutAnHourTheDayIsCounted) {
  const ListedBirth listed = BirthOf({BirthDateKind::kGregorian, 2024, 6, 1, std::nullopt});
  ASSERT_EQ(listed.status, ListedBirth::Status::kKnown);
  EXPECT_FALSE(listed.phases.hourKnown);
  // With no hour, the chart opens at hour 0, the hour text is empty and phases.hourKnown is false.
  EXPECT_EQ(ChartMomentOf({BirthDateKind::kGregorian, 2024, 6, 1, std::nullopt})->hour, 0);
  EXPECT_EQ(BirthTextsOf({BirthDateKind::kGregorian, 2024, 6, 1, std::nullopt}).hour, "");
  // The calendar's last day, and a day before its first.
  EXPECT_EQ(BirthOf({BirthDateKind::kGregorian, 2100, 12, 31, 23}).status, ListedBirth::Status::kKnown);
  // ChartMomentOf gives an empty optional for a date the calendar does not cover.
  EXPECT_FALSE(ChartMomentOf({BirthDateKind::kGregorian, 1900, 1, 30, 8}));
}

TEST(BabyProfile, GenerationTakesTheProfileAndTheWishes) {
  BabyProfile profile = FreshProfile(2024);
  profile.surname = Gbk(" 欧阳 ");
  profile.sex = SexCode::Girl;
  profile.length = NameLengthCode::TwoChars;
  NameWishes wishes;
  wishes.second = true;
  wishes.secondMode = CharWishKind::Pinyin;
  wishes.secondPinyin = "Yu";
  wishes.highScore = true;
  wishes.variedTones = true;
  const GenerationRequest request = RequestFor(profile, wishes, 300);
  // The blanks around " 欧阳 " are dropped on the way into the request.
  EXPECT_EQ(Utf8(request.surname), "欧阳");
  EXPECT_EQ(request.sex, SexCode::Girl);
  EXPECT_EQ(request.length, NameLengthCode::TwoChars);
  // The typed "Yu" is stored lower-cased.
  EXPECT_EQ(request.filter.pinyin2, "yu");
  EXPECT_EQ(request.limit, 300);
  EXPECT_TRUE(request.highScore);
  EXPECT_TRUE(request.variedTones);
  // Never saved: drawn as the forms show it, 男 and 单名.
  const GenerationRequest fresh = RequestFor(FreshProfile(2024), NameWishes{}, 1);
  EXPECT_EQ(fresh.sex, SexCode::Boy);
  EXPECT_EQ(fresh.length, NameLengthCode::OneChar);
}

}  // namespace
}  // namespace qorvel
