// The apparent places of the Sun and the Moon and the time scale shared by
// the calendar tools (tools/solarterms, tools/lunarcheck). ERFA only.
#pragma once

#include <erfa.h>
#include <erfam.h>

#include <cmath>

namespace ephemeris {

// Delta T = TT - UT1 in seconds for a decimal year y, on the time scale of the
// published Chinese solar-term tables (see tools/solarterms/README.md):
//
//   Delta T = 64.0 + 0.982 t + 0.0032 t^2,   t = y - 2000.
//
// It stays within about 3 s of the observed Delta T from 1880 to 1900 and
// from 1985 to 2002, runs up to 15 s below it between 1905 and 1985 and
// above it after 2002 (89.7 s for 2024 against the observed 69.2 s), so a
// moment may lie up to about 20 s from the true one.
inline double AlmanacDeltaT(double y) {
  const double t = y - 2000;
  return 64.0 + 0.982 * t + 0.0032 * t * t;
}

// The ecliptic longitude of date (radians, 0 to 2 pi) of a GCRS direction at
// TT = tt1 + tt2: the IAU 2006/2000A bias-precession-nutation to the true
// equator and equinox of date, then the true obliquity.
inline double LongitudeOfDate(double tt1, double tt2, double gcrs[3]) {
  double rnpb[3][3], q[3];
  eraPnm06a(tt1, tt2, rnpb);
  eraRxp(rnpb, gcrs, q);
  double dpsi, deps;
  eraNut06a(tt1, tt2, &dpsi, &deps);
  const double eps = eraObl06(tt1, tt2) + deps;
  const double y = q[1] * std::cos(eps) + q[2] * std::sin(eps);
  return eraAnp(std::atan2(y, q[0]));
}

// Apparent geocentric ecliptic longitude of the Sun (radians, 0 to 2 pi),
// referred to the true equinox and ecliptic of date, at TT = tt1 + tt2.
inline double ApparentSolarLongitude(double tt1, double tt2) {
  double pvh[2][3], pvb[2][3];
  eraEpv00(tt1, tt2, pvh, pvb);  // TDB taken as TT (they differ by < 2 ms)
  // The Sun's barycentric place, taken at the time its light left it.
  double sunToEarth[3], dist = 0;
  for (int i = 0; i < 3; ++i) sunToEarth[i] = pvh[0][i];
  dist = std::sqrt(eraPdp(sunToEarth, sunToEarth));
  double p[3];
  for (int iter = 0; iter < 2; ++iter) {
    const double lightDays = dist * ERFA_AULT / ERFA_DAYSEC;
    double pvh2[2][3], pvb2[2][3];
    eraEpv00(tt1, tt2 - lightDays, pvh2, pvb2);
    for (int i = 0; i < 3; ++i) {
      const double sunBary = pvb2[0][i] - pvh2[0][i];
      p[i] = sunBary - pvb[0][i];  // Earth to Sun
    }
    dist = std::sqrt(eraPdp(p, p));
  }
  double pnat[3], v[3], ppr[3];
  for (int i = 0; i < 3; ++i) {
    pnat[i] = p[i] / dist;
    v[i] = pvb[1][i] * ERFA_AULT / ERFA_DAYSEC;  // au/day to units of c
  }
  const double bm1 = std::sqrt(1 - eraPdp(v, v));
  eraAb(pnat, v, std::sqrt(eraPdp(pvh[0], pvh[0])), bm1, ppr);
  return LongitudeOfDate(tt1, tt2, ppr);
}

// Apparent geocentric ecliptic longitude of the Moon (radians, 0 to 2 pi),
// referred to the true equinox and ecliptic of date, at TT = tt1 + tt2. The
// place comes from eraMoon98 (a few arcseconds, that is a few seconds of
// time at a new moon), taken when its light left the Moon. The Earth and the
// Moon share the annual motion, so no annual aberration is applied.
inline double ApparentLunarLongitude(double tt1, double tt2) {
  double pv[2][3];
  eraMoon98(tt1, tt2, pv);
  const double lightDays = std::sqrt(eraPdp(pv[0], pv[0])) * ERFA_AULT / ERFA_DAYSEC;
  eraMoon98(tt1, tt2 - lightDays, pv);
  return LongitudeOfDate(tt1, tt2, pv[0]);
}

// The TT Julian date (as 2451545 + offset) at which the Sun's apparent
// longitude reaches `target` (radians), starting from a guess.
inline double SolarLongitudeTT(double target, double guessOffset) {
  double t = guessOffset;
  for (int i = 0; i < 50; ++i) {
    const double diff = eraAnpm(target - ApparentSolarLongitude(ERFA_DJ00, t));
    t += diff / (ERFA_D2PI / 365.2422);
    if (std::fabs(diff) < 1e-12) break;
  }
  return t;
}

// The TT Julian date (as 2451545 + offset) of the new moon nearest a guess
// that lies within a few days of it: the Moon's and the Sun's apparent
// longitudes are equal.
inline double NewMoonTT(double guessOffset) {
  double t = guessOffset;
  for (int i = 0; i < 50; ++i) {
    const double diff = eraAnpm(ApparentLunarLongitude(ERFA_DJ00, t) - ApparentSolarLongitude(ERFA_DJ00, t));
    t -= diff / (ERFA_D2PI / 29.530589);
    if (std::fabs(diff) < 1e-11) break;
  }
  return t;
}

}  // namespace ephemeris
