// The pages of the publisher's site: one template, one style sheet. Page
// texts are UTF-8 here; the server converts the pages it sends as GBK.
#pragma once

#include <string>
#include <string_view>

namespace qorvel::publisher {

// Escapes & < > " ' for HTML text and attribute values.
std::string EscapeHtml(std::string_view text);

// The relative way up from a page at `sitePath` (relative to the site root,
// "a/b/c.htm") to the site root: "../../".
std::string RootPrefix(std::string_view sitePath);

struct Page {
  std::string title;     // the <title> and, unless the body has its own, nothing else
  std::string bodyHtml;  // the main content, already HTML
  std::string root;      // RootPrefix of the page's address
  bool gbk = false;      // declares charset=gbk (the caller converts the text)
};

// The whole document: head with the charset declaration and the style
// sheet, the site's header and navigation, the content, the footer.
std::string RenderPage(const Page& page);

}  // namespace qorvel::publisher
