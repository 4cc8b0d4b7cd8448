#include "publisher/dream_book.h"

#include <gtest/gtest.h>

#include "base/gbk_text.h"

namespace qorvel::publisher {
namespace {

DreamBook SampleBook() {
  return DreamBook::Parse(
      Gbk("# comment\n"
          "手|梦见手。\n"
          "小孩、婴儿|梦见小孩。\n"
          "婴儿|梦见婴儿。\n"
          "鸭子、兔子、老鼠|梦见小动物。\n"
          "兔子|梦见兔子。\n"
          "没有竖线的行\n"
          "|没有关键词\n"));
}

std::vector<std::string> Found(const DreamBook& book, const char* subject) {
  std::vector<std::string> out;
  for (const DreamEntry* e : book.Lookup(Gbk(subject))) out.push_back(Utf8(e->keyword));
  return out;
}

TEST(DreamBookTest, FindsKeywordsAndTheirParts) {
  const DreamBook book = SampleBook();
  ASSERT_EQ(book.entries().size(), 5u);
  struct Case {
    const char* subject;
    std::vector<std::string> keywords;  // in the order the page shows them
  };
  const Case cases[] = {
      {"手", {"手"}},
      {"小孩、婴儿", {"小孩、婴儿"}},
      {"小孩", {"小孩、婴儿"}},
      {"婴儿", {"婴儿", "小孩、婴儿"}},  // its own entry first
      {"兔子", {"兔子", "鸭子、兔子、老鼠"}},
      {"老鼠", {"鸭子、兔子、老鼠"}},
      {" 手　", {"手"}},  // blanks around a typed subject
      {"梦见手", {"手"}},
      {"手指", {}},
      {"孩", {}},  // half of a part is not a part
      {"会飞的自行车", {}},
      {"", {}},
      {"、", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Found(book, c.subject), c.keywords) << c.subject;
}

TEST(DreamBookTest, ComposeIsWhatParseReads) {
  const DreamBook book = SampleBook();
  const DreamBook again = DreamBook::Parse(book.Compose());
  ASSERT_EQ(again.entries().size(), book.entries().size());
  for (std::size_t i = 0; i < book.entries().size(); ++i) {
    EXPECT_EQ(again.entries()[i].keyword, book.entries()[i].keyword);
    EXPECT_EQ(again.entries()[i].interpretation, book.entries()[i].interpretation);
  }
}

}  // namespace
}  // namespace qorvel::publisher
