/*
 * Loads the embedded table of solar-term moments once and answers lookups from it. The table is a
 * flat byte array with five bytes per term (month, day, hour, minute, second), so each year takes
 * 120 bytes. ReadTable walks the data lines in year order and ReadYear checks each line's layout
 * and that its moments rise strictly. Any failure, or a wrong line count, zeroes the whole table,
 * and SolarTermBegin reads a zero month as that failure, so callers get nothing rather than bad
 * moments. SolarTermName cuts the GBK text of the 24 names into two-character pieces.
 */
#include "calendar/solar_terms.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <vector>

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "calendar/gregorian.h"

namespace qorvel {
namespace {

constexpr int kYears = kSolarTermLastYear - kSolarTermFirstYear + 1;
// Each year holds 24 terms of five bytes, so the table size must equal the year count times 120,
// and a change to either side stops the build.
static_assert(kYears * 24 * 5 == kSolarTermTableBytes);

// Two decimal digits at text[pos], or -1.
int TwoDigits(std::string_view text, std::size_t pos) {
  // Reads text[pos + 1] unchecked, so callers pass positions inside a 15-character entry.
  const char a = text[pos], b = text[pos + 1];
  if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
  return (a - '0') * 10 + (b - '0');
}

// One line of data/calendar/solar_terms.txt: the year, then 24 moments
// " MM-DD hh:mm:ss" in the order of the terms, each later than the one
// before and within the year.
bool ReadYear(std::string_view line, int year, std::uint8_t* out) {
  // An entry is a space, MM, '-', DD, a space, hh, ':', mm, ':', ss, which is 15 characters, so
  // with the four-digit year a line is 364 characters.
  constexpr std::size_t kEntry = 15;
  if (line.size() != 4 + 24 * kEntry || line.substr(0, 4) != std::to_string(year)) return false;
  // Starts below any moment so the first term always passes. Each later moment, counted in seconds
  // from DayNumber's days, must be strictly greater than the one before.
  long previous = std::numeric_limits<long>::min();
  for (int t = 0; t < 24; ++t) {
    const std::string_view e = line.substr(4 + t * kEntry, kEntry);
    if (e[0] != ' ' || e[3] != '-' || e[6] != ' ' || e[9] != ':' || e[12] != ':') return false;
    const int month = TwoDigits(e, 1), day = TwoDigits(e, 4), hour = TwoDigits(e, 7),
              minute = TwoDigits(e, 10), second = TwoDigits(e, 13);
    if (!IsValidDate(year, month, day) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
      return false;
    }
    const long moment = DayNumber(year, month, day) * 86400L + hour * 3600 + minute * 60 + second;
    if (moment <= previous) return false;
    previous = moment;
    const int fields[] = {month, day, hour, minute, second};
    // Bytes are written before later terms are checked, so a failing line can leave its year half
    // filled; ReadTable then zeroes the whole table.
    for (int f = 0; f < 5; ++f) out[t * 5 + f] = static_cast<std::uint8_t>(fields[f]);
  }
  return true;
}

std::array<std::uint8_t, kSolarTermTableBytes> ReadTable() {
  std::array<std::uint8_t, kSolarTermTableBytes> table{};
  const std::string_view text = EmbeddedFile("calendar/solar_terms.txt");
  int year = kSolarTermFirstYear;
  bool ok = true;
  ForEachDataLine(text, [&](std::string_view line, int) {
    // A line past the last year fails, and each year's 120 bytes start at (year - first year) *
    // 120.
    ok = year <= kSolarTermLastYear && ReadYear(line, year, &table[(year - kSolarTermFirstYear) * 120]);
    ++year;
    return ok;
  });
  // Too few lines also fail here, and an all-zero table is the failure mark that SolarTermBegin
  // tests.
  if (!ok || year != kSolarTermLastYear + 1) table.fill(0);
  return table;
}

}  // namespace

const std::array<std::uint8_t, kSolarTermTableBytes>& SolarTermTable() {
  static const std::array<std::uint8_t, kSolarTermTableBytes> table = ReadTable();
  return table;
}

std::optional<SolarTermMoment> SolarTermBegin(int year, int term) {
  if (year < kSolarTermFirstYear || year > kSolarTermLastYear || term < 1 || term > 24) return std::nullopt;
  const std::uint8_t* e = &SolarTermTable()[(year - kSolarTermFirstYear) * 120 + (term - 1) * 5];
  // A read table never holds month 0, so month 0 means the load failed.
  if (e[0] == 0) return std::nullopt;
  return SolarTermMoment{e[0], e[1], e[2], e[3], e[4]};
}

std::string SolarTermName(int term) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> v;
    const std::string all =
        Gbk("小寒大寒立春雨水惊蛰春分清明谷雨立夏小满芒种夏至"
            "小暑大暑立秋处暑白露秋分寒露霜降立冬小雪大雪冬至");
    // Each GBK character here is two bytes, so each four-byte piece is one two-character name, 24
    // in all.
    for (std::size_t i = 0; i + 4 <= all.size(); i += 4) v.push_back(all.substr(i, 4));
    return v;
  }();
  if (term < 1 || term > static_cast<int>(names.size())) return {};
  return names[term - 1];
}

}  // namespace qorvel
