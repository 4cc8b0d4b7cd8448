// The eight-characters chart of a birth moment as coloured text lines: the
// Gregorian date and weekday, the lunar date, the zodiac animal, the star
// sign, the four pillars, the eight characters, their phases and the nayin,
// followed by the two built-in texts. A window appends the lines to its
// rich-text box one by one, each followed by a line break.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "base/colored_line.h"
#include "calendar/chart_phases.h"
#include "calendar/four_pillars.h"

namespace qorvel {

inline constexpr Rgb kChartLineColor{0, 0, 0};             // the chart
inline constexpr Rgb kChartHeadingColor{0, 128, 0};        // the built-in heading
inline constexpr Rgb kChartParagraphColor{128, 128, 128};  // the built-in paragraph

// The facts shown by a chart, as texts without their labels.
struct BirthChart {
  // The moment read from the year, month, day and hour texts; `exists` is
  // false when they name no real date and hour (2月30日, 25时, "abc"), and
  // `missingDay` tells that only the day is missing from its month. Hour 24
  // of a real date is read as 0时 of the next day: `moment` and `gregorian`
  // are the next day's and `hour24` is set.
  DateTime moment;
  bool exists = false;
  bool missingDay = false;
  bool hour24 = false;
  // "1990年5月17日9时(星期四)", the given texts as they are (the next day's
  // numbers for hour 24)
  std::string gregorian;
  std::string lunar, animal, sign;
  FourPillars pillars;
  std::array<std::string, 4> elements;  // the phases of each pillar's two characters
  std::array<std::string, 4> nayin;
  // The phases of the eight characters (see chart_phases.h).
  ChartPhases phases;
};

// The chart of the texts of a year, month, day and hour (decimal digits, as
// the date lists give them; the hour 0 to 24). Texts outside the calendar's range give empty
// calendar facts.
BirthChart BirthChartOf(std::string_view year, std::string_view month, std::string_view day,
                        std::string_view hour);

// The eight chart lines (black) of a chart that exists, and for hour 24 a
// ninth that says it was read as 0时 of the next day. For a moment that does
// not exist: the Gregorian line without weekday and one line that says so.
std::vector<ColoredLine> BirthChartLines(const BirthChart& chart);

// The chart's phase section: the heading in dark green, its lines in black
// and the caution that these are customs, not science, in grey. Nothing for
// a chart that does not exist.
std::vector<ColoredLine> BirthChartPhaseLines(const BirthChart& chart);

// The two built-in texts: a heading (dark green) and a paragraph (grey).
std::vector<ColoredLine> BirthChartIntro();

// The whole content of the chart box for the four texts: the chart lines,
// two empty lines, the phase section and two more empty lines when the
// chart exists, then the two built-in texts.
std::vector<ColoredLine> WriteBirthChart(std::string_view year, std::string_view month, std::string_view day,
                                         std::string_view hour);

}  // namespace qorvel
