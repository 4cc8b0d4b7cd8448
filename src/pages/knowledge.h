// The parenting and naming articles and the surname pages of the publisher's
// knowledge site: the built-in article titles and the addresses of the pages.
// GBK text, no Qt.
//
// Every address built here is ready to be requested: the base address and
// the built-in folders keep their ASCII characters, everything else (the
// Chinese folder names, a surname) is percent-encoded as UTF-8, which is how
// the publisher reads its paths.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

class HttpClient;

// One category of the parenting tree.
struct KnowledgeCategory {
  std::string name;                 // 育儿知识天天读
  std::string folder;               // "/育儿知识/", with both slashes
  std::vector<std::string> titles;  // position 1 first; empty for the daily category
};

// The ten categories in display order. The first one, the daily articles,
// carries no titles: the start-up makes them ("育儿知识天天读 - 第N天").
const std::vector<KnowledgeCategory>& ParentingCategories();
inline constexpr int kParentingDays = 365;

// The titles of the naming list in display order; row r shows page r - 9.
const std::vector<std::string>& NamingArticleTitles();
inline constexpr int kFirstNamingPage = -9;

// `knowledgeAddress` + folder + position + ".htm" (position 1-based).
std::string KnowledgeArticleAddress(std::string_view knowledgeAddress, std::string_view folder, int position);
// `knowledgeAddress` + "/取名知识/" + (row - 9) + ".htm".
std::string NamingArticleAddress(std::string_view knowledgeAddress, int row);

// The surname list document: the pieces between single blanks, each trimmed,
// empty ones left out.
std::vector<std::string> SplitSurnameList(std::string_view document);
// A list with fewer surnames than this counts as no surname data.
inline constexpr std::size_t kLeastSurnames = 101;

// The surname documents under `knowledgeAddress`.
std::string SurnameListAddress(std::string_view knowledgeAddress);
std::string AllSurnamesAddress(std::string_view knowledgeAddress);
// The page of `surname` when it is exactly one of `known` (no trimming), else
// the site's surname index page.
std::string SurnamePageAddress(std::string_view knowledgeAddress, std::string_view surname,
                               const std::vector<std::string>& known);
// The search for a typed surname, whatever it holds: it is encoded whole as
// the query's value, so no character of it can change the address.
std::string SurnameSearchAddress(std::string_view knowledgeAddress, std::string_view surname);

// Fetches and splits the surname list; nothing when the fetch fails or the
// list is shorter than kLeastSurnames.
std::optional<std::vector<std::string>> FetchSurnameList(HttpClient& http, std::string_view knowledgeAddress);

}  // namespace qorvel
