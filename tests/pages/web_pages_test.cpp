#include "pages/web_pages.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(VideoEntryTest, SplitsTitleAndAddress) {
  struct Case {
    const char* entry;
    const char* title;
    const char* address;
  };
  const Case cases[] = {
      {"起名入门|http://example.org/v/1", "起名入门", "http://example.org/v/1"},
      {"只有标题", "只有标题", ""},
      {"|http://example.org/v/2", "", "http://example.org/v/2"},
      {"标题|地址|多余", "标题", "地址"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    const VideoEntry video = SplitVideoEntry(Gbk(c.entry));
    EXPECT_EQ(Utf8(video.title), c.title);
    EXPECT_EQ(Utf8(video.address), c.address);
  }
}

TEST(BrowserAddressTest, OnlyWebAddressesReachTheBrowser) {
  struct Case {
    const char* requested;
    const char* opened;  // nullptr: refused
  };
  const Case cases[] = {
      {"http://example.org/a", "http://example.org/a"},
      {"  HTTPS://example.org/b \xA1\xA1", "HTTPS://example.org/b"},
      {"", nullptr},
      {"   ", nullptr},
      {"file:///etc/passwd", nullptr},
      {"javascript:alert(1)", nullptr},
      {"ftp://example.org/", nullptr},
      {"http://", nullptr},
      {"http://example.org/a b", nullptr},
      {"httpx://example.org/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.requested);
    const auto opened = BrowserAddress(c.requested);
    if (c.opened == nullptr) {
      EXPECT_FALSE(opened.has_value());
    } else {
      ASSERT_TRUE(opened.has_value());
      EXPECT_EQ(*opened, c.opened);
    }
  }
}

}  // namespace
}  // namespace qorvel
