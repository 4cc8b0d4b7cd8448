// Checks the lunar year table (data/calendar/lunar_info.txt) against the
// calendar computed from the new moons and the principal solar terms.
//
// Computed calendar: a month runs from the civil day of one new moon to the
// day before the next, in the chosen time zone (China Standard Time, UTC+8,
// unless --zone says otherwise). The month holding the winter solstice is
// the eleventh. When thirteen months begin between one eleventh month and
// the next, the first of them that holds no principal term (the Sun's
// longitude a multiple of 30 degrees) is the leap month and takes the number
// of the month before it. Days count: a term or a new moon belongs to the
// civil day on which it falls.
//
//   lunarcheck TABLE.txt                 compares every year; exit 1 when any differs
//   lunarcheck TABLE.txt --zone 7.7611   the same in another zone (hours east of UTC;
//                                        7.7611 is the local mean time of Beijing)
//   lunarcheck --entry YEAR              prints the computed table entry of a year
//   lunarcheck --table                   prints the computed entries of every year, as the table
//                                        writes them
//   lunarcheck --months                  prints the first day and name of every computed month
//
// --zone civil takes the calendar's own zone: the local mean time of Beijing
// (UTC+7:46) before 1929, China Standard Time (UTC+8) from 1929 on.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris.h"

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

double gZoneHours = 8;
bool gCivilZone = false;  // the zone of the calendar of the time (see --zone civil)
constexpr double kBeijingMeanTime = 7.761111;

// A moment: its Julian day number in the zone and the seconds of that day.
struct Moment {
  long day = 0;
  double seconds = 0;
};

// TT as an offset from J2000 (ERFA_DJ00) to civil time in the zone.
Moment CivilMoment(double tt) {
  double iy0, fd0;
  int y, m, d;
  double fd;
  eraJd2cal(ERFA_DJ00, tt, &y, &m, &d, &fd);
  const double decimalYear = y + (m - 1) / 12.0;
  const double zone = gCivilZone ? (y < 1929 ? kBeijingMeanTime : 8.0) : gZoneHours;
  const double civil = tt - ephemeris::AlmanacDeltaT(decimalYear) / ERFA_DAYSEC + zone / 24.0;
  // Julian day numbers change at civil midnight, that is at JD x.5.
  const double shifted = ERFA_DJ00 + civil + 0.5;
  fd0 = std::modf(shifted, &iy0);
  return {static_cast<long>(iy0), fd0 * ERFA_DAYSEC};
}

std::string DateOf(long jdn) {
  int y, m, d;
  double fd;
  eraJd2cal(static_cast<double>(jdn), 0.0, &y, &m, &d, &fd);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
  return buf;
}

std::string MomentText(const Moment& m) {
  long s = std::lround(m.seconds), day = m.day;
  if (s == 86400) {
    s = 0;
    ++day;
  }
  char buf[48];
  std::snprintf(buf, sizeof buf, "%s %02ld:%02ld:%02ld", DateOf(day).c_str(), s / 3600, s / 60 % 60, s % 60);
  return buf;
}

// Minutes from the moment to the nearest civil midnight.
double MinutesFromMidnight(const Moment& m) { return std::min(m.seconds, ERFA_DAYSEC - m.seconds) / 60; }

long JdnOf(int y, int m, int d) {
  double djm0, djm;
  eraCal2jd(y, m, d, &djm0, &djm);
  return static_cast<long>(djm0 + djm + 0.5);
}

struct Term {
  Moment moment;
  int longitude;  // degrees, a multiple of 30
};

struct Month {
  Moment newMoon;
  int year = 0, number = 0;  // the lunar year and month 1 to 12
  bool leap = false;
};

// Every new moon and principal term from late 1898 to early 2102, and the
// months numbered by the rule above.
struct Computed {
  std::vector<Moment> newMoons;
  std::vector<Term> terms;
  std::vector<Month> months;
};

