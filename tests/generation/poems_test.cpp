/*
 * Checks the poem corpus and its searches. The built-in corpus is split on CRLF into title, author
 * and text fields, and every author in it is a poet of `ListPoets`. `FindPoemsIn` matches one
 * field, only on character boundaries and in corpus order. A poem is split into display lines and
 * character choices. `SelectPoemNames` has a normal and a precise mode, caps its result at 600 and
 * reports progress through a `GenerationProgress`.
 */
#include "generation/poems.h"

#include <gtest/gtest.h>

#include <set>
#include <stop_token>

#include "base/bar_list.h"
#include "base/gbk_text.h"

namespace qorvel {
namespace {

// Records the last maximum and position, counts the position updates, and remembers whether the
// bar was ever shown, so a test can see that it was shown during a selection and hidden at the
// end.
class CountingProgress : public GenerationProgress {
 public:
  int maximum = -1, position = -1, positions = 0;
  bool shown = false, everShown = false;
  void SetMaximum(int m) override { maximum = m; }
  void SetPosition(int p) override {
    position = p;
    ++positions;
  }
  void SetShown(bool s) override {
    shown = s;
    everShown = everShown || s;
  }
};

TEST(PoemCorpus, EveryLineHasThreeNonEmptyFieldsAndEveryAuthorIsAListedPoet) {
  const std::string_view corpus = PoemCorpus();
  // The corpus must end with CRLF, so splitting on it gives no empty trailing line.
  ASSERT_GT(corpus.size(), 1000000u);
  ASSERT_EQ(corpus.substr(corpus.size() - 2), "\r\n");
  std::set<std::string> poets;
  // An empty filter lists every poet; a name inserted twice is reported.
  for (const PoetRow& p : ListPoets("")) {
    EXPECT_TRUE(poets.insert(p.name).second) << "listed twice: " << Utf8(p.name);
  }
  const std::vector<PoetRow> all = ListPoets("");
  ASSERT_GE(all.size(), 3u);
  EXPECT_EQ(Utf8(all[0].name), "李白");
  EXPECT_EQ(Utf8(all[1].name), "杜甫");
  EXPECT_EQ(Utf8(all[2].name), "白居易");
  EXPECT_EQ(Utf8(all.back().name), "佚名");
  // Positions count from 1, so the last poet's position equals the number of poets.
  EXPECT_EQ(all.back().position, static_cast<int>(all.size()));

  std::set<std::string> authors;
  std::size_t lines = 0;
  for (std::string_view line : SplitAligned(corpus, "\r\n")) {
    ++lines;
    const auto fields = SplitAligned(line, "|");
    ASSERT_EQ(fields.size(), 3u) << Utf8(line);
    for (auto f : fields) ASSERT_FALSE(f.empty()) << Utf8(line);
    // No line may hold an ASCII blank.
    ASSERT_EQ(line.find(' '), std::string_view::npos) << Utf8(line);
    authors.emplace(fields[1]);
  }
  for (const std::string& a : authors) EXPECT_TRUE(poets.count(a)) << Utf8(a);
  // Every author is a listed poet, so equal sizes mean every listed poet has at least one poem.
  EXPECT_EQ(authors.size(), poets.size());
  EXPECT_TRUE(GbkToUtf8(corpus));
}

TEST(FindPoems, MatchesOnlyTheChosenFieldInCorpusOrder) {
  const std::string corpus =
      Gbk("春晓|孟浩然|春眠不觉晓，处处闻啼鸟。\r\n"
          "静夜思|李白|床前明月光，疑是地上霜。\r\n"
          "春夜喜雨|杜甫|好雨知时节，当春乃发生。\r\n"
          "送别|李白|春草明年绿。\r\n"
          "江雪|柳宗元|千山鸟飞绝。\r\n");
  // `shown` has the form "author:title".
  auto titles = [](const std::vector<PoemRow>& rows) {
    std::vector<std::string> out;
    for (const auto& r : rows) out.push_back(Utf8(r.shown));
    return out;
  };
  EXPECT_EQ(titles(FindPoemsIn(corpus, Gbk("春"), PoemField::Title)),
            (std::vector<std::string>{"孟浩然:春晓", "杜甫:春夜喜雨"}));
  EXPECT_EQ(titles(FindPoemsIn(corpus, Gbk("李白"), PoemField::Author)),
            (std::vector<std::string>{"李白:静夜思", "李白:送别"}));
  // 雪 stands only in a title, so an author search misses it.
  EXPECT_EQ(FindPoemsIn(corpus, Gbk("雪"), PoemField::Author).size(), 0u);
  // An empty key matches all five poems.
  EXPECT_EQ(FindPoemsIn(corpus, "", PoemField::Title).size(), 5u);
  const auto row = FindPoemsIn(corpus, Gbk("江雪"), PoemField::Title).at(0);
  EXPECT_EQ(Utf8(row.author), "柳宗元");
  EXPECT_EQ(Utf8(row.text), "千山鸟飞绝。");
  // A key whose bytes straddle two characters is not found: 孟浩 is C3 CF BA C6;
  // the bytes CF BA are 虾 but stand across the boundary.
  EXPECT_EQ(FindPoemsIn(corpus, "\xCF\xBA", PoemField::Author).size(), 0u);
}

TEST(FindPoems, SearchesTheBuiltInCorpus) {
  const auto li = ListPoets(Gbk("李"));
  ASSERT_FALSE(li.empty());
  // A filtered list keeps the poets' positions in strictly rising order.
  for (std::size_t i = 1; i < li.size(); ++i) EXPECT_LT(li[i - 1].position, li[i].position);
  for (const auto& p : li) EXPECT_NE(FindAligned(p.name, Gbk("李")), std::string::npos);
  const auto jingyesi = FindPoems(Gbk("静夜思"), PoemField::Title);
  ASSERT_FALSE(jingyesi.empty());
  bool byLiBai = false;
  for (const auto& r : jingyesi) byLiBai = byLiBai || Utf8(r.author) == "李白";
  EXPECT_TRUE(byLiBai);
}

TEST(PoemCharacters, DisplayAndChoicesOfAFourVersePoem) {
  const std::string poem = Gbk("白日依山尽，黄河入海流。欲穷千里目，更上一层楼。");
  // Each display line joins two verses with the comma, drops the closing 。 and ends with CRLF.
  EXPECT_EQ(Utf8(PoemDisplayText(poem)), "白日依山尽，黄河入海流\r\n欲穷千里目，更上一层楼\r\n");
  const auto chars = PoemCharacterChoices(poem);
  ASSERT_EQ(chars.size(), 20u);
  EXPECT_EQ(Utf8(chars[0]), "白");
  EXPECT_EQ(Utf8(chars[19]), "楼");
  EXPECT_EQ(PoemCharacterChoices(Gbk("山山？")).size(), 3u);  // duplicates and marks stay
  // An ASCII letter comes out as its own one-byte entry.
  EXPECT_EQ(SplitPoemCharacters(Gbk("a山")), (std::vector<std::string>{"a", Gbk("山")}));
}

TEST(SelectPoemNames, NormalAndPreciseModes) {
  const std::string pool = Gbk("明月|清风|月华|山川|明|风|雨|晓月|明山");
  const std::vector<std::string> chosen = {Gbk("明"), Gbk("月")};
  CountingProgress progress;
  // Normal mode keeps names holding any chosen character. Precise mode keeps only names whose
  // every character is chosen, which is why 月华 and 明山 drop out there.
  const auto normal = SelectPoemNames(pool, chosen, false, 1, progress);
  std::set<std::string> got;
  for (const auto& n : normal) got.insert(Utf8(n));
  EXPECT_EQ(got, (std::set<std::string>{"明月", "月华", "明", "晓月", "明山"}));
  // The maximum and the final position are both 600 even with nine pool names. The bar was shown
  // at some point and is hidden when the call returns.
  EXPECT_EQ(progress.maximum, 600);
  EXPECT_EQ(progress.position, 600);
  EXPECT_FALSE(progress.shown);
  EXPECT_TRUE(progress.everShown);

  got.clear();
  for (const auto& n : SelectPoemNames(pool, chosen, true, 1, progress)) got.insert(Utf8(n));
  EXPECT_EQ(got, (std::set<std::string>{"明月", "明"}));
}

TEST(SelectPoemNames, StopsAtSixHundredAndWhenAskedTo) {
  std::vector<std::string> items;
  // `i % 26` and `i % 10` repeat every 130 items, so the 900 items hold only 130 distinct names.
  // Getting 600 results therefore shows that repeats are kept up to the cap.
  for (int i = 0; i < 900; ++i)
    items.push_back(Gbk("明") + std::string(1, static_cast<char>('a' + i % 26)) + std::to_string(i % 10));
  const std::string pool = JoinBarList(items);
  CountingProgress progress;
  EXPECT_EQ(SelectPoemNames(pool, {Gbk("明")}, false, 1, progress).size(), 600u);
  EXPECT_EQ(progress.position, 600);

  std::stop_source stop;
  stop.request_stop();
  // A stop requested before the call leaves the selection empty.
  EXPECT_TRUE(SelectPoemNames(pool, {Gbk("明")}, false, 1, progress, stop.get_token()).empty());
}

}  // namespace
}  // namespace qorvel
