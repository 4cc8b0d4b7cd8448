/*
 * Tests for the request-path helpers: percent decoding and encoding, reading bytes as UTF-8 or
 * GBK, UTF-8 validation, resolving a request path against a site root, and building an access log
 * line. Each test runs a table of inputs against expected outputs. The ResolveSitePath tests build
 * a fresh site for every test, with a hidden file and with links that leave it, and compare
 * results against the canonical root.
 */
#include "publisher/request_path.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"
#include "fixture.h"
#include "publisher/publisher.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteText;

TEST(PercentDecodeTest, DecodesEscapesAndRejectsMalformedOnes) {
  struct Case {
    const char* in;
    bool plus;
    std::optional<std::string> out;
  };
  // plus turns '+' into a space only when true; "%2B" still decodes to '+'. Hex digits may be
  // either case. A truncated escape, a non-hex digit, "%%" or a decoded NUL gives nullopt.
  const Case cases[] = {
      {"/a%20b", false, "/a b"},
      {"%e6%89%8B", false, "\xE6\x89\x8B"},  // 手 in UTF-8, either case
      {"%CA%D6", false, "\xCA\xD6"},         // 手 in GBK
      {"a+b", false, "a+b"},
      {"a+b", true, "a b"},
      {"%2B", true, "+"},
      {"\xC1\xD6", false, "\xC1\xD6"},  // raw bytes pass
      {"", false, ""},
      {"%", false, std::nullopt},
      {"abc%4", false, std::nullopt},
      {"%G1", false, std::nullopt},
      {"%1g", false, std::nullopt},
      {"%%41", false, std::nullopt},
      {"a%00b", false, std::nullopt},  // NUL would cut the path
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in, c.plus), c.out) << c.in;
}

TEST(PercentDecodeTest, EncodeRoundTrips) {
  // UTF-8, GBK and reserved characters all round-trip. The encoded text may only hold '%',
  // alphanumerics and -._~, so everything else is escaped.
  for (const std::string& s : {std::string("育儿知识/5.htm"), Gbk("小孩、婴儿"), std::string("a b+c%/~")}) {
    EXPECT_EQ(PercentDecode(PercentEncode(s)), s);
    for (unsigned char c : PercentEncode(s))
      EXPECT_TRUE(c == '%' || std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~');
  }
  EXPECT_EQ(PercentEncode(Gbk("手")), "%CA%D6");
  // The second argument keeps '/' as it is, while the space still becomes %20.
  EXPECT_EQ(PercentEncode("a/b c", true), "a/b%20c");
}

// Bytes that are valid UTF-8 read as themselves. Bytes that are valid GBK read as their UTF-8
// conversion. Bytes valid in neither give an empty list.
TEST(Utf8ReadingsTest, ReadsUtf8AndGbkBytes) {
  const std::string utf8 = "育儿知识";
  const std::string gbk = Gbk(utf8);
  // UTF-8 first; most UTF-8 bytes read as GBK too, which comes second.
  ASSERT_FALSE(Utf8Readings(utf8).empty());
  EXPECT_EQ(Utf8Readings(utf8).front(), utf8);
  EXPECT_EQ(Utf8Readings(gbk), std::vector<std::string>{utf8});
  EXPECT_EQ(Utf8Readings("abc"), std::vector<std::string>{"abc"});
  EXPECT_TRUE(Utf8Readings("\xFF\xFF").empty());
  // Bytes valid both ways give both readings, UTF-8 first.
  const std::string both = "\xC3\xA9";  // é in UTF-8, 渏 in GBK
  ASSERT_EQ(Utf8Readings(both).size(), 2u);
  EXPECT_EQ(Utf8Readings(both)[0], both);
  // GbkReadings mirrors this: GBK input stays as it is, and UTF-8 input is offered converted to
  // GBK first.
  EXPECT_EQ(GbkReadings(Gbk("手")), std::vector<std::string>{Gbk("手")});
  ASSERT_FALSE(GbkReadings("手").empty());
  EXPECT_EQ(GbkReadings("手").front(), Gbk("手"));
}

TEST(Utf8ReadingsTest, RejectsMalformedUtf8) {
  // Each of these byte strings must be refused as UTF-8.
  for (const char* bad :
       {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\x89", "\x80"}) {
    EXPECT_FALSE(IsValidUtf8(bad)) << bad;
  }
  EXPECT_TRUE(IsValidUtf8("手 a \xF0\x9F\x98\x80"));
}

// Each test gets its own temp site with a home page, a UTF-8-named folder, a hidden file, a file
// link and a folder link that leave it.
class ResolveSitePathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(site_ / "index.htm", "home");
    WriteText(site_ / "knowledge/育儿知识/5.htm", "day five");
    WriteText(site_ / "knowledge/name/王.htm", "wang");
    WriteText(site_ / "knowledge/.hidden", "secret");
    WriteText(dir_.path() / "outside.txt", "outside");
    fs::create_symlink(dir_.path() / "outside.txt", site_ / "link.txt");
    fs::create_directory_symlink(dir_.path(), site_ / "up");
    // canonical resolves any links in the temp path, so r.file can be compared exactly with root_
    // / file.
    root_ = fs::canonical(site_);
  }
  TempDir dir_{"resolve"};
  fs::path site_ = dir_.path() / "site";
  fs::path root_;
};

