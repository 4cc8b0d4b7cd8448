#include "pages/web_pages.h"

#include "base/gbk_text.h"

namespace qorvel {

VideoEntry SplitVideoEntry(std::string_view entry) {
  // Appending "|||" gives every entry at least a title and an address part.
  const std::string padded = std::string(entry) + "|||";
  const auto parts = SplitAligned(padded, "|");
  VideoEntry video;
  if (!parts.empty()) video.title = std::string(parts[0]);
  if (parts.size() > 1) video.address = std::string(parts[1]);
  return video;
}

std::optional<std::string> BrowserAddress(std::string_view requested) {
  const std::string_view address = TrimBlanks(requested);
  const std::string lower = AsciiLower(address.substr(0, 8));
  const bool web = lower.starts_with("http://") || lower.starts_with("https://");
  if (!web) return std::nullopt;
  // A scheme alone names no page.
  const std::size_t schemeEnd = address.find("//") + 2;
  if (address.size() <= schemeEnd) return std::nullopt;
  for (char c : address) {
    if (static_cast<unsigned char>(c) < 0x20 || c == ' ') return std::nullopt;
  }
  return std::string(address);
}

}  // namespace qorvel
