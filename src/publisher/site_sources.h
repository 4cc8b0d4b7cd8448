// The sources of the publisher's site (UTF-8 text files, see
// data/site/README.md) and their parsers. Texts stay UTF-8 here; the builder
// converts the documents the program reads to GBK.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel::publisher {

// Problems found while reading a source: "file:line: what".
using Problems = std::vector<std::string>;

// The lines of a text without their line ends, with their 1-based numbers;
// blank lines and lines starting with "#" left out.
std::vector<std::pair<int, std::string_view>> ContentLines(std::string_view text);

// A category of the parenting tree.
struct TitleCategory {
  std::string name;                 // 育儿知识天天读
  std::string folder;               // 育儿知识 (the folder of its pages, without slashes)
  std::vector<std::string> titles;  // position 1 first
};

// The daily category's generated titles: "育儿知识天天读 - 第N天".
inline constexpr int kDailyArticles = 365;

// parenting_titles.txt: "[name|/folder/]" lines opening a category, then its
// titles. A first category without title lines gets the 365 daily titles.
std::vector<TitleCategory> ParseParentingTitles(std::string_view text, std::string_view label,
                                                Problems& problems);

// naming_titles.txt: one title a line; the title of row r has page r - 9.
inline constexpr int kFirstNamingPage = -9;
std::vector<std::string> ParseNamingTitles(std::string_view text);

struct ArticleBody {
  std::string heading;                  // optional sub-heading
  std::vector<std::string> paragraphs;  // plain text
};

// Article bodies: "== N" or "== N | heading" starts the article numbered N,
// every following non-blank line is a paragraph. Numbers outside
// [first, last], repeated numbers and text before the first "==" are
// reported and skipped.
std::map<int, ArticleBody> ParseArticleBodies(std::string_view text, std::string_view label, int first,
                                              int last, Problems& problems);

// A "key|text" line file (surnames, dreams): pairs in order; lines without a
// bar, with an empty side or with a repeated key are reported and skipped.
std::vector<std::pair<std::string, std::string>> ParseBarPairs(std::string_view text, std::string_view label,
                                                               Problems& problems);

// "a-b, c, e-f": the numbers of a sorted list as ranges.
std::string NumberRanges(const std::vector<int>& numbers);

}  // namespace qorvel::publisher
