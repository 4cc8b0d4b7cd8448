// The birth sign of a month and day.
#pragma once

#include <string>

namespace qorvel {

// The sign's name (GBK), written with two blanks between its characters, for
// example "水  瓶  座"; the empty text for a date that does not exist
// (4-31, 6-31, 9-31, 11-31, 2-30, 2-31, a month outside 1 to 12 or a day
// outside 1 to 31). February 29 is 双鱼座; the year plays no part.
std::string ZodiacSign(int month, int day);

// The index of the sign, 0 for 水瓶座 to 11 for 摩羯座 in the order of the
// year, or -1 where ZodiacSign is empty.
int ZodiacSignIndex(int month, int day);

// True for a month and day that some year has (February 29 included).
bool IsCalendarDay(int month, int day);

}  // namespace qorvel
