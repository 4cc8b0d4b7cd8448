#include "calendar/lunar_calendar.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <vector>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "calendar/gregorian.h"

namespace qorvel {
namespace {

constexpr int kYears = kLunarLastYear - kLunarFirstYear + 1;

// Reads data/calendar/lunar_info.txt: comment lines, then one line per ten
// years, "1900 0x04bd8,0x04ae0,...". All zeros when the text is malformed.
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
      ok = ec2 == std::errc() && (q == last ? i == 9 : *q == ',' && i < 9);
      p = q;
      ++count;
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
  std::vector<LunarMonth> months;  // in order, with the day after the last as a final start
  std::array<std::string, 10> gan;
  std::array<std::string, 12> zhi;
  std::array<std::string, 60> yearTexts;                 // cyclical(n) + "年 "
  std::array<std::array<std::string, 31>, 13> dayTexts;  // cDay(m, d)
  std::array<std::string, 7> weekdays;

  LunarTables() {
    const auto& info = lunarInfo();
    if (info[0] != 0) {
      int start = 0;
      for (int y = kLunarFirstYear; y <= kLunarLastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
          months.push_back({start, static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(m), false});
          start += monthDays(y, m);
          if (m == leapMonth(y)) {
            months.push_back({start, static_cast<std::uint16_t>(y), static_cast<std::uint8_t>(m), true});
            start += leapDays(y);
          }
        }
      }
      months.push_back({start, 0, 0, false});
    }
    // Each text is kept while the views into it are used.
    const std::string stemText = Gbk("甲乙丙丁戊己庚辛壬癸"), branchText = Gbk("子丑寅卯辰巳午未申酉戌亥");
    const std::vector<std::string_view> stems = SplitChars(stemText), branches = SplitChars(branchText);
    for (int i = 0; i < 10; ++i) gan[i] = stems[i];
    for (int i = 0; i < 12; ++i) zhi[i] = branches[i];
    const std::string nian = Gbk("年 ");
    for (int n = 0; n < 60; ++n) yearTexts[n] = gan[n % 10] + zhi[n % 12] + nian;

    const std::string digitText = Gbk("一二三四五六七八九十"), monthText = Gbk("正二三四五六七八九十"),
                      prefixText = Gbk("初十廿"), yue = Gbk("月"), shi = Gbk("十");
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
        dayTexts[m][d] = monthPart + dayText;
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

bool InTable(int year) { return year >= kLunarFirstYear && year <= kLunarLastYear && lunarInfo()[0] != 0; }

constexpr long kEpoch = DayNumber(1900, 1, 31);

}  // namespace

const std::array<std::uint32_t, 150>& lunarInfo() {
  static const std::array<std::uint32_t, kYears> info = ReadLunarInfo();
  return info;
}

int leapMonth(int year) {
  return InTable(year) ? static_cast<int>(lunarInfo()[year - kLunarFirstYear] & 0xf) : 0;
}

int leapDays(int year) {
  if (leapMonth(year) == 0) return 0;
  return (lunarInfo()[year - kLunarFirstYear] & 0x10000) ? 30 : 29;
}

int monthDays(int year, int month) {
  if (!InTable(year) || month < 1 || month > 12) return 0;
  return (lunarInfo()[year - kLunarFirstYear] & (0x10000u >> month)) ? 30 : 29;
}

int lYearDays(int year) {
  if (!InTable(year)) return 0;
  int days = 0;
  for (int m = 1; m <= 12; ++m) days += monthDays(year, m);
  return days + leapDays(year);
}

std::optional<LunarDate> Lunar(int year, int month, int day) {
  const auto& months = Tables().months;
  if (months.empty() || !IsValidDate(year, month, day)) return std::nullopt;
  const long offset = DayNumber(year, month, day) - kEpoch;
  if (offset < 0 || offset >= months.back().start) return std::nullopt;
  auto it = std::upper_bound(months.begin(), months.end(), offset,
                             [](long value, const LunarMonth& m) { return value < m.start; });
  const LunarMonth& m = *(it - 1);
  return LunarDate{m.year, m.month, static_cast<int>(offset - m.start) + 1, m.isLeap};
}

std::string cyclical(int n) {
  const LunarTables& t = Tables();
  const int k = (n % 60 + 60) % 60;
  return t.gan[k % 10] + t.zhi[k % 12];
}

std::string cDay(int month, int day) {
  if (month < 1 || month > 12 || day < 1 || day > 30) return {};
  return Tables().dayTexts[month][day];
}

std::string solarDay2(int year, int month0, int day) {
  if (month0 < 0 || month0 > 11) return {};
  const std::optional<LunarDate> lunar = Lunar(year, month0 + 1, day);
  if (!lunar) return {};
  const LunarTables& t = Tables();
  const std::string& yearText = t.yearTexts[(lunar->year - 1900 + 36) % 60];
  const std::string& dayText = t.dayTexts[lunar->month][lunar->day];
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
