// Where things live in the publisher's site. The program builds its page
// addresses from the configuration document's values plus the relative paths
// below; the site builder and the server share them.
#pragma once

#include <string_view>

namespace qorvel::publisher {

// Folders and files relative to the site root.
inline constexpr std::string_view kConfigDocument = "cloud/config.txt";  // the program's built-in addresses
inline constexpr std::string_view kPoolFile = "cloud/namepool.qnp";      // 云数据库
inline constexpr std::string_view kKnowledgeFolder = "knowledge";  // 育儿知识地址 = base + "/knowledge"
inline constexpr std::string_view kNewsPage = "news/index.htm";    // 新闻地址
inline constexpr std::string_view kAboutPage = "about/index.htm";  // 关于我们
inline constexpr std::string_view kUpdatePage = "update/index.htm";  // 更新地址
inline constexpr std::string_view kDreamBook = "dream/dreams.txt";   // read by the server (GBK)

// The dream lookup (周公解梦 = base + kDreamLookup + "?q={关键词}").
inline constexpr std::string_view kDreamLookup = "/dream";

// Relative to 育儿知识地址: the program's built-in paths of the surname
// documents. A searched surname goes between the prefix and the suffix.
inline constexpr std::string_view kSurnameList = "/name/surnames.txt";
inline constexpr std::string_view kAllSurnamesPage = "/name/all.htm";
inline constexpr std::string_view kSurnameSearchPrefix = "/name/search?q=";
inline constexpr std::string_view kSurnameSearchSuffix = "";
// The search itself, relative to the site root.
inline constexpr std::string_view kSurnameSearch = "/knowledge/name/search";

}  // namespace qorvel::publisher