Computed Compute() {
  Computed c;
  // New moons: start from a mean lunation and step by the mean synodic month.
  const double first = static_cast<double>(JdnOf(1898, 10, 1)) - ERFA_DJ00;
  const double last = static_cast<double>(JdnOf(2102, 4, 1)) - ERFA_DJ00;
  double guess = first, previous = -1e9;
  while (guess < last) {
    const double tt = ephemeris::NewMoonTT(guess);
    if (tt - previous > 20) c.newMoons.push_back(CivilMoment(tt));
    previous = tt;
    guess = tt + 29.530589;
  }
  for (int year = 1898; year <= 2102; ++year) {
    for (int k = 0; k < 12; ++k) {
      const int longitude = (300 + 30 * k) % 360;  // 大寒, 雨水, ... 冬至
      const double jan1 = static_cast<double>(JdnOf(year, 1, 1)) - 0.5 - ERFA_DJ00;
      const double tt = ephemeris::SolarLongitudeTT(longitude * ERFA_DD2R, jan1 + 20 + 30.44 * k);
      c.terms.push_back({CivilMoment(tt), longitude});
    }
  }
  // The month index holding a day.
  auto monthOf = [&c](long day) {
    int i = -1;
    while (i + 1 < static_cast<int>(c.newMoons.size()) && c.newMoons[i + 1].day <= day) ++i;
    return i;
  };
  std::vector<int> termCount(c.newMoons.size(), 0);
  std::vector<int> eleventh;
  for (const Term& t : c.terms) {
    const int i = monthOf(t.moment.day);
    if (i < 0) continue;
    ++termCount[i];
    if (t.longitude == 270) eleventh.push_back(i);
  }
  c.months.resize(c.newMoons.size());
  for (std::size_t i = 0; i < c.newMoons.size(); ++i) c.months[i].newMoon = c.newMoons[i];
  for (std::size_t k = 0; k + 1 < eleventh.size(); ++k) {
    const int from = eleventh[k], to = eleventh[k + 1];
    bool leapToFind = to - from == 13;
    int number = 11;
    c.months[from].number = 11;
    for (int i = from + 1; i < to; ++i) {
      if (leapToFind && termCount[i] == 0) {
        c.months[i].number = number;
        c.months[i].leap = true;
        leapToFind = false;
      } else {
        number = number % 12 + 1;
        c.months[i].number = number;
      }
    }
  }
  // Lunar years: from each 正月 to the next.
  int year = 0;
  for (Month& m : c.months) {
    if (m.number == 1 && !m.leap) {
      int y, mo, d;
      double fd;
      eraJd2cal(static_cast<double>(m.newMoon.day), 0.0, &y, &mo, &d, &fd);
      year = y;
    }
    m.year = m.number == 0 ? 0 : year;
  }
  return c;
}

// One year as the table describes it.
struct YearLayout {
  int leapAfter = 0;
  std::vector<int> lengths;  // in order, the leap month after its namesake
  std::uint32_t Entry() const {
    std::uint32_t v = static_cast<std::uint32_t>(leapAfter);
    int m = 1;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      const bool isLeap = leapAfter != 0 && static_cast<int>(i) == leapAfter;
      if (lengths[i] == 30) v |= isLeap ? 0x10000u : (0x10000u >> m);
      if (!isLeap) ++m;
    }
    return v;
  }
};

// The computed layout of each lunar year and the first day of its 正月.
std::map<int, std::pair<long, YearLayout>> ComputedYears(const Computed& c) {
  std::map<int, std::pair<long, YearLayout>> years;
  for (std::size_t i = 0; i + 1 < c.months.size(); ++i) {
    const Month& m = c.months[i];
    if (m.year < kFirstYear || m.year > kLastYear) continue;
    auto& [start, layout] = years[m.year];
    if (m.number == 1 && !m.leap) start = m.newMoon.day;
    if (m.leap) layout.leapAfter = m.number;
    layout.lengths.push_back(static_cast<int>(c.months[i + 1].newMoon.day - m.newMoon.day));
  }
  return years;
}

bool ReadTable(const std::string& path, std::vector<std::uint32_t>& entries) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    int year;
    std::string list;
    fields >> year >> list;
    if (year != kFirstYear + static_cast<int>(entries.size())) return false;
    std::istringstream items(list);
    std::string item;
    while (std::getline(items, item, ',')) entries.push_back(std::stoul(item, nullptr, 16));
  }
  return entries.size() == kLastYear - kFirstYear + 1;
}

std::vector<std::pair<long, std::string>> TableMonths(const std::vector<std::uint32_t>& entries) {
  static const char* const kNames[] = {"",   "正", "二", "三", "四",   "五",  "六",
                                       "七", "八", "九", "十", "十一", "十二"};
  std::vector<std::pair<long, std::string>> months;
  long day = JdnOf(1900, 1, 31);
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    const std::uint32_t v = entries[y - kFirstYear];
    const int leap = static_cast<int>(v & 0xf);
    for (int m = 1; m <= 12; ++m) {
      months.push_back({day, std::to_string(y) + " " + kNames[m] + "月"});
      day += (v & (0x10000u >> m)) ? 30 : 29;
      if (m == leap) {
        months.push_back({day, std::to_string(y) + " 闰" + kNames[m] + "月"});
        day += (v & 0x10000u) ? 30 : 29;
      }
    }
  }
  months.push_back({day, "end"});
  return months;
}

std::string ComputedName(const Month& m) {
  static const char* const kNames[] = {"",   "正", "二", "三", "四",   "五",  "六",
                                       "七", "八", "九", "十", "十一", "十二"};
  return std::to_string(m.year) + (m.leap ? " 闰" : " ") + kNames[m.number] + "月";
}

