// Dream interpretation: the built-in keyword tree of the dream window (which
// the publisher's dream index lists too), the GBK percent-encoding of a
// keyword, and the lookup on the publisher's server. GBK text, no Qt.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cloud/http_client.h"

namespace qorvel {

// One category of the keyword tree: its name and its keywords as one text,
// the keywords separated by ASCII blanks (a keyword may hold "、").
struct DreamCategory {
  std::string name;      // GBK
  std::string keywords;  // GBK
};

// The nine categories in the order the tree shows them.
const std::vector<DreamCategory>& DreamCategories();

// The keywords of a category text: split on ASCII blanks, each piece trimmed,
// empty pieces skipped. Repeated keywords stay, each its own item.
std::vector<std::string> SplitDreamKeywords(std::string_view keywords);

// True when the text is the name of one of the nine categories.
bool IsDreamCategoryName(std::string_view text);

// The bytes of a GBK text for an address: ASCII letters and digits as they
// are, every other byte as "%" and two uppercase hexadecimal digits
// (手 gives %CA%D6, a blank %20).
std::string PercentEncodeGbk(std::string_view gbk);

// The address template's every "{关键词}" replaced by the encoded keyword.
std::string DreamLookupAddress(std::string_view dreamAddress, std::string_view keyword);

enum class DreamOutcome { Found, NotFound, Failed };

struct DreamLookupResult {
  DreamOutcome outcome = DreamOutcome::Failed;
  std::string address;  // GBK; the page to show when found
};

// What an answer of the server means: the not-found marker wins over the
// found marker; no answer, or one with neither marker, is a failure.
DreamOutcome ClassifyDreamAnswer(const std::optional<std::string>& body);

// Limits of one lookup request: a dream page is small, and a server that
// does not answer must not keep the user waiting long.
inline constexpr HttpLimits kDreamLookupLimits{1 << 20, std::chrono::milliseconds(5000),
                                               std::chrono::milliseconds(15000), 3};

// Looks the keyword up: fetches the lookup address and classifies the
// answer. An address template that is empty or not an http(s) address fails
// without a request.
DreamLookupResult LookupDream(HttpClient& http, std::string_view dreamAddress, std::string_view keyword,
                              const HttpLimits& limits = kDreamLookupLimits);

}  // namespace qorvel
