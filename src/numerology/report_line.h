// A coloured line of the evaluation report and the readings, as the rich text
// box of the evaluation tab shows it.
#pragma once

#include <cstdint>
#include <string>

namespace qorvel {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kHeadingOrange{255, 128, 0};
inline constexpr Rgb kHeaderBlue{0, 0, 255};
inline constexpr Rgb kBodyGrey{96, 96, 96};
inline constexpr Rgb kScoreRed{255, 0, 0};
inline constexpr Rgb kCellBlack{0, 0, 0};

// Every report line is written in 宋体 at 9 points, neither bold nor italic.
inline constexpr const char* kReportFontFaceUtf8 = "宋体";
inline constexpr int kReportFontPoints = 9;

// One line: the box appends the text and a line break. An empty text is an
// empty line.
struct ReportLine {
  std::string text;  // GBK, without line breaks
  Rgb color;
  bool operator==(const ReportLine&) const = default;
};

}  // namespace qorvel
