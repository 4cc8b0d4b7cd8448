#include "calendar/solar_terms.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/gbk_text.h"
#include "calendar/gregorian.h"

namespace qorvel {
namespace {

long SecondsOf(int year, const SolarTermMoment& m) {
  return DayNumber(year, m.month, m.day) * 86400L + m.hour * 3600 + m.minute * 60 + m.second;
}

TEST(SolarTerms, AgreeWithTheReferenceMomentsWithinTwoSeconds) {
  struct Reference {
    int year, term;
    SolarTermMoment moment;
  } references[] = {
      {2000, 1, {1, 6, 9, 0, 41}},      {2000, 3, {2, 4, 20, 40, 23}}, {2000, 24, {12, 21, 21, 37, 25}},
      {2023, 1, {1, 5, 23, 4, 32}},     {2024, 1, {1, 6, 4, 49, 2}},   {2024, 3, {2, 4, 16, 26, 47}},
      {2024, 24, {12, 21, 17, 20, 13}}, {1960, 3, {2, 5, 3, 23, 11}},
  };
  for (const Reference& r : references) {
    const auto m = SolarTermBegin(r.year, r.term);
    ASSERT_TRUE(m) << r.year << " " << r.term;
    EXPECT_LE(std::labs(SecondsOf(r.year, *m) - SecondsOf(r.year, r.moment)), 2) << r.year << " " << r.term;
  }
}

TEST(SolarTerms, EveryYearHasItsTermsInOrderAboutFifteenDaysApart) {
  EXPECT_EQ(SolarTermTable().size(), 26520u);
  for (int year = kSolarTermFirstYear; year <= kSolarTermLastYear; ++year) {
    long previous = 0;
    for (int term = 1; term <= 24; ++term) {
      const auto m = SolarTermBegin(year, term);
      ASSERT_TRUE(m) << year << " " << term;
      const long s = SecondsOf(year, *m);
      if (term == 1) {
        EXPECT_TRUE(m->month == 1 && m->day >= 4 && m->day <= 7) << year;
      } else {
        EXPECT_GT(s - previous, 14 * 86400L) << year << " " << term;
        EXPECT_LT(s - previous, 16 * 86400L) << year << " " << term;
      }
      previous = s;
    }
  }
}

TEST(SolarTerms, NamesAndTheEdgesOfTheTable) {
  EXPECT_EQ(Utf8(SolarTermName(1)), "小寒");
  EXPECT_EQ(Utf8(SolarTermName(3)), "立春");
  EXPECT_EQ(Utf8(SolarTermName(24)), "冬至");
  EXPECT_EQ(SolarTermName(0), "");
  EXPECT_EQ(SolarTermName(25), "");
  EXPECT_TRUE(SolarTermBegin(1880, 1));
  EXPECT_TRUE(SolarTermBegin(2100, 24));
  EXPECT_FALSE(SolarTermBegin(1879, 24));
  EXPECT_FALSE(SolarTermBegin(2101, 1));
  EXPECT_FALSE(SolarTermBegin(2000, 0));
  EXPECT_FALSE(SolarTermBegin(2000, 25));
}

}  // namespace
}  // namespace qorvel
