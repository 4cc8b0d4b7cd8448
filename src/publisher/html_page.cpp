#include "publisher/html_page.h"

namespace qorvel::publisher {

std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string RootPrefix(std::string_view sitePath) {
  std::string out;
  for (std::size_t i = 0; i < sitePath.size(); ++i) {
    if (sitePath[i] == '/' && i + 1 < sitePath.size()) out += "../";
  }
  return out;
}

std::string RenderPage(const Page& page) {
  const std::string& r = page.root;
  std::string html;
  html.reserve(page.bodyHtml.size() + 2048);
  html += "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"";
  html += page.gbk ? "gbk" : "utf-8";
  html += "\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  html += EscapeHtml(page.title);
  html += " - Qorvel取名</title>\n<link rel=\"stylesheet\" href=\"" + r + "style.css\">\n</head>\n<body>\n";
  html += "<header class=\"site-header\">\n<a class=\"brand\" href=\"" + r +
          "index.htm\"><span class=\"brand-mark\">名</span>Qorvel取名</a>\n<nav class=\"site-nav\">\n";
  struct Link {
    const char* href;
    const char* text;
  };
  static const Link kLinks[] = {{"news/index.htm", "最新动态"},          {"tutorials/index.htm", "视频教学"},
                                {"knowledge/parenting.htm", "育儿知识"}, {"knowledge/naming.htm", "取名知识"},
                                {"knowledge/name/all.htm", "姓氏起源"},  {"dream/index.htm", "周公解梦"},
                                {"about/index.htm", "关于我们"}};
  for (const auto& l : kLinks) html += "<a href=\"" + r + l.href + "\">" + l.text + "</a>\n";
  html += "</nav>\n</header>\n<main class=\"page\">\n";
  html += page.bodyHtml;
  html += "\n</main>\n<footer class=\"site-footer\">Qorvel取名 · 给孩子一个好名字 · <a href=\"" + r +
          "about/index.htm\">关于我们</a></footer>\n</body>\n</html>\n";
  return html;
}

}  // namespace qorvel::publisher
