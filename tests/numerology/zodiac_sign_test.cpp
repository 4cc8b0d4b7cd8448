#include "numerology/zodiac_sign.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(ZodiacSign, BoundariesAreInclusiveAndInvalidDaysHaveNoSign) {
  struct Case {
    int month, day;
    const char* sign;
  } cases[] = {
      {1, 19, "摩  羯  座"}, {1, 20, "水  瓶  座"}, {2, 18, "水  瓶  座"}, {2, 19, "双  鱼  座"},
      {2, 29, "双  鱼  座"}, {3, 20, "双  鱼  座"}, {3, 21, "白  羊  座"}, {4, 19, "白  羊  座"},
      {4, 20, "金  牛  座"}, {5, 20, "金  牛  座"}, {5, 21, "双  子  座"}, {6, 21, "双  子  座"},
      {6, 22, "巨  蟹  座"}, {7, 22, "巨  蟹  座"}, {7, 23, "狮  子  座"}, {8, 22, "狮  子  座"},
      {8, 23, "处  女  座"}, {9, 22, "处  女  座"}, {9, 23, "天  秤  座"}, {10, 22, "天  秤  座"},
      {10, 23, "天  蝎  座"}, {11, 21, "天  蝎  座"}, {11, 22, "射  手  座"}, {12, 21, "射  手  座"},
      {12, 22, "摩  羯  座"}, {12, 31, "摩  羯  座"}, {1, 1, "摩  羯  座"}, {5, 17, "金  牛  座"},
      {4, 31, ""}, {6, 31, ""}, {9, 31, ""}, {11, 31, ""}, {2, 30, ""}, {2, 31, ""},
      {0, 5, ""}, {13, 1, ""}, {1, 0, ""}, {1, 32, ""}, {-1, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(ZodiacSign(c.month, c.day)), c.sign) << c.month << "-" << c.day;
  }
}

}  // namespace
}  // namespace qorvel
