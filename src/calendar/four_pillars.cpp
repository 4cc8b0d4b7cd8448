#include "calendar/four_pillars.h"

#include <array>
#include <cstdint>
#include <vector>

#include "base/gbk_text.h"
#include "calendar/solar_terms.h"
#include "calendar/stems_branches.h"

namespace qorvel {
namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
constexpr long kFirstDay = DayNumber(kFirstYear, 1, 1);
constexpr long kRangeBegin = DayNumber(kPillarsFirstDay.year, kPillarsFirstDay.month, kPillarsFirstDay.day);
constexpr long kRangeEnd = DayNumber(kPillarsLastDay.year, kPillarsLastDay.month, kPillarsLastDay.day);

// The stem of each month branch from 子 to 亥, by the stem of the year pillar
// (甲 and 己 share a row, and so on).
constexpr const char* kMonthStemRows[5] = {"丙丁丙丁戊己庚辛壬癸甲乙", "戊己戊己庚辛壬癸甲乙丙丁",
                                           "庚辛庚辛壬癸甲乙丙丁戊己", "壬癸壬癸甲乙丙丁戊己庚辛",
                                           "甲乙甲乙丙丁戊己庚辛壬癸"};
// The stem of each hour branch from 子 to 亥, by the stem of the day pillar.
constexpr const char* kHourStemRows[5] = {"甲乙丙丁戊己庚辛壬癸甲乙", "丙丁戊己庚辛壬癸甲乙丙丁",
                                          "戊己庚辛壬癸甲乙丙丁戊己", "庚辛壬癸甲乙丙丁戊己庚辛",
                                          "壬癸甲乙丙丁戊己庚辛壬癸"};

constexpr const char* kAnimals = "鼠牛虎兔龙蛇马羊猴鸡狗猪";

// The phase of each stem, then of each branch.
constexpr const char* kStemElements = "木木火火土土金金水水";
constexpr const char* kBranchElements = "水土木木土火火土金金土水";

// The nayin of the pairs 2k and 2k + 1 of the cycle.
constexpr const char* kNayin[30] = {
    "海中金", "炉中火", "大林木", "路傍土", "剑锋金", "山头火", "涧下水", "城头土", "白蜡金", "杨柳木",
    "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "砂中金", "山下火", "平地木", "壁上土", "金箔金",
    "佛灯火", "天河水", "大驿土", "钗钏金", "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水"};

struct PillarTables {
  std::array<std::array<std::string, 12>, 10> pairs;  // stem + branch
  std::array<std::array<std::uint8_t, 12>, 5> monthStem{}, hourStem{};
  std::array<std::string, 12> animals;
  std::array<std::string, 10> stemElements;
  std::array<std::string, 12> branchElements;
  std::array<std::string, 30> nayin;
  // For every day from 1900-01-01 to 2100-12-31: the governing term at the
  // start of the day (0 to 24), plus 0x80 when a term begins that day.
  std::vector<std::uint8_t> dayTerm;
  // The second of the day at which each term of each year begins.
  std::vector<std::int32_t> termSecond;
  bool ok = false;

  PillarTables() {
    for (int s = 0; s < 10; ++s) {
      for (int b = 0; b < 12; ++b) pairs[s][b] = HeavenlyStems()[s] + EarthlyBranches()[b];
    }
    for (int r = 0; r < 5; ++r) {
      const std::string monthRow = Gbk(kMonthStemRows[r]), hourRow = Gbk(kHourStemRows[r]);
      const auto monthChars = SplitChars(monthRow), hourChars = SplitChars(hourRow);
      for (int b = 0; b < 12; ++b) {
        monthStem[r][b] = static_cast<std::uint8_t>(StemIndex(monthChars[b]));
        hourStem[r][b] = static_cast<std::uint8_t>(StemIndex(hourChars[b]));
      }
    }
    const std::string animalText = Gbk(kAnimals), branchPhases = Gbk(kBranchElements),
                      stemPhases = Gbk(kStemElements);
    const auto animalChars = SplitChars(animalText), branchPhaseChars = SplitChars(branchPhases),
               stemPhaseChars = SplitChars(stemPhases);
    for (int b = 0; b < 12; ++b) {
      animals[b] = animalChars[b];
      branchElements[b] = branchPhaseChars[b];
    }
    for (int s = 0; s < 10; ++s) stemElements[s] = stemPhaseChars[s];
    for (int i = 0; i < 30; ++i) nayin[i] = Gbk(kNayin[i]);
    ok = BuildTermDays();
  }

