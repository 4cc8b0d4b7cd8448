// Generates the solar-term table: for every Gregorian year 1880 to 2100 and
// each of the 24 solar terms, the moment at which the apparent geocentric
// ecliptic longitude of the Sun reaches 285 + 15 (t - 1) degrees (mod 360),
// in China Standard Time (UTC+8), rounded to the nearest second.
//
// The Sun's place comes from ERFA: the Earth's barycentric and heliocentric
// state (eraEpv00), light time, annual aberration (eraAb), and the
// IAU 2006/2000A bias-precession-nutation (eraPnm06a with the true obliquity
// from eraObl06 and eraNut06a). Universal time is TT minus Delta T from the
// model in DeltaT() below.
//
//   solarterms OUTPUT.txt   writes the table, then compares the reference moments
//   solarterms --check      only compares the reference moments
//
// --espenak-meeus takes Delta T from the Espenak-Meeus polynomials instead,
// to show how far the observed time scale lies from the published one.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ephemeris.h"

namespace {

constexpr int kFirstYear = 1880;
constexpr int kLastYear = 2100;

const char* const kTermNames[24] = {"小寒", "大寒", "立春", "雨水", "惊蛰", "春分", "清明", "谷雨",
                                    "立夏", "小满", "芒种", "夏至", "小暑", "大暑", "立秋", "处暑",
                                    "白露", "秋分", "寒露", "霜降", "立冬", "小雪", "大雪", "冬至"};

// Delta T by the polynomial expressions of Espenak and Meeus (2006) for
// 1860 to 2150, which follow the observed values; for comparison only.
double EspenakMeeusDeltaT(double y) {
  if (y < 1900) {
    const double t = y - 1860;
    return 7.62 + 0.5737 * t - 0.251754 * t * t + 0.01680668 * t * t * t - 0.0004473624 * std::pow(t, 4) +
           std::pow(t, 5) / 233174;
  }
  if (y < 1920) {
    const double t = y - 1900;
    return -2.79 + 1.494119 * t - 0.0598939 * t * t + 0.0061966 * t * t * t - 0.000197 * std::pow(t, 4);
  }
  if (y < 1941) {
    const double t = y - 1920;
    return 21.20 + 0.84493 * t - 0.076100 * t * t + 0.0020936 * t * t * t;
  }
  if (y < 1961) {
    const double t = y - 1950;
    return 29.07 + 0.407 * t - t * t / 233 + t * t * t / 2547;
  }
  if (y < 1986) {
    const double t = y - 1975;
    return 45.45 + 1.067 * t - t * t / 260 - t * t * t / 718;
  }
  if (y < 2005) {
    const double t = y - 2000;
    return 63.86 + 0.3345 * t - 0.060374 * t * t + 0.0017275 * t * t * t + 0.000651814 * std::pow(t, 4) +
           0.00002373599 * std::pow(t, 5);
  }
  if (y < 2050) {
    const double t = y - 2000;
    return 62.92 + 0.32217 * t + 0.005589 * t * t;
  }
  const double u = (y - 1820) / 100;
  return -20 + 32 * u * u - 0.5628 * (2150 - y);
}

bool gEspenakMeeus = false;

double DeltaT(double y) { return gEspenakMeeus ? EspenakMeeusDeltaT(y) : ephemeris::AlmanacDeltaT(y); }

struct Moment {
  int year, month, day, hour, minute, second;
  double exactSeconds;  // seconds of the day, unrounded
};

// The moment of term `term` (1..24) of `year` in China Standard Time.
Moment TermMoment(int year, int term) {
  double djm0, djm;
  eraCal2jd(year, 1, 1, &djm0, &djm);
  const double jan1 = djm0 + djm - ERFA_DJ00;  // offset of 0h Jan 1
  const double guess = jan1 + 5 + (term - 1) * 15.22;
  const double target = (285.0 + 15.0 * (term - 1)) * ERFA_DD2R;
  const double tt = ephemeris::SolarLongitudeTT(eraAnp(target), guess);
  const double decimalYear = year + (tt - jan1) / 365.25;
  const double cst = tt - DeltaT(decimalYear) / ERFA_DAYSEC + 8.0 / 24.0;
  int iy, im, id;
  double fd;
  eraJd2cal(ERFA_DJ00, cst, &iy, &im, &id, &fd);
  const double exact = fd * ERFA_DAYSEC;
  long secs = std::lround(exact);
  if (secs >= 86400) {
    eraJd2cal(ERFA_DJ00, cst + 0.5, &iy, &im, &id, &fd);  // the next day
    secs -= 86400;
  }
  return {iy,
          im,
          id,
          static_cast<int>(secs / 3600),
          static_cast<int>(secs / 60 % 60),
          static_cast<int>(secs % 60),
          exact};
}

// Published moments the table must reproduce (China Standard Time).
struct Reference {
  int year, term, month, day, hour, minute, second;
};
constexpr Reference kReferences[] = {
    {2000, 1, 1, 6, 9, 0, 41},      {2000, 3, 2, 4, 20, 40, 23}, {2000, 24, 12, 21, 21, 37, 25},
    {2023, 1, 1, 5, 23, 4, 32},     {2024, 1, 1, 6, 4, 49, 2},   {2024, 3, 2, 4, 16, 26, 47},
    {2024, 24, 12, 21, 17, 20, 13}, {1960, 3, 2, 5, 3, 23, 11},
};

double SecondsOfDay(int h, int m, int s) { return h * 3600.0 + m * 60.0 + s; }

int WriteTable(const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  if (!out) {
    std::cerr << "solarterms: cannot write " << path << "\n";
    return 1;
  }
  out << "# The solar terms of the Gregorian years " << kFirstYear << " to " << kLastYear << ".\n"
      << "#\n"
      << "# One line per year: the year, then the 24 moments at which the terms begin,\n"
      << "# in order from 小寒 to 冬至, as MM-DD hh:mm:ss in China Standard Time\n"
      << "# (UTC+8), rounded to the nearest second. Term t begins when the apparent\n"
      << "# geocentric ecliptic longitude of the Sun reaches 285 + 15 (t - 1) degrees.\n"
      << "#\n"
      << "# Generated by tools/solarterms from ERFA (Earth ephemeris eraEpv00, light\n"
      << "# time, aberration, IAU 2006/2000A precession-nutation), with Delta T\n"
      << (gEspenakMeeus ? "# by the Espenak-Meeus polynomials.\n"
                        : "# = 64.0 + 0.982 t + 0.0032 t^2 s (t = year - 2000), the time scale of\n"
                          "# the published term tables (see tools/solarterms/README.md).\n")
      << "# Do not edit: run the tool again.\n";
  for (int year = kFirstYear; year <= kLastYear; ++year) {
    out << year;
    for (int term = 1; term <= 24; ++term) {
      const Moment m = TermMoment(year, term);
      if (m.year != year) {
        std::cerr << "solarterms: term " << term << " of " << year << " falls in " << m.year << "\n";
        return 1;
      }
      char buf[32];
      std::snprintf(buf, sizeof buf, " %02d-%02d %02d:%02d:%02d", m.month, m.day, m.hour, m.minute, m.second);
      out << buf;
    }
    out << "\n";
  }
  return out ? 0 : 1;
}

int CheckReferences() {
  double largest = 0;
  bool ok = true;
  for (const Reference& r : kReferences) {
    const Moment m = TermMoment(r.year, r.term);
    double diff = m.exactSeconds - SecondsOfDay(r.hour, r.minute, r.second);
    if (m.month != r.month || m.day != r.day) diff = 1e9;
    std::printf("%d %s  reference %02d-%02d %02d:%02d:%02d  computed %02d-%02d %02d:%02d:%02d (%+.2f s)\n",
                r.year, kTermNames[r.term - 1], r.month, r.day, r.hour, r.minute, r.second, m.month, m.day,
                m.hour, m.minute, m.second, diff);
    largest = std::max(largest, std::fabs(diff));
    if (std::fabs(diff) > 2) ok = false;
  }
  std::printf("largest difference from the reference moments: %.2f s\n", largest);
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string output;
  bool checkOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--espenak-meeus") {
      gEspenakMeeus = true;
    } else if (a == "--check") {
      checkOnly = true;
    } else if (output.empty() && !a.empty() && a[0] != '-') {
      output = a;
    } else {
      output.clear();
      checkOnly = false;
      break;
    }
  }
  if (output.empty() == !checkOnly) {
    std::cerr << "usage: solarterms [--espenak-meeus] OUTPUT.txt\n"
                 "       solarterms [--espenak-meeus] --check\n";
    return 2;
  }
  if (!checkOnly) {
    if (int rc = WriteTable(output)) return rc;
  }
  return CheckReferences();
}
