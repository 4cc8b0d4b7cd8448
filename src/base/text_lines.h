// Lines of a text: split at "\n" (a byte that no GBK or UTF-8 character
// holds inside it), with a trailing "\r" removed.
#pragma once

#include <string_view>
#include <type_traits>

namespace qorvel {

// Calls visit(line, number) for every line, numbered from 1. A visit that
// returns bool stops the walk by returning false.
template <typename Visit>
void ForEachLine(std::string_view text, Visit&& visit) {
  int number = 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++number;
    if constexpr (std::is_same_v<decltype(visit(line, number)), bool>) {
      if (!visit(line, number)) return;
    } else {
      visit(line, number);
    }
  }
}

// The same over the data lines of a table: empty lines and comment lines
// (starting with "#") are passed over; the numbers still count every line.
template <typename Visit>
void ForEachDataLine(std::string_view text, Visit&& visit) {
  ForEachLine(text, [&visit](std::string_view line, int number) {
    if (line.empty() || line.front() == '#') return true;
    if constexpr (std::is_same_v<decltype(visit(line, number)), bool>) {
      return visit(line, number);
    } else {
      visit(line, number);
      return true;
    }
  });
}

}  // namespace qorvel
