#include "base/tag_value.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(TagValue, FollowsTheTagBracketRules) {
  struct Case {
    const char* text;
    const char* tag;
    const char* value;
  } cases[] = {
      {"a[1]b[2]", "b", "2"},
      {"a[1]b[2]", "c", ""},
      {"a[1]b[2]", "", ""},
      {"x[1]x[2]", "x", "1"},                           // the first entry wins
      {"备用版本号[2.0]版本号[1.0]", "版本号", "2.0"},  // a tail of a longer tag counts
      {"版本号[1.0]备用版本号[2.0]", "版本号", "1.0"},
      {"v[1.0", "v", "1.0["},  // no "]": rest plus the guard's "["
      {"v[]", "v", ""},
      {"v[a\r\nb]w[c]", "v", "a\r\nb"},
      {"v[ab v[cd]", "v", "ab "},  // the next "v[" ends the value
      {"V[1]v[2]", "v", "2"},      // case-sensitive
      {"", "v", ""},
      {"前缀 周公解梦[http://x/?k={关键词}] 后缀", "周公解梦", "http://x/?k={关键词}"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8(TagValue(Gbk(c.text), Gbk(c.tag))), c.value) << c.text << " / " << c.tag;
  }
}

TEST(TagValue, NeverMatchesATagAcrossACharacterBoundary) {
  // D5 41 is one character whose trail byte is "A": the "A[" it seems to
  // start is no entry, so the first real entry is A[2].
  const std::string text = std::string("\xD5") + "A[1]A[2]";  // D5 41 is one character
  EXPECT_EQ(TagValue(text, "A"), "2");
}

}  // namespace
}  // namespace qorvel
