#include "numerology/zodiac_sign.h"

#include "base/gbk_text.h"
#include "calendar/gregorian.h"

namespace qorvel {
namespace {

struct SignRange {
  const char* name;  // UTF-8
  int fromMonth, fromDay;
};

// Each sign runs from its first day to the day before the next sign's.
constexpr SignRange kSigns[] = {
    {"水  瓶  座", 1, 20}, {"双  鱼  座", 2, 19}, {"白  羊  座", 3, 21},  {"金  牛  座", 4, 20},
    {"双  子  座", 5, 21}, {"巨  蟹  座", 6, 22}, {"狮  子  座", 7, 23},  {"处  女  座", 8, 23},
    {"天  秤  座", 9, 23}, {"天  蝎  座", 10, 23}, {"射  手  座", 11, 22}, {"摩  羯  座", 12, 22},
};

}  // namespace

bool IsCalendarDay(int month, int day) {
  return IsValidDate(2000, month, day);  // a leap year, so 2-29 counts
}

int ZodiacSignIndex(int month, int day) {
  if (!IsCalendarDay(month, day)) return -1;
  const int key = month * 100 + day;
  int index = 11;  // 摩羯座 holds the days before 1-20
  for (int i = 0; i < 12; ++i) {
    if (key >= kSigns[i].fromMonth * 100 + kSigns[i].fromDay) index = i;
  }
  return index;
}

std::string ZodiacSign(int month, int day) {
  const int index = ZodiacSignIndex(month, day);
  return index < 0 ? std::string() : Gbk(kSigns[index].name);
}

}  // namespace qorvel
