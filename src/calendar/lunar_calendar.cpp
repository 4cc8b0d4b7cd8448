#include "calendar/lunar_calendar.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "calendar/gregorian.h"
#include "calendar/stems_branches.h"

namespace qorvel {
namespace {

constexpr int kYears = kLunarLastYear - kLunarFirstYear + 1;

// Reads data/calendar/lunar_info.txt: comment lines, then one line per ten
// years, "1900 0x04bd8,0x04ae0,...", the last line holding what is left.
// All zeros when the text is malformed.
std::array<std::uint32_t, kYears> ReadLunarInfo() {
  std::array<std::uint32_t, kYears> info{};
  int count = 0;
  bool ok = true;
  ForEachDataLine(EmbeddedFile("calendar/lunar_info.txt"), [&](std::string_view line, int) {
    int year = 0;
    auto [p, ec] = std::from_chars(line.data(), line.data() + line.size(), year);
    ok = ec == std::errc() && year == kLunarFirstYear + count && p != line.data() + line.size() && *p == ' ';
    const char* const last = line.data() + line.size();
    for (int i = 0; ok && i < 10; ++i) {
      ++p;  // the blank or the comma before the entry
      ok = last - p > 2 && p[0] == '0' && p[1] == 'x' && count < kYears;
      if (!ok) break;
      auto [q, ec2] = std::from_chars(p + 2, last, info[count], 16);
      ok = ec2 == std::errc() && (q == last ? (i == 9 || count + 1 == kYears) : *q == ',' && i < 9);
      p = q;
      ++count;
      if (q == last) break;
    }
    return ok;
  });
  if (!ok || count != kYears) info.fill(0);
  return info;
}

struct LunarMonth {
  int start;  // days from 1900-01-31 to its first day
  std::uint16_t year;
  std::uint8_t month;
  bool isLeap;
};

std::string Join(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

// Everything the conversions need, built once.
struct LunarTables {
  std::vector<LunarMonth> months;         // in order, with the day after the last as a final start
  std::array<std::string, 60> yearTexts;  // StemBranchName(n) + "年 "
  // LunarMonthDayText(m, d, leap): [leap][m][d]
  std::array<std::array<std::array<std::string, 31>, 13>, 2> dayTexts;
  std::array<std::string, 7> weekdays;

  LunarTables() {
    const auto& info = LunarYearTable();
    if (info[0] != 0) {
      int start = 0;
      for (int y = kLunarFirstYear; y <= kLunarLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
          months.push_back({start, static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(m), false});
          start += LunarMonthDays(y, m);
          if (m == LeapMonthOf(y)) {
            months.push_back({start, static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(m), true});
            start += LeapMonthDays(y);
          }
        }
      }
      months.push_back({start, 0, 0, false});
    }
    const std::string nian = Gbk("年 ");
    for (int n = 0; n < 60; ++n) yearTexts[n] = StemBranchName(n) + nian;

    const std::string digitText = Gbk("一二三四五六七八九十"), monthText = Gbk("正二三四五六七八九十"),
                      prefixText = Gbk("初十廿"), yue = Gbk("月"), shi = Gbk("十"), run = Gbk("闰");
    const std::vector<std::string_view> digits = SplitChars(digitText), monthNames = SplitChars(monthText),
                                        prefixes = SplitChars(prefixText);
    for (int m = 1; m <= 12; ++m) {
      const std::string monthPart =
          (m > 10 ? Join({shi, digits[m - 11]}) : std::string(monthNames[m - 1])) + yue;
      for (int d = 1; d <= 30; ++d) {
        std::string dayText;
        if (d == 10) {
          dayText = Gbk("初十");
        } else if (d == 20) {
          dayText = Gbk("二十");
        } else if (d == 30) {
          dayText = Gbk("三十");
        } else {
          dayText = Join({prefixes[d / 10], digits[d % 10 - 1]});
        }
        dayTexts[0][m][d] = monthPart + dayText;
        dayTexts[1][m][d] = run + monthPart + dayText;
      }
    }
    const std::string weekdayText = Gbk("日一二三四五六");
    const std::vector<std::string_view> weekdayChars = SplitChars(weekdayText);
    for (int i = 0; i < 7; ++i) weekdays[i] = Gbk("星期") + std::string(weekdayChars[i]);
  }
};

const LunarTables& Tables() {
  static const LunarTables tables;
  return tables;
}

bool InTable(int year) {
  return year >= kLunarFirstYear && year <= kLunarLastYear && LunarYearTable()[0] != 0;
}

constexpr long kEpoch = DayNumber(1900, 1, 31);

}  // namespace

const std::array<std::uint32_t, kYears>& LunarYearTable() {
  static const std::array<std::uint32_t, kYears> info = ReadLunarInfo();
  return info;
}

int LeapMonthOf(int year) {
  return InTable(year) ? static_cast<int>(LunarYearTable()[year - kLunarFirstYear] & 0xf) : 0;
}

int LeapMonthDays(int year) {
  if (LeapMonthOf(year) == 0) return 0;
  return (LunarYearTable()[year - kLunarFirstYear] & 0x10000) ? 30 : 29;
}

int LunarMonthDays(int year, int month) {
  if (!InTable(year) || month < 1 || month > 12) return 0;
  return (LunarYearTable()[year - kLunarFirstYear] & (0x10000u >> month)) ? 30 : 29;
}

int LunarYearDays(int year) {
  if (!InTable(year)) return 0;
  int days = 0;
  for (int m = 1; m <= 12; ++m) days += LunarMonthDays(year, m);
  return days + LeapMonthDays(year);
}

std::optional<LunarDate> LunarDateOf(int year, int month, int day) {
  const auto& months = Tables().months;
  if (months.empty() || !IsValidDate(year, month, day)) return std::nullopt;
  const long offset = DayNumber(year, month, day) - kEpoch;
  if (offset < 0 || offset >= months.back().start) return std::nullopt;
  auto it = std::upper_bound(months.begin(), months.end(), offset,
                             [](long value, const LunarMonth& m) { return value < m.start; });
  const LunarMonth& m = *(it - 1);
  return LunarDate{m.year, m.month, static_cast<int>(offset - m.start) + 1, m.isLeap};
}

std::optional<DateTime> GregorianOfLunar(int year, int month, int day, bool isLeap) {
  const auto& months = Tables().months;
  if (months.empty() || !InTable(year) || month < 1 || month > 12 || day < 1) return std::nullopt;
  for (std::size_t i = 0; i + 1 < months.size(); ++i) {
    const LunarMonth& m = months[i];
    if (m.year != year || m.month != month || m.isLeap != isLeap) continue;
    if (day > months[i + 1].start - m.start) return std::nullopt;
    return DateOfDayNumber(kEpoch + m.start + day - 1);
  }
  return std::nullopt;
}

std::string LunarMonthDayText(int month, int day, bool isLeap) {
  if (month < 1 || month > 12 || day < 1 || day > 30) return {};
  return Tables().dayTexts[isLeap ? 1 : 0][month][day];
}

std::string LunarDateText(int year, int month, int day) {
  const std::optional<LunarDate> lunar = LunarDateOf(year, month, day);
  if (!lunar) return {};
  const LunarTables& t = Tables();
  const std::string& yearText = t.yearTexts[(lunar->year - 1900 + 36) % 60];
  const std::string& dayText = t.dayTexts[lunar->isLeap ? 1 : 0][lunar->month][lunar->day];
  std::string text;
  text.reserve(yearText.size() + dayText.size());
  text += yearText;
  text += dayText;
  return text;
}

std::string WeekdayName(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return {};
  const long n = DayNumber(year, month, day) + 4;  // 1970-01-01 was a Thursday
  return Tables().weekdays[((n % 7) + 7) % 7];
}

}  // namespace qorvel
