// The readings by birth sign: the sign reading of the evaluation report, the
// sign's picture, and the four character readings (personality, love,
// career, strengths and weaknesses).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numerology/report_line.h"

namespace qorvel {

enum class ReadingKind { kPersonality = 0, kLove = 1, kCareer = 2, kStrengths = 3 };

// "日期有错误" (GBK): what a reading says for a date that does not exist.
std::string DateErrorText();

// The reading of the sign of the date for the evaluation report; "日期有错误"
// for a month 1..12 with a day it does not have (4-31, 6-31, 9-31, 11-31,
// 2-30, 2-31, and any day outside 1..31); the empty text for a month outside
// 1..12.
std::string ZodiacReading(int month, int day);

// The JPEG picture of the sign of the date, or no bytes where ZodiacSign is
// empty.
std::string_view ZodiacPicture(int month, int day);

// The reading of `kind` for the sign of the date; "日期有错误" and the empty
// text as for ZodiacReading. For any date the kinds and ZodiacSign agree on
// the sign.
std::string ReadingLookup(ReadingKind kind, int month, int day);

// The heading suffix of a kind: "个性的解析：", "爱情的解析：", "的解析："
// (career) or "优缺点的解析：" (GBK).
std::string ReadingHeadingSuffix(ReadingKind kind);

// What a reading button writes: ZodiacSign followed by the kind's suffix in
// orange, then the reading in grey. An invalid date gives the bare suffix and
// "日期有错误".
std::vector<ReportLine> CharacterReadingLines(ReadingKind kind, int month, int day);

// "personality", "love", "career", "strengths" (the command-line names).
std::optional<ReadingKind> ReadingKindFromName(std::string_view name);

}  // namespace qorvel