// Encoded UTF-8, encoded GBK and raw UTF-8 names all reach the same file, and doubled slashes and
// "." segments collapse. A folder without its slash gives 301, and missing or dot-prefixed names
// give 404. "..", raw or encoded, an encoded backslash, or a link leaving the root gives 403. A
// bad escape or a path not starting with '/' gives 400.
TEST_F(ResolveSitePathTest, AnswersEveryKindOfPath) {
  const std::string gbkFolder = PercentEncode(Gbk("育儿知识"));
  const std::string utf8Folder = PercentEncode("育儿知识");
  struct Case {
    std::string path;
    int status;
    const char* file;  // relative to the site, for 200
  };
  const Case cases[] = {
      {"/", 200, "index.htm"},
      {"/index.htm", 200, "index.htm"},
      {"/knowledge/" + utf8Folder + "/5.htm", 200, "knowledge/育儿知识/5.htm"},
      {"/knowledge/" + gbkFolder + "/5.htm", 200, "knowledge/育儿知识/5.htm"},
      {"/knowledge/育儿知识/5.htm", 200, "knowledge/育儿知识/5.htm"},  // raw UTF-8 bytes
      {"/knowledge/name/" + PercentEncode(Gbk("王")) + ".htm", 200, "knowledge/name/王.htm"},
      {"//knowledge/./name/%E7%8E%8B.htm", 200, "knowledge/name/王.htm"},
      {"/knowledge", 301, nullptr},
      {"/knowledge/6.htm", 404, nullptr},
      {"/knowledge/" + gbkFolder + "/6.htm", 404, nullptr},
      {"/knowledge/.hidden", 404, nullptr},
      {"/../outside.txt", 403, nullptr},
      {"/knowledge/../../outside.txt", 403, nullptr},
      {"/%2e%2e/outside.txt", 403, nullptr},
      {"/knowledge/%2E%2e%2Foutside.txt", 403, nullptr},
      {"/..%5coutside.txt", 403, nullptr},
      {"/link.txt", 403, nullptr},        // a link that leaves the site
      {"/up/outside.txt", 403, nullptr},  // through a linked folder
      {"/knowledge/%E8%82%B2%", 400, nullptr},
      {"/a%zz", 400, nullptr},
      {"index.htm", 400, nullptr},
  };
  for (const auto& c : cases) {
    const Resolution r = ResolveSitePath(root_, c.path);
    EXPECT_EQ(r.status, c.status) << c.path;
    // The file is only compared for cases that expect 200 and got it.
    if (c.file && r.status == 200) {
      EXPECT_EQ(r.file, root_ / fs::path(c.file)) << c.path;
    }
  }
  EXPECT_EQ(ResolveSitePath(root_, "/knowledge").redirect, "/knowledge/");
}

}  // namespace
}  // namespace qorvel::publisher

namespace qorvel::publisher {
namespace {

// CR, LF, the double quote and ESC in the target become \xHH with upper-case hex, so one request
// always yields one log line. A 5000-byte target is shortened so the line stays under 1200 bytes.
TEST(AccessLogTest, OneLineWhateverTheTargetHolds) {
  const std::string line = AccessLogLine("127.0.0.1", "GET", "/a\r\nFAKE 200\"\x1b[31m", 404, 12);
  EXPECT_EQ(line.find_first_of("\r\n\x1b"), std::string::npos);
  EXPECT_NE(line.find(" 127.0.0.1 \"GET /a\\x0D\\x0AFAKE 200\\x22\\x1B[31m\" 404 12"), std::string::npos)
      << line;
  const std::string longLine = AccessLogLine("127.0.0.1", "GET", std::string(5000, 'a'), 414, 0);
  EXPECT_LT(longLine.size(), 1200u);
}

}  // namespace
}  // namespace qorvel::publisher
