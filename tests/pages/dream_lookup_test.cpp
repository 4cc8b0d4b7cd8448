#include "pages/dream_lookup.h"

#include <gtest/gtest.h>

#include <map>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

TEST(DreamKeywordTreeTest, NineCategoriesOf308Keywords) {
  const std::vector<std::pair<std::string, std::size_t>> expected = {
      {"人物", 35},   {"情爱", 14}, {"生活", 94}, {"物品", 36}, {"身体", 25},
      {"动植物", 39}, {"鬼神", 19}, {"建筑", 18}, {"自然", 28}};
  const auto& categories = DreamCategories();
  ASSERT_EQ(categories.size(), expected.size());
  std::size_t total = 0;
  std::map<std::string, int> seen;  // UTF-8 keyword -> occurrences
  for (std::size_t i = 0; i < categories.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(Utf8(categories[i].name), expected[i].first);
    EXPECT_TRUE(IsDreamCategoryName(categories[i].name));
    const auto keywords = SplitDreamKeywords(categories[i].keywords);
    EXPECT_EQ(keywords.size(), expected[i].second);
    total += keywords.size();
    for (const auto& k : keywords) {
      ASSERT_FALSE(k.empty());
      ++seen[Utf8(k)];
    }
  }
  EXPECT_EQ(total, 308u);
  // Repeats stay items of their own; a keyword with 、 is one keyword.
  EXPECT_EQ(seen["学校"], 3);
  EXPECT_EQ(seen["战争"], 2);
  EXPECT_EQ(seen["小孩、婴儿"], 1);
  EXPECT_EQ(seen.count("小孩"), 0u);
  // The life text carries the doubled blank the split must skip.
  EXPECT_NE(categories[2].keywords.find("  "), std::string::npos);
  for (const char* text : {"手", "小孩、婴儿", "", "人物 "})
    EXPECT_FALSE(IsDreamCategoryName(Gbk(text))) << text;
}

TEST(DreamKeywordTreeTest, SplitsOnBlanksAndSkipsEmptyPieces) {
  struct Case {
    const char* text;
    std::vector<std::string> keywords;
  };
  const Case cases[] = {
      {"手 脚", {"手", "脚"}},
      {"庆典  日常生活", {"庆典", "日常生活"}},
      {" 手  小孩、婴儿 ", {"手", "小孩、婴儿"}},
      {"学校 学校", {"学校", "学校"}},
      {"手　 脚", {"手", "脚"}},  // a full-width blank trimmed off a piece
      {"", {}},
      {"   ", {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    for (const auto& k : SplitDreamKeywords(Gbk(c.text))) got.push_back(Utf8(k));
    EXPECT_EQ(got, c.keywords) << c.text;
  }
}

TEST(DreamLookupTest, PercentEncodesGbkBytes) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  const Case cases[] = {
      {"手", "%CA%D6"},
      {"小孩、婴儿", "%D0%A1%BA%A2%A1%A2%D3%A4%B6%F9"},
      {"飞 鸟", "%B7%C9%20%C4%F1"},
      {"Az09", "Az09"},
      {"a-b_c.d~e", "a%2Db%5Fc%2Ed%7Ee"},
      {"%&=?+/", "%25%26%3D%3F%2B%2F"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PercentEncodeGbk(Gbk(c.text)), c.encoded) << c.text;
  EXPECT_EQ(DreamLookupAddress(Gbk("http://h/dream?q={关键词}&again={关键词}"), Gbk("手")),
            "http://h/dream?q=%CA%D6&again=%CA%D6");
}

TEST(DreamLookupTest, ClassifiesAnswers) {
  struct Case {
    std::optional<std::string> body;  // UTF-8
    DreamOutcome outcome;
  };
  const Case cases[] = {
      {"<h1>周公解梦：手</h1><p>梦见手。</p>", DreamOutcome::Found},
      {"<h1>周公解梦</h1><p>没有找到相关解梦内容</p>", DreamOutcome::NotFound},
      {"没有找到相关解梦内容", DreamOutcome::NotFound},
      {"<h1>服务器维护中</h1>", DreamOutcome::Failed},
      {"", DreamOutcome::Failed},
      {std::nullopt, DreamOutcome::Failed},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> gbk = c.body ? std::optional(Gbk(*c.body)) : std::nullopt;
    EXPECT_EQ(ClassifyDreamAnswer(gbk), c.outcome) << c.body.value_or("(no answer)");
  }
  // A marker's bytes straddling two characters are no marker.
  const std::string straddling = std::string("\xB0") + Gbk("周公解梦");
  EXPECT_EQ(ClassifyDreamAnswer(straddling), DreamOutcome::Failed);
}

class RecordingClient final : public HttpClient {
 public:
  std::optional<std::string> Get(const std::string& url, const HttpLimits&) override {
    urls.push_back(url);
    return answer;
  }
  std::vector<std::string> urls;
  std::optional<std::string> answer;
};

TEST(DreamLookupTest, FetchesTheAddressAndAnswersItWhenFound) {
  RecordingClient http;
  http.answer = Gbk("<h1>周公解梦：手</h1>");
  const DreamLookupResult found = LookupDream(http, Gbk(" http://h/dream?q={关键词} "), Gbk("手"));
  EXPECT_EQ(found.outcome, DreamOutcome::Found);
  EXPECT_EQ(found.address, "http://h/dream?q=%CA%D6");
  ASSERT_EQ(http.urls, std::vector<std::string>{"http://h/dream?q=%CA%D6"});

  http.answer = std::nullopt;
  const DreamLookupResult failed = LookupDream(http, Gbk("http://h/dream?q={关键词}"), Gbk("手"));
  EXPECT_EQ(failed.outcome, DreamOutcome::Failed);
  EXPECT_TRUE(failed.address.empty());

  // No address, or one that is not a web address, fails without a request.
  http.urls.clear();
  for (const char* address : {"", "   ", "file:///tmp/{关键词}", "dream?q={关键词}"}) {
    EXPECT_EQ(LookupDream(http, Gbk(address), Gbk("手")).outcome, DreamOutcome::Failed) << address;
  }
  EXPECT_TRUE(http.urls.empty());
}

}  // namespace
}  // namespace qorvel