  bool BuildTermDays() {
    dayTerm.assign(kRangeEnd - kFirstDay + 1, 0);
    termSecond.assign((kLastYear - kFirstYear + 1) * 24, 0);
    for (int year = kFirstYear; year <= kLastYear; ++year) {
      long termDay[24];
      for (int t = 1; t <= 24; ++t) {
        const auto m = SolarTermBegin(year, t);
        if (!m) return false;
        termDay[t - 1] = DayNumber(year, m->month, m->day);
        termSecond[(year - kFirstYear) * 24 + t - 1] = m->hour * 3600 + m->minute * 60 + m->second;
      }
      int governing = 0;  // before 小寒 of the year
      for (long day = DayNumber(year, 1, 1); day <= DayNumber(year, 12, 31); ++day) {
        std::uint8_t code = static_cast<std::uint8_t>(governing);
        if (governing < 24 && termDay[governing] == day) {
          code |= 0x80;
          ++governing;
        }
        dayTerm[day - kFirstDay] = code;
      }
    }
    return true;
  }
};

const PillarTables& Tables() {
  static const PillarTables tables;
  return tables;
}

// The cycle numbers (0 for 甲子) of the year pillar, or -1 outside the range.
struct Cycle {
  int year = -1, monthStem = 0, monthBranch = 0, day = 0;
};

Cycle YearMonthDay(const PillarTables& t, const DateTime& m) {
  if (!t.ok || !IsValidDateTime(m)) return {};
  const long day = DayNumber(m.year, m.month, m.day);
  if (day < kRangeBegin || day > kRangeEnd) return {};
  // The governing solar term: the last one begun by the moment (0 before 小寒).
  const std::uint8_t code = t.dayTerm[day - kFirstDay];
  int term = code & 0x7f;
  if ((code & 0x80) &&
      m.hour * 3600 + m.minute * 60 + m.second >= t.termSecond[(m.year - kFirstYear) * 24 + term]) {
    ++term;
  }
  Cycle c;
  c.year = ((m.year - 1901) % 60 + 37) % 60;
  if (term <= 2) c.year = (c.year + 59) % 60;  // before 立春: the year before
  c.monthBranch = ((term == 0 ? 11 : (term - 1) / 2) + 1) % 12;
  c.monthStem = t.monthStem[c.year % 10 % 5][c.monthBranch];
  c.day = static_cast<int>(((day - kFirstDay) % 60 + 10) % 60);  // 1900-01-01 is 甲戌
  if (m.hour == 23) c.day = (c.day + 1) % 60;
  return c;
}

}  // namespace

FourPillars FourPillarsOf(const DateTime& moment) {
  const PillarTables& t = Tables();
  const Cycle c = YearMonthDay(t, moment);
  if (c.year < 0) return {};
  const int hourBranch = (moment.hour == 0 || moment.hour == 23) ? 0 : (moment.hour - 1) / 2 + 1;
  const int hourStem = t.hourStem[c.day % 10 % 5][hourBranch];
  return {t.pairs[c.year % 10][c.year % 12], t.pairs[c.monthStem][c.monthBranch],
          t.pairs[c.day % 10][c.day % 12], t.pairs[hourStem][hourBranch]};
}

std::string ZodiacAnimal(const DateTime& moment) {
  const PillarTables& t = Tables();
  const Cycle c = YearMonthDay(t, moment);
  return c.year < 0 ? std::string() : t.animals[c.year % 12];
}

std::string ElementOf(std::string_view character) {
  const PillarTables& t = Tables();
  if (const int s = StemIndex(character); s >= 0) return t.stemElements[s];
  if (const int b = BranchIndex(character); b >= 0) return t.branchElements[b];
  return {};
}

std::string NayinOf(std::string_view pair) {
  const PillarTables& t = Tables();
  if (pair.size() != 4) return {};
  const int s = StemIndex(pair.substr(0, 2)), b = BranchIndex(pair.substr(2, 2));
  if (s < 0 || b < 0 || s % 2 != b % 2) return {};
  const int n = ((6 * s - 5 * b) % 60 + 60) % 60;  // the pair's cycle number
  return t.nayin[n / 2];
}

}  // namespace qorvel
