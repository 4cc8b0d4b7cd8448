// The commented text tables of data/numerology/texts: one row per line,
// columns separated by "|", UTF-8 in the file and GBK once read.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The rows of an embedded table (a path under data/), each converted to GBK
// and split at "|". Blank lines and lines starting with "#" are skipped, as
// are rows that do not have exactly `columns` columns or do not convert.
// An absent file gives no rows.
std::vector<std::vector<std::string>> ReadTextRows(std::string_view path, std::size_t columns);

}  // namespace qorvel
