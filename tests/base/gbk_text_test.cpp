#include "base/gbk_text.h"

#include <gtest/gtest.h>

namespace qorvel {
namespace {

TEST(GbkText, ConvertsBothWaysAndReportsWhatCannotBeConverted) {
  auto gbk = Utf8ToGbk("王梓轩 a　");
  ASSERT_TRUE(gbk);
  EXPECT_EQ(*gbk.text, "\xCD\xF5\xE8\xF7\xD0\xF9 a\xA1\xA1");
  auto back = GbkToUtf8(*gbk.text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back.text, "王梓轩 a　");

  // An emoji has no GBK form, a lone continuation byte is not UTF-8, and a
  // lead byte without its trail is not GBK: each fails with a message and
  // without a partial result.
  for (const char* bad : {"王\xF0\x9F\x98\x80", "a\x80", "\xE7\x8E"}) {
    auto r = Utf8ToGbk(bad);
    EXPECT_FALSE(r) << bad;
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_FALSE(GbkToUtf8("ab\xCD"));
  EXPECT_FALSE(GbkToUtf8("\xFF\xFF"));
  EXPECT_EQ(Gbk("\xF0\x9F\x98\x80"), "");
}

TEST(GbkText, SearchesNeverMatchAcrossCharacterBoundaries) {
  // 圹 is B7 EB and 海 is BA A3: in "圹海" the bytes EB BA straddle the two.
  const std::string text = Gbk("圹海");
  ASSERT_EQ(text.size(), 4u);
  EXPECT_EQ(FindAligned(text, "\xEB\xBA"), std::string::npos);
  EXPECT_EQ(FindAligned(text, Gbk("海")), 2u);
  // "|" (7C) is a valid trail byte: 亅 is D8 7C.
  const std::string withTrail = Gbk("亅|天");
  EXPECT_EQ(SplitAligned(withTrail, "|"), (std::vector<std::string_view>{Gbk("亅"), Gbk("天")}));
  EXPECT_EQ(ReplaceAligned(Gbk("亅|亅|"), "|", "/"), Gbk("亅/亅/"));
  EXPECT_EQ(CharCount(Gbk("王a梓")), 3u);
  EXPECT_EQ(SplitChars(Gbk("王a")), (std::vector<std::string_view>{Gbk("王"), "a"}));
}

TEST(GbkText, SplitKeepsEmptyPiecesButNoTrailingOne) {
  struct Case {
    std::string text, sep;
    std::vector<std::string_view> pieces;
  } cases[] = {
      {"", "|", {}},
      {"a", "|", {"a"}},
      {"a|", "|", {"a"}},
      {"|a", "|", {"", "a"}},
      {"a||b", "|", {"a", "", "b"}},
      {"a||", "|", {"a", ""}},
      {"abXYcdXY", "XY", {"ab", "cd"}},
      {"abc", "", {"abc"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitAligned(c.text, c.sep), c.pieces) << c.text;
}

TEST(GbkText, TrimsAsciiAndFullWidthBlanksOnly) {
  EXPECT_EQ(TrimBlanks(Gbk(" 　王 梓　 ")), Gbk("王 梓"));
  EXPECT_EQ(TrimBlanks(Gbk("　　")), "");
  EXPECT_EQ(TrimBlanks("\tx\n"), "\tx\n");
  // A character whose trail byte is A1 followed by a lone A1 is no blank.
  const std::string tricky = std::string("\xB0\xA1") + "\xA1";
  EXPECT_EQ(TrimBlanks(tricky), tricky);
}

// Only ASCII letters change; a Chinese character whose trail byte is a
// letter (\201A, \201a: bytes 81 41, 81 61) stays as it is.
TEST(GbkText, AsciiCaseChangesLettersOnly) {
  struct Case {
    std::string text, lower, upper;
  } cases[] = {
      {"Http://X_y-1", "http://x_y-1", "HTTP://X_Y-1"},
      {"", "", ""},
      {"\201Aa\201aZ", "\201Aa\201az", "\201AA\201aZ"},
      {Gbk("王a"), Gbk("王a"), Gbk("王A")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AsciiLower(c.text), c.lower) << c.text;
    EXPECT_EQ(AsciiUpper(c.text), c.upper) << c.text;
  }
}

TEST(GbkText, LeadingNumberReadsOnlyLeadingDigits) {
  struct Case {
    const char* text;
    long long value;
  } cases[] = {{"12", 12}, {"12abc", 12}, {"", 0},    {"abc", 0},
               {" 5", 0},  {"-5", 0},     {"007", 7}, {"99999999999999999999999", LLONG_MAX}};
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace qorvel
