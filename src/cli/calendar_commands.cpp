// Commands over the calendar: lunar dates, pillars, the birth chart and the
// solar terms.
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "base/gbk_text.h"
#include "calendar/birth_chart.h"
#include "calendar/four_pillars.h"
#include "calendar/lunar_calendar.h"
#include "calendar/solar_terms.h"
#include "cli/cli.h"

namespace qorvel::cli {
namespace {

// Zero-pads to the fixed YYYY-MM-DD form used in messages and JSON, for example 1960-02-09.
std::string DateText(int year, int month, int day) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", year, month, day);
  return buf;
}

std::string MomentText(int year, int month, int day, int hour, int minute, int second) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

bool InPillarRange(const DateTime& t) {
  // Compares whole days only, with both ends included, so any hour of the first or last day is in
  // range.
  const long day = DayNumber(t.year, t.month, t.day);
  return day >= DayNumber(kPillarsFirstDay.year, kPillarsFirstDay.month, kPillarsFirstDay.day) &&
         day <= DayNumber(kPillarsLastDay.year, kPillarsLastDay.month, kPillarsLastDay.day);
}

const std::string kPillarRange = "pillars are known from 1900-01-31 to 2100-12-31";

// Reads "YYYY-MM-DD HH:MM:SS" exactly; false when the text has another form.
bool ParseMoment(std::string_view text, DateTime& t) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':') {
    return false;
  }
  // Takes the six fields by fixed start and length and checks only that they are digits. A text
  // such as 2023-02-30 25:00:00 is read here and left to IsValidDateTime. Fields already read stay
  // written in t when a later field fails.
  int* fields[] = {&t.year, &t.month, &t.day, &t.hour, &t.minute, &t.second};
  const int starts[] = {0, 5, 8, 11, 14, 17}, lengths[] = {4, 2, 2, 2, 2, 2};
  for (int i = 0; i < 6; ++i) {
    int value = 0;
    for (int k = 0; k < lengths[i]; ++k) {
      const char c = text[starts[i] + k];
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    *fields[i] = value;
  }
  return true;
}

nlohmann::json PhaseNames(const std::vector<Phase>& phases) {
  nlohmann::json names = nlohmann::json::array();
  for (Phase p : phases) names.push_back(Utf8(PhaseName(p)));
  return names;
}

// The chart's phases: counts with the hidden stems weighted 1 / 0.5 / 0.3,
// the missing phases, the day master's strength and the phases suggested
// for a name, with the section's lines as the window shows them.
nlohmann::json PhasesJson(const BirthChart& chart) {
  const ChartPhases& c = chart.phases;
  nlohmann::json counts = nlohmann::json::object();
  for (std::size_t i = 0; i < kChartPhaseOrder.size(); ++i)
    counts[Utf8(PhaseName(kChartPhaseOrder[i]))] = c.tenths[i] / 10.0;
  // Any strength other than strong or weak is reported as balanced.
  const char* strength = c.strength == DayMasterStrength::kStrong ? "strong"
                         : c.strength == DayMasterStrength::kWeak ? "weak"
                                                                  : "balanced";
  nlohmann::json lines = nlohmann::json::array();
  // These are the phase lines the window shows, converted to UTF-8.
  for (const ColoredLine& line : BirthChartPhaseLines(chart)) lines.push_back(Utf8(line.text));
  return {{"counts", counts},
          {"distribution", Utf8(PhaseDistributionText(c))},
          {"missing", PhaseNames(c.missing)},
          {"hiddenOnly", PhaseNames(c.hiddenOnly)},
          {"dayMaster",
           {{"stem", Utf8(c.dayMaster)},
            {"phase", Utf8(PhaseName(c.dayPhase))},
            {"support", c.supportTenths / 10.0},
            {"rest", c.restTenths / 10.0},
            {"strength", strength}}},
          {"suggestion", PhaseNames(c.suggestion)},
          {"lines", lines}};
}

