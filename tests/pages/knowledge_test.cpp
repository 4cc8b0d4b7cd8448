#include "pages/knowledge.h"

#include <gtest/gtest.h>

#include <numeric>

#include "base/gbk_text.h"
#include "cloud/http_client.h"

namespace qorvel {
namespace {

const std::string kBase = "http://site.test/knowledge";

// "/育儿知识/" and friends as they travel in an address.
std::string Encoded(std::string_view utf8) {
  std::string out;
  for (char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      static constexpr char kHex[] = "0123456789ABCDEF";
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

TEST(ParentingCategoriesTest, TenCategoriesWithTheirFoldersAndCounts) {
  struct Expected {
    const char* name;
    const char* folder;
    std::size_t titles;
  };
  const Expected expected[] = {
      {"育儿知识天天读", "/育儿知识/", 0}, {"育儿知识月月读", "/育儿知识2/", 13},
      {"新生儿知识", "/新生儿知识/", 125}, {"新生儿护理", "/新生儿护理/", 52},
      {"母婴交流", "/母婴交流/", 34},      {"母乳喂养", "/母婴喂养/", 32},
      {"人工喂养", "/人工喂养/", 20},      {"宝宝潜能开发", "/潜能开发/", 38},
      {"宝宝玩具知识", "/玩具知识/", 12},  {"育儿经验杂谈", "/经验杂谈/", 61},
  };
  const auto& categories = ParentingCategories();
  ASSERT_EQ(categories.size(), std::size(expected));
  std::size_t items = 0;
  for (std::size_t i = 0; i < categories.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(Utf8(categories[i].name), expected[i].name);
    EXPECT_EQ(Utf8(categories[i].folder), expected[i].folder);
    EXPECT_EQ(categories[i].titles.size(), expected[i].titles);
    for (const std::string& title : categories[i].titles) EXPECT_FALSE(title.empty());
    items += 1 + (i == 0 ? kParentingDays : categories[i].titles.size());
  }
  EXPECT_EQ(items, 762u);
  EXPECT_EQ(Utf8(categories[1].titles.front()), "新生儿育儿方案");
  EXPECT_EQ(Utf8(categories[1].titles.back()), "第十二个月育儿方案");
}

TEST(NamingArticleTitlesTest, ThreeHundredEightyFourTitles) {
  const auto& titles = NamingArticleTitles();
  EXPECT_EQ(titles.size(), 384u);
  for (const std::string& title : titles) EXPECT_FALSE(title.empty());
}

TEST(KnowledgeAddressTest, FolderNumberAndPageEnding) {
  struct Case {
    std::string address;
    std::string expected;
  };
  const Case cases[] = {
      {KnowledgeArticleAddress(kBase, Gbk("/育儿知识/"), 365), kBase + Encoded("/育儿知识/") + "365.htm"},
      {KnowledgeArticleAddress(kBase, Gbk("/育儿知识2/"), 1), kBase + Encoded("/育儿知识2/") + "1.htm"},
      {KnowledgeArticleAddress(kBase, Gbk("/新生儿护理/"), 5), kBase + Encoded("/新生儿护理/") + "5.htm"},
      {NamingArticleAddress(kBase, 0), kBase + Encoded("/取名知识/") + "-9.htm"},
      {NamingArticleAddress(kBase, 8), kBase + Encoded("/取名知识/") + "-1.htm"},
      {NamingArticleAddress(kBase, 9), kBase + Encoded("/取名知识/") + "0.htm"},
      {NamingArticleAddress(kBase, 383), kBase + Encoded("/取名知识/") + "374.htm"},
      // A base address with Chinese characters or a blank travels encoded too.
      {NamingArticleAddress(Gbk("http://site.test/知 识"), 9),
       "http://site.test/" + Encoded("知") + "%20" + Encoded("识") + Encoded("/取名知识/") + "0.htm"},
      // A base that is not GBK gives no address at all.
      {NamingArticleAddress("http://site.test/\x81", 9), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.address, c.expected);
}

TEST(SurnameListTest, SplitsOnBlanksTrimsAndDropsEmptyPieces) {
  const auto surnames = SplitSurnameList(Gbk("王 李  张\r\n 欧阳\t ") + "\xA1\xA1" + Gbk("赵 "));
  std::vector<std::string> utf8;
  for (const auto& s : surnames) utf8.push_back(Utf8(s));
  EXPECT_EQ(utf8, (std::vector<std::string>{"王", "李", "张", "欧阳", "赵"}));
  EXPECT_TRUE(SplitSurnameList("").empty());
  EXPECT_TRUE(SplitSurnameList("   ").empty());
}

TEST(SurnamePageAddressTest, OnlyAnExactlyListedSurnameHasItsOwnPage) {
  const std::vector<std::string> known = {Gbk("王"), Gbk("欧阳"), "a/b?c"};
  struct Case {
    const char* surname;
    std::string expected;
  };
  const Case cases[] = {
      {"王", kBase + "/name/" + Encoded("王") + ".htm"},
      {"欧阳", kBase + "/name/" + Encoded("欧阳") + ".htm"},
      {"王 ", kBase + "/index.htm"},
      {" 王", kBase + "/index.htm"},
      {"李", kBase + "/index.htm"},
      {"", kBase + "/index.htm"},
      // A listed surname never leaves its path segment.
      {"a/b?c", kBase + "/name/a%2Fb%3Fc.htm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.surname);
    EXPECT_EQ(SurnamePageAddress(kBase, Gbk(c.surname), known), c.expected);
  }
}

TEST(SurnameSearchAddressTest, TheTypedTextIsOneQueryValue) {
  EXPECT_EQ(SurnameSearchAddress(kBase, Gbk("欧阳")), kBase + "/name/search?q=" + Encoded("欧阳"));
  EXPECT_EQ(SurnameSearchAddress(kBase, Gbk("王 &x=1#top")),
            kBase + "/name/search?q=" + Encoded("王") + "%20%26x%3D1%23top");
  EXPECT_EQ(AllSurnamesAddress(kBase), kBase + "/name/all.htm");
  EXPECT_EQ(SurnameListAddress(kBase), kBase + "/name/surnames.txt");
}

class ScriptedHttp final : public HttpClient {
 public:
  std::optional<std::string> body;
  std::vector<std::string> requested;
  std::optional<std::string> Get(const std::string& url, const HttpLimits&) override {
    requested.push_back(url);
    return body;
  }
};

std::string ListOf(int count) {
  std::string list;
  for (int i = 0; i < count; ++i) list += (i ? " " : "") + Gbk("姓") + std::to_string(i);
  return list;
}

TEST(FetchSurnameListTest, FewerThanOneHundredAndOneSurnamesCountAsNoData) {
  struct Case {
    std::optional<std::string> body;
    bool usable;
  };
  const Case cases[] = {
      {ListOf(100), false},
      {ListOf(101), true},
      {ListOf(100) + "  " + " ", false},  // blanks are no surnames
      {std::nullopt, false},              // the fetch failed
  };
  for (const Case& c : cases) {
    ScriptedHttp http;
    http.body = c.body;
    const auto surnames = FetchSurnameList(http, kBase);
    EXPECT_EQ(surnames.has_value(), c.usable);
    ASSERT_EQ(http.requested.size(), 1u);
    EXPECT_EQ(http.requested[0], kBase + "/name/surnames.txt");
  }
  ScriptedHttp http;
  http.body = ListOf(200);
  EXPECT_FALSE(FetchSurnameList(http, "").has_value());  // no knowledge address, no request
  EXPECT_TRUE(http.requested.empty());
}

}  // namespace
}  // namespace qorvel
