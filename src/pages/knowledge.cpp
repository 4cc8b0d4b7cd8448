#include "pages/knowledge.h"

#include <algorithm>

#include "base/builtin_texts.h"
#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"
#include "cloud/http_client.h"

namespace qorvel {

namespace {

std::string_view TrimLine(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The data lines of a built-in UTF-8 title file, as GBK.
std::vector<std::string> TitleLines(std::string_view path) {
  std::string_view text = EmbeddedFile(path);
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> lines;
  ForEachLine(text, [&lines](std::string_view line, int) {
    line = TrimLine(line);
    if (!line.empty() && line.front() != '#') lines.push_back(Gbk(line));
  });
  return lines;
}

std::vector<KnowledgeCategory> ReadParentingCategories() {
  std::vector<KnowledgeCategory> categories;
  for (const std::string& line : TitleLines("reference/parenting_titles.txt")) {
    if (line.front() == '[' && line.back() == ']') {
      // "[name|/folder/]"
      const std::string_view inner = std::string_view(line).substr(1, line.size() - 2);
      const std::size_t bar = inner.find('|');
      if (bar == std::string_view::npos) continue;
      std::string_view folder = TrimLine(inner.substr(bar + 1));
      while (!folder.empty() && folder.front() == '/') folder.remove_prefix(1);
      while (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
      categories.push_back(
          {std::string(TrimLine(inner.substr(0, bar))), "/" + std::string(folder) + "/", {}});
    } else if (!categories.empty()) {
      categories.back().titles.push_back(line);
    }
  }
  return categories;
}

bool IsUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Only bytes that cannot stand in an address are encoded: everything outside
// printable ASCII, the blank, and the few characters an address never holds
// plainly.
bool NeedsEncoding(unsigned char c) {
  return c <= 0x20 || c >= 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
         c == '{' || c == '|' || c == '}';
}

template <typename Encode>
std::optional<std::string> PercentEncoded(std::string_view gbk, Encode encode) {
  const ConversionResult utf8 = GbkToUtf8(gbk);
  if (!utf8) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : *utf8.text) {
    const auto c = static_cast<unsigned char>(ch);
    if (encode(c)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

// An address or a part of one whose own punctuation stays.
std::optional<std::string> AddressText(std::string_view gbk) { return PercentEncoded(gbk, NeedsEncoding); }

// A text that must stay one path segment or one query value.
std::optional<std::string> ComponentText(std::string_view gbk) {
  return PercentEncoded(gbk, [](unsigned char c) { return !IsUnreserved(c); });
}

// `base` + `path`, or the empty text when either is not GBK.
std::string Join(std::string_view base, std::string_view path) {
  const auto address = AddressText(std::string(base) + std::string(path));
  return address ? *address : std::string();
}

}  // namespace

const std::vector<KnowledgeCategory>& ParentingCategories() {
  static const std::vector<KnowledgeCategory> categories = ReadParentingCategories();
  return categories;
}

const std::vector<std::string>& NamingArticleTitles() {
  static const std::vector<std::string> titles = TitleLines("reference/naming_titles.txt");
  return titles;
}

std::string KnowledgeArticleAddress(std::string_view knowledgeAddress, std::string_view folder,
                                    int position) {
  const std::string address = Join(knowledgeAddress, folder);
  return address.empty() ? address : address + std::to_string(position) + ".htm";
}

std::string NamingArticleAddress(std::string_view knowledgeAddress, int row) {
  return KnowledgeArticleAddress(knowledgeAddress, Gbk("/取名知识/"), row + kFirstNamingPage);
}

std::vector<std::string> SplitSurnameList(std::string_view document) {
  std::vector<std::string> surnames;
  for (std::string_view piece : SplitAligned(document, " ")) {
    // Line ends and tabs count as blanks around a surname, as the full-width
    // blank does.
    while (!piece.empty() && (piece.front() == '\t' || piece.front() == '\r' || piece.front() == '\n'))
      piece.remove_prefix(1);
    while (!piece.empty() && (piece.back() == '\t' || piece.back() == '\r' || piece.back() == '\n'))
      piece.remove_suffix(1);
    piece = TrimBlanks(piece);
    if (!piece.empty()) surnames.emplace_back(piece);
  }
  return surnames;
}

std::string SurnameListAddress(std::string_view knowledgeAddress) {
  return Join(knowledgeAddress, BuiltinText(TextRole::SurnameListPath));
}

std::string AllSurnamesAddress(std::string_view knowledgeAddress) {
  return Join(knowledgeAddress, BuiltinText(TextRole::SurnameAllPagePath));
}

std::string SurnamePageAddress(std::string_view knowledgeAddress, std::string_view surname,
                               const std::vector<std::string>& known) {
  const bool listed = std::find(known.begin(), known.end(), surname) != known.end();
  const auto segment = listed ? ComponentText(surname) : std::nullopt;
  if (!segment) return Join(knowledgeAddress, "/index.htm");
  const std::string address = Join(knowledgeAddress, "/name/");
  return address.empty() ? address : address + *segment + ".htm";
}

std::string SurnameSearchAddress(std::string_view knowledgeAddress, std::string_view surname) {
  const std::string address = Join(knowledgeAddress, BuiltinText(TextRole::SurnameSearchPrefix));
  const auto value = ComponentText(surname);
  if (address.empty() || !value) return {};
  return address + *value;  // the search needs nothing after the surname
}

std::optional<std::vector<std::string>> FetchSurnameList(HttpClient& http,
                                                         std::string_view knowledgeAddress) {
  const std::string address = SurnameListAddress(knowledgeAddress);
  if (!IsWebAddress(address)) return std::nullopt;
  const std::optional<std::string> body = http.Get(address, HttpLimits{});
  if (!body) return std::nullopt;
  std::vector<std::string> surnames = SplitSurnameList(*body);
  if (surnames.size() < kLeastSurnames) return std::nullopt;
  return surnames;
}

}  // namespace qorvel