int RunLunar(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "lunar", error);
  if (args->positional.size() != 3)
    return BadInput(ctx, "lunar", "give the year, the month (1 to 12) and the day");
  long long y, m, d;
  // The year bound reaches 2101 because the lunar range ends in January 2101. The day is bounded
  // only by 31 here and is checked against its month next.
  if (!ArgToInt(ctx, "lunar", "the year", args->positional[0], 1900, 2101, y) ||
      !ArgToInt(ctx, "lunar", "the month", args->positional[1], 1, 12, m) ||
      !ArgToInt(ctx, "lunar", "the day", args->positional[2], 1, 31, d)) {
    return kExitBadInput;
  }
  const int year = static_cast<int>(y), month = static_cast<int>(m), day = static_cast<int>(d);
  if (!IsValidDate(year, month, day)) {
    return BadInput(ctx, "lunar", "the date " + DateText(year, month, day) + " does not exist");
  }
  const std::string lunar = Utf8(LunarDateText(year, month, day));
  // An empty text is taken to mean a date outside the lunar range, for example 1900-01-15, which
  // is before the first lunar day.
  if (lunar.empty()) {
    return BadInput(ctx, "lunar",
                    "lunar dates are known from 1900-01-31 to 2101-01-28, not " + DateText(year, month, day));
  }
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"date", DateText(year, month, day)}, {"lunar", lunar}}.dump() << "\n";
  } else {
    ctx.out << lunar << "\n";
  }
  return kExitOk;
}

int RunPillars(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "pillars", error);
  if (args->positional.size() != 1)
    return BadInput(ctx, "pillars", "give one moment, \"YYYY-MM-DD HH:MM:SS\"");
  DateTime t;
  const std::string& text = args->positional[0];
  // Checks run in this order: the form, then whether the moment exists, then the pillar range.
  // Each message therefore names the first failure.
  if (!ParseMoment(text, t)) {
    return BadInput(ctx, "pillars", "the moment must be written \"YYYY-MM-DD HH:MM:SS\", not '" + text + "'");
  }
  if (!IsValidDateTime(t)) return BadInput(ctx, "pillars", "the moment " + text + " does not exist");
  if (!InPillarRange(t)) return BadInput(ctx, "pillars", kPillarRange + ", not " + text);
  // The moment is taken as given, with no conversion of time zone; the registered description
  // calls it China Standard Time.
  const FourPillars p = FourPillarsOf(t);
  const std::string year = Utf8(p.year), month = Utf8(p.month), day = Utf8(p.day), hour = Utf8(p.hour),
                    animal = Utf8(ZodiacAnimal(t));
  if (args->Has("--json")) {
    ctx.out
        << nlohmann::json{{"year", year}, {"month", month}, {"day", day}, {"hour", hour}, {"animal", animal}}
               .dump()
        << "\n";
  } else {
    // Plain output puts a unit character after each pillar and the animal after 属, all on one
    // line.
    ctx.out << year << "年 " << month << "月 " << day << "日 " << hour << "时 属" << animal << "\n";
  }
  return kExitOk;
}

