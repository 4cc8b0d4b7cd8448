// The lines of the evaluation report and the readings, as the rich text box
// of the evaluation tab shows them, and their colours and font.
#pragma once

#include "base/colored_line.h"

namespace qorvel {

inline constexpr Rgb kHeadingOrange{255, 128, 0};
inline constexpr Rgb kHeaderBlue{0, 0, 255};
inline constexpr Rgb kBodyGrey{96, 96, 96};
inline constexpr Rgb kScoreRed{255, 0, 0};
inline constexpr Rgb kCellBlack{0, 0, 0};

// Every report line is written in 宋体 at 9 points, neither bold nor italic.
inline constexpr const char* kReportFontFaceUtf8 = "宋体";
inline constexpr int kReportFontPoints = 9;

// One line of the report or the readings.
using ReportLine = ColoredLine;

}  // namespace qorvel
