#include "base/tag_value.h"

#include "base/gbk_text.h"

namespace qorvel {

std::string TagValue(std::string_view text, std::string_view tag) {
  if (tag.empty()) return {};
  const std::string opener = std::string(tag) + "[";
  // The guard makes the search below always find a first and a second
  // occurrence when the text itself is whole GBK.
  std::string s;
  s.reserve(text.size() + 2 * opener.size() + 1);
  s.append(text).append("[").append(opener).append(opener);

  const std::size_t first = FindAligned(s, opener);
  if (first == std::string::npos) return {};
  const std::size_t start = first + opener.size();
  std::size_t next = FindAligned(s, opener, start);
  if (next == std::string::npos) next = s.size();
  const std::string_view piece = std::string_view(s).substr(start, next - start);
  // The piece starts on a character boundary, so "]" is searched from there.
  const std::size_t close = FindAligned(piece, "]");
  return std::string(piece.substr(0, close == std::string_view::npos ? piece.size() : close));
}

}  // namespace qorvel