int RunChart(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "chart", error);
  const auto& pos = args->positional;
  if (pos.size() != 4)
    return BadInput(ctx, "chart",
                    "give the year, the month, the day and the hour (0 to 24; 24 is 0 of the next day)");
  long long y, m, d, h;
  // Hour 24 is accepted only here; the year stops at 2100, and the day is checked against its
  // month just below.
  if (!ArgToInt(ctx, "chart", "the year", pos[0], 1900, 2100, y) ||
      !ArgToInt(ctx, "chart", "the month", pos[1], 1, 12, m) ||
      !ArgToInt(ctx, "chart", "the day", pos[2], 1, 31, d) ||
      !ArgToInt(ctx, "chart", "the hour", pos[3], 0, 24, h)) {
    return kExitBadInput;
  }
  const std::string date = DateText(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d));
  if (!IsValidDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)))
    return BadInput(ctx, "chart", "the date " + date + " does not exist");
  // The texts go in as given, as the date lists of the window give theirs.
  const BirthChart chart = BirthChartOf(pos[0], pos[1], pos[2], pos[3]);
  const DateTime& t = chart.moment;  // the next day at 0:00 for hour 24
  // A chart that BirthChartOf marks as not existing is refused, with the typed date and hour in
  // the message.
  if (!chart.exists)
    return BadInput(ctx, "chart", "the moment " + date + " " + pos[3] + ":00 cannot be read");
  // The range is checked on the computed moment, not on the typed date. 2100-12-31 with hour 24
  // becomes 2101-01-01 and is refused, and so is 1900-01-01 at any hour.
  if (!InPillarRange(t)) {
    return BadInput(ctx, "chart", kPillarRange + ", not " + DateText(t.year, t.month, t.day));
  }
  std::vector<std::string> lines;
  for (const ColoredLine& line : BirthChartLines(chart)) lines.push_back(Utf8(line.text));
  if (args->Has("--json")) {
    // Both arrays get one entry for each of the four pillars, in the order chart.elements and
    // chart.nayin hold them.
    nlohmann::json elements = nlohmann::json::array(), nayin = nlohmann::json::array();
    for (int i = 0; i < 4; ++i) {
      elements.push_back(Utf8(chart.elements[i]));
      nayin.push_back(Utf8(chart.nayin[i]));
    }
    const FourPillars& p = chart.pillars;
    nlohmann::json out = {
        {"gregorian", Utf8(chart.gregorian)},
        {"lunar", Utf8(chart.lunar)},
        {"animal", Utf8(chart.animal)},
        {"sign", Utf8(chart.sign)},
        {"pillars",
         {{"year", Utf8(p.year)}, {"month", Utf8(p.month)}, {"day", Utf8(p.day)}, {"hour", Utf8(p.hour)}}},
        {"elements", elements},
        {"nayin", nayin},
        {"lines", lines},
        {"phases", PhasesJson(chart)}};
    ctx.out << out.dump() << "\n";
  } else {
    // Without --json, only the UTF-8 chart lines are printed, one per line.
    for (const std::string& line : lines) ctx.out << line << "\n";
  }
  return kExitOk;
}

int RunTerms(Context& ctx) {
  std::string error;
  auto args = ParseArgs(ctx.args, {"--json"}, {}, error);
  if (!args) return BadInput(ctx, "terms", error);
  if (args->positional.size() != 1) return BadInput(ctx, "terms", "give one year");
  long long y;
  // The year must lie in the solar-term table's years.
  if (!ArgToInt(ctx, "terms", "the year", args->positional[0], kSolarTermFirstYear, kSolarTermLastYear, y)) {
    return kExitBadInput;
  }
  const int year = static_cast<int>(y);
  nlohmann::json terms = nlohmann::json::array();
  std::string text;
  // One pass builds both the JSON array and the plain text, and only the one that was asked for is
  // printed.
  for (int t = 1; t <= 24; ++t) {
    const auto m = SolarTermBegin(year, t);
    // Within the table's years a term is missing only when the table failed to load, because a
    // failed load zeroes every entry. This is reported as a program failure, not as bad input.
    if (!m) {
      ctx.err << "qorvel-cli terms: the built-in solar-term table is unreadable\n";
      return kExitFailure;
    }
    const std::string name = Utf8(SolarTermName(t));
    const std::string moment = MomentText(year, m->month, m->day, m->hour, m->minute, m->second);
    terms.push_back({{"term", name}, {"moment", moment}});
    text += name + " " + moment + "\n";
  }
  if (args->Has("--json")) {
    ctx.out << nlohmann::json{{"year", year}, {"terms", terms}}.dump() << "\n";
  } else {
    ctx.out << text;
  }
  return kExitOk;
}

// Each Registrar is given its command's name, usage text, description and handler; these four
// calendar commands all accept --json.
const Registrar kLunar(
    {"lunar", "YEAR MONTH DAY [--json]",
     "the lunar date of a Gregorian date (1900-01-31 to 2101-01-28), for example 甲子年 正月初一", RunLunar});
const Registrar kPillars({"pillars", "\"YYYY-MM-DD HH:MM:SS\" [--json]",
                          "the four pillars and the zodiac animal of a moment of China Standard Time",
                          RunPillars});
const Registrar kChart(
    {"chart", "YEAR MONTH DAY HOUR [--json]",
     "the birth chart of a date and hour (24 is 0 of the next day): lunar date, animal, sign, pillars, "
     "phases, nayin; --json adds the phase counts, missing phases, day master and suggestion (a custom)",
     RunChart});
const Registrar kTerms(
    {"terms", "YEAR [--json]",
     "the moments the 24 solar terms of a year (1880 to 2100) begin, in China Standard Time", RunTerms});

}  // namespace
}  // namespace qorvel::cli
