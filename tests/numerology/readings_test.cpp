/*
 * Tests the zodiac readings and pictures looked up by month and day. Each sign has a main reading,
 * four texts of different kinds and a JPEG picture, and all must be distinct per sign. Every
 * calendar day must resolve to the same texts as the first day of its sign. Invalid days give an
 * error text, while invalid months give empty results.
 */
#include "numerology/readings.h"

#include <gtest/gtest.h>

#include <set>

#include "base/builtin_texts.h"
#include "base/gbk_text.h"
#include "numerology/zodiac_sign.h"

namespace qorvel {
namespace {

// With the main reading, these four kinds give five texts per sign, which makes the 60 distinct
// texts expected below.
constexpr ReadingKind kKinds[] = {ReadingKind::kPersonality, ReadingKind::kLove, ReadingKind::kCareer,
                                  ReadingKind::kStrengths};

// The first day of each sign, in the order of ZodiacSignIndex.
constexpr std::pair<int, int> kFirstDays[] = {{1, 20}, {2, 19}, {3, 21}, {4, 20},  {5, 21},  {6, 22},
                                              {7, 23}, {8, 23}, {9, 23}, {10, 23}, {11, 22}, {12, 22}};

// The width and height in a JPEG's first start-of-frame segment.
std::pair<int, int> JpegSize(std::string_view jpeg) {
  // Scanning starts at offset 2, just past the start-of-image marker.
  std::size_t pos = 2;
  // The bound keeps every byte read up to pos + 8 inside the data.
  while (pos + 9 < jpeg.size()) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
    // Each segment must begin with 0xFF; anything else ends the scan with a zero size.
    if (byte(pos) != 0xFF) return {0, 0};
    const int marker = byte(pos + 1);
    // The big-endian length covers the segment without its two marker bytes, so the next segment
    // starts at pos + 2 + length.
    const int length = byte(pos + 2) << 8 | byte(pos + 3);
    // Markers 0xC0 to 0xC3 are start-of-frame segments.
    if (marker >= 0xC0 && marker <= 0xC3) {
      // In a frame segment the height is stored before the width, at pos + 5 and pos + 7; the pair
      // is returned as width, then height.
      return {byte(pos + 7) << 8 | byte(pos + 8), byte(pos + 5) << 8 | byte(pos + 6)};
    }
    pos += 2 + length;
  }
  return {0, 0};
}

TEST(Readings, EverySignHasItsOwnTexts) {
  std::set<std::string> texts;
  std::set<std::string_view> pictures;
  for (const auto& [month, day] : kFirstDays) {
    SCOPED_TRACE(Utf8(ZodiacSign(month, day)));
    const std::string reading = ZodiacReading(month, day);
    EXPECT_GT(CharCount(reading), 100u);
    texts.insert(reading);
    for (ReadingKind kind : kKinds) {
      const std::string text = ReadingLookup(kind, month, day);
      EXPECT_GT(CharCount(text), 60u);
      texts.insert(text);
    }
    const std::string_view picture = ZodiacPicture(month, day);
    ASSERT_GT(picture.size(), 2u);
    // Every picture must open with the JPEG start-of-image marker.
    EXPECT_EQ(picture.substr(0, 2), "\xFF\xD8");
    const auto [width, height] = JpegSize(picture);
    EXPECT_GE(width, 207);
    EXPECT_LE(width, 280);
    EXPECT_GE(height, 227);
    EXPECT_LE(height, 280);
    pictures.insert(picture);
  }
  EXPECT_EQ(texts.size(), 60u);
  // A set of string_view compares contents, so 12 entries means 12 different pictures.
  EXPECT_EQ(pictures.size(), 12u);
}

TEST(Readings, FollowTheSignBoundaries) {
  // January 19 is still Capricorn and January 20 begins Aquarius. February 29 counts as a valid
  // day, and December 22 wraps back to Capricorn.
  EXPECT_EQ(ZodiacReading(1, 1), BuiltinText(TextRole::SignReadingCapricorn));
  EXPECT_EQ(ZodiacReading(1, 19), BuiltinText(TextRole::SignReadingCapricorn));
  EXPECT_EQ(ZodiacReading(1, 20), BuiltinText(TextRole::SignReadingAquarius));
  EXPECT_EQ(ZodiacReading(2, 29), BuiltinText(TextRole::SignReadingPisces));
  EXPECT_EQ(ZodiacReading(12, 22), BuiltinText(TextRole::SignReadingCapricorn));
  EXPECT_EQ(ReadingLookup(ReadingKind::kPersonality, 7, 23), BuiltinText(TextRole::ReadingPersonalityLeo));
  EXPECT_EQ(ReadingLookup(ReadingKind::kCareer, 7, 22), BuiltinText(TextRole::ReadingCareerCancer));
  // Every day of the year: the texts and the picture of the sign ZodiacSign names.
  for (int month = 1; month <= 12; ++month) {
    for (int day = 1; day <= 31; ++day) {
      // Days that do not exist in a month, such as February 30, are skipped here and tested
      // separately below.
      if (!IsCalendarDay(month, day)) continue;
      // ZodiacSignIndex picks the sign, and the sign's first day serves as the reference lookup.
      const auto [firstMonth, firstDay] = kFirstDays[ZodiacSignIndex(month, day)];
      EXPECT_EQ(ZodiacReading(month, day), ZodiacReading(firstMonth, firstDay));
      EXPECT_EQ(ZodiacPicture(month, day), ZodiacPicture(firstMonth, firstDay));
      for (ReadingKind kind : kKinds) {
        EXPECT_EQ(ReadingLookup(kind, month, day), ReadingLookup(kind, firstMonth, firstDay));
      }
    }
  }
}

TEST(Readings, InvalidDates) {
  const std::pair<int, int> missingDays[] = {{4, 31}, {6, 31}, {9, 31}, {11, 31},
                                             {2, 30}, {2, 31}, {3, 0},  {3, 32}};
  for (const auto& [month, day] : missingDays) {
    SCOPED_TRACE(std::to_string(month) + "-" + std::to_string(day));
    // A day missing from a valid month gives the error text and no picture.
    EXPECT_EQ(Utf8(ZodiacReading(month, day)), "日期有错误");
    for (ReadingKind kind : kKinds) EXPECT_EQ(Utf8(ReadingLookup(kind, month, day)), "日期有错误");
    EXPECT_TRUE(ZodiacPicture(month, day).empty());
  }
  // A month outside 1 to 12 gives an empty text, not the error text.
  for (int month : {-1, 0, 13}) {
    EXPECT_EQ(ZodiacReading(month, 1), "");
    EXPECT_EQ(ReadingLookup(ReadingKind::kStrengths, month, 1), "");
    EXPECT_TRUE(ZodiacPicture(month, 1).empty());
  }
}

TEST(CharacterReadingLines, HeadingAndBody) {
  struct Case {
    ReadingKind kind;
    int month, day;
    const char* heading;
  } cases[] = {
      {ReadingKind::kPersonality, 7, 23, "狮  子  座个性的解析："},
      {ReadingKind::kLove, 7, 23, "狮  子  座爱情的解析："},
      {ReadingKind::kCareer, 7, 23, "狮  子  座的解析："},
      {ReadingKind::kStrengths, 7, 23, "狮  子  座优缺点的解析："},
      {ReadingKind::kLove, 11, 31, "爱情的解析："},
      {ReadingKind::kPersonality, 1, 19, "摩  羯  座个性的解析："},
      {ReadingKind::kPersonality, 1, 20, "水  瓶  座个性的解析："},
  };
  for (const Case& c : cases) {
    const auto lines = CharacterReadingLines(c.kind, c.month, c.day);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Utf8(lines[0].text), c.heading);
    EXPECT_EQ(lines[0].color, kHeadingOrange);
    EXPECT_EQ(lines[1].text, ReadingLookup(c.kind, c.month, c.day));
    EXPECT_EQ(lines[1].color, kBodyGrey);
  }
  EXPECT_EQ(Utf8(CharacterReadingLines(ReadingKind::kLove, 11, 31)[1].text), "日期有错误");
}

}  // namespace
}  // namespace qorvel