std::string ZoneText() {
  if (gCivilZone) return "civil (UTC+7:46 before 1929, UTC+8 after)";
  char buf[32];
  std::snprintf(buf, sizeof buf, "UTC%+.4f h", gZoneHours);
  return buf;
}

// The computed entries of every year, ten to a line as the table has them.
int PrintTable() {
  const auto years = ComputedYears(Compute());
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    if (y % 10 == 0) std::printf("%d ", y);
    std::printf("0x%05x%s", years.at(y).second.Entry(), (y % 10 == 9 || y == kLastYear) ? "\n" : ",");
  }
  return 0;
}

// The first day and the name of every computed month of the lunar years,
// then the day after the last: "1900-01-31 1900 1 0" (year, month, leap).
int PrintMonths() {
  const Computed c = Compute();
  long end = 0;
  for (std::size_t i = 0; i + 1 < c.months.size(); ++i) {
    const Month& m = c.months[i];
    if (m.year < kFirstYear || m.year > kLastYear) continue;
    std::printf("%s %d %d %d\n", DateOf(m.newMoon.day).c_str(), m.year, m.number, m.leap ? 1 : 0);
    end = c.months[i + 1].newMoon.day;
  }
  std::printf("%s end\n", DateOf(end).c_str());
  return 0;
}

int Check(const std::string& path) {
  std::vector<std::uint32_t> entries;
  if (!ReadTable(path, entries)) {
    std::fprintf(stderr, "lunarcheck: cannot read the table %s\n", path.c_str());
    return 2;
  }
  const Computed c = Compute();
  const auto years = ComputedYears(c);
  const auto table = TableMonths(entries);
  int differing = 0;
  for (int y = kFirstYear; y <= kLastYear; ++y) {
    const auto it = years.find(y);
    const std::uint32_t computed = it == years.end() ? 0 : it->second.second.Entry();
    if (computed == entries[y - kFirstYear]) continue;
    ++differing;
    std::printf("%d: table 0x%05x, computed 0x%05x\n", y, entries[y - kFirstYear], computed);
  }
  // Month by month: where a month begins on another day, or has another name,
  // show the new moon and how near it lies to midnight.
  std::map<long, std::string> tableStarts(table.begin(), table.end());
  for (std::size_t i = 0; i + 1 < c.months.size(); ++i) {
    const Month& m = c.months[i];
    if (m.year < kFirstYear || m.year > kLastYear) continue;
    const auto t = tableStarts.find(m.newMoon.day);
    const std::string name = ComputedName(m);
    if (t != tableStarts.end() && t->second == name) continue;
    std::printf("  %s computed from %s (new moon %s, %.0f min from midnight); table: %s\n", name.c_str(),
                DateOf(m.newMoon.day).c_str(), MomentText(m.newMoon).c_str(), MinutesFromMidnight(m.newMoon),
                t == tableStarts.end() ? "no month begins that day" : t->second.c_str());
  }
  // Principal terms within 30 minutes of midnight decide months by a hair.
  for (const Term& t : c.terms) {
    if (MinutesFromMidnight(t.moment) < 30) {
      std::printf("  note: principal term %d° at %s\n", t.longitude, MomentText(t.moment).c_str());
    }
  }
  std::printf("zone %s: %d of %d years differ from the table\n", ZoneText().c_str(), differing,
              kLastYear - kFirstYear + 1);
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string path;
  int entryYear = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--zone" && i + 1 < argc) {
      const std::string zone = argv[++i];
      gCivilZone = zone == "civil";
      gZoneHours = std::atof(zone.c_str());
    } else if (a == "--table") {
      entryYear = -1;
    } else if (a == "--months") {
      entryYear = -2;
    } else if (a == "--entry" && i + 1 < argc) {
      entryYear = std::atoi(argv[++i]);
    } else if (path.empty() && !a.empty() && a[0] != '-') {
      path = a;
    } else {
      path.clear();
      entryYear = 0;
      break;
    }
  }
  if (entryYear == -1) return PrintTable();
  if (entryYear == -2) return PrintMonths();
  if (entryYear >= kFirstYear && entryYear <= kLastYear) {
    const auto years = ComputedYears(Compute());
    const auto& [start, layout] = years.at(entryYear);
    std::printf("%d: 0x%05x, 正月初一 %s\n", entryYear, layout.Entry(), DateOf(start).c_str());
    return 0;
  }
  if (path.empty()) {
    std::fprintf(stderr,
                 "usage: lunarcheck [--zone HOURS|civil] TABLE.txt\n"
                 "       lunarcheck [--zone HOURS|civil] --entry YEAR | --table | --months\n");
    return 2;
  }
  return Check(path);
}
