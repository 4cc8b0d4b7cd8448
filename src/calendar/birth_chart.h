// The eight-characters chart of a birth moment as coloured text lines: the
// Gregorian date and weekday, the lunar date, the zodiac animal, the star
// sign, the four pillars, the eight characters, their phases and the nayin,
// followed by the two built-in texts. A window appends the lines to its
// rich-text box one by one, each followed by a line break.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/four_pillars.h"

namespace qorvel {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kChartLineColour{0, 0, 0};             // the chart
inline constexpr Rgb kChartHeadingColour{0, 128, 0};        // the built-in heading
inline constexpr Rgb kChartParagraphColour{128, 128, 128};  // the built-in paragraph

// One line of the chart box (GBK text).
struct ChartLine {
  std::string text;
  Rgb colour;
  friend bool operator==(const ChartLine&, const ChartLine&) = default;
};

// The facts shown by a chart, as texts without their labels.
struct BirthChart {
  // The moment read from the year, month, day and hour texts; `exists` is
  // false when they name no real date and hour (2月30日, 25时, "abc"), and
  // `missingDay` tells that only the day is missing from its month.
  DateTime moment;
  bool exists = false;
  bool missingDay = false;
  std::string gregorian;  // "1990年5月17日9时(星期四)", the given texts as they are
  std::string lunar, animal, sign;
  FourPillars pillars;
  std::array<std::string, 4> elements;  // the phases of each pillar's two characters
  std::array<std::string, 4> nayin;
};

// The chart of the texts of a year, month, day and hour (decimal digits, as
// the date lists give them). Texts outside the calendar's range give empty
// calendar facts.
BirthChart BirthChartOf(std::string_view year, std::string_view month, std::string_view day,
                        std::string_view hour);

// The eight chart lines (black) of a chart that exists. For a moment that
// does not exist: the Gregorian line without weekday and one line that says
// so.
std::vector<ChartLine> BirthChartLines(const BirthChart& chart);

// The two built-in texts: a heading (dark green) and a paragraph (grey).
std::vector<ChartLine> BirthChartIntro();

// The whole content of the chart box for the four texts: the chart lines,
// two empty lines, then the two built-in texts.
std::vector<ChartLine> WriteBirthChart(std::string_view year, std::string_view month, std::string_view day,
                                       std::string_view hour);

}  // namespace qorvel
