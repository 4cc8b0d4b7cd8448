// Tag-bracket text: named values written as tag[value] anywhere in a text.
#pragma once

#include <string>
#include <string_view>

namespace qorvel {

// The value of the first entry of `tag`: the text after the first
// character-aligned "tag[" up to the next "]" or the next "tag[", whichever
// comes first. Empty for an empty tag or when "tag[" does not occur. A last
// entry without its "]" gives the rest of the text followed by "[".
std::string TagValue(std::string_view text, std::string_view tag);

}  // namespace qorvel
