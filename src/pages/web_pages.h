// The tutorial videos and the addresses the program's web views hand to the
// system's web browser. GBK text, no Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qorvel {

// One tutorial video of the configuration document: "title|address".
struct VideoEntry {
  std::string title;
  std::string address;
};
// Splits at "|"; a missing part reads as the empty text, and anything after
// a second "|" is not part of the address.
VideoEntry SplitVideoEntry(std::string_view entry);

// The address a web page asks to open in a new window, as the system's web
// browser may be given it: trimmed of blanks, and only for http and https
// (any other scheme, such as file: or a program's own, is refused).
std::optional<std::string> BrowserAddress(std::string_view requested);

}  // namespace qorvel
