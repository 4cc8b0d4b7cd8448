#include "numerology/text_rows.h"

#include "base/embedded_data.h"
#include "base/gbk_text.h"
#include "base/text_lines.h"

namespace qorvel {

std::vector<std::vector<std::string>> ReadTextRows(std::string_view path, std::size_t columns) {
  std::vector<std::vector<std::string>> rows;
  ForEachDataLine(EmbeddedFile(path), [&](std::string_view line, int) {
    auto gbk = Utf8ToGbk(line);
    if (!gbk) return;
    std::vector<std::string> row;
    std::string_view rest = *gbk.text;
    for (;;) {
      // "|" can be the second byte of a GBK character: search aligned.
      const std::size_t bar = FindAligned(rest, "|");
      row.emplace_back(rest.substr(0, bar));
      if (bar == std::string_view::npos) break;
      rest.remove_prefix(bar + 1);
    }
    if (row.size() == columns) rows.push_back(std::move(row));
  });
  return rows;
}

}  // namespace qorvel
