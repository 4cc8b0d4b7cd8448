/*
 * Builds the whole published site in a temporary folder and then swaps it into place. BuildSite
 * checks the output folder and then fills one SiteWriter in this order: copied hand-written pages
 * and screenshots, the encrypted name pool file, the tutorial pages, the GBK configuration
 * document, and the generated parenting, naming, surname and dream pages. Because of that order, a
 * generated file overwrites a copied one with the same path. Missing sources are added to the
 * shared BuildReport and the build goes on. A write error, a configuration GBK cannot hold, or a
 * failed swap ends the build with an error and leaves the old site where it was.
 */
#include "publisher/site_builder.h"

#include <fcntl.h>
#include <stdio.h>

#include <fstream>
#include <map>
#include <set>

#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "cloud/pool_file.h"
#include "generation/builtin_pools.h"
#include "generation/pool_text.h"
#include "pages/dream_lookup.h"
#include "publisher/dream_book.h"
#include "publisher/html_page.h"
#include "publisher/request_path.h"
#include "publisher/site_layout.h"
#include "publisher/site_sources.h"

namespace qorvel::publisher {

namespace fs = std::filesystem;

namespace {

// Writes the files of the site under a folder, remembering the first error.
class SiteWriter {
 public:
  explicit SiteWriter(fs::path dir) : dir_(std::move(dir)) {}
  // After the first failure every later call is skipped, so error() names the first file that
  // could not be written. A failed create_directories shows up as the stream failing.
  void Write(std::string_view relPath, std::string_view content) {
    if (!error_.empty()) return;
    const fs::path p = dir_ / fs::path(std::string(relPath));
    std::error_code ec;
    fs::create_directories(p.parent_path(), ec);
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) error_ = "cannot write " + p.string();
  }
  // Wraps a body in the common page layout with RootPrefix of the page's own path, the same prefix
  // CopyPages puts in place of "{root}".
  void Page(std::string_view relPath, const std::string& title, const std::string& body) {
    Write(relPath, RenderPage({title, body, RootPrefix(relPath), false}));
  }
  const std::string& error() const { return error_; }

 private:
  fs::path dir_;
  std::string error_;
};

// Keeps "/" but escapes every other byte outside the plain set, so a link to a Chinese folder name
// carries its UTF-8 bytes as %XX escapes.
std::string Href(std::string_view path) { return PercentEncode(path, true); }

std::string Paragraphs(const std::vector<std::string>& paragraphs) {
  std::string out;
  for (const auto& p : paragraphs) out += "<p>" + EscapeHtml(p) + "</p>\n";
  return out;
}

// A missing source becomes a line in report.missing plus an empty text, so the parser that follows
// sees no content rather than an error.
std::string ReadSource(const fs::path& file, BuildReport& report, std::string_view what) {
  auto text = ReadWholeFile(file);
  if (!text) {
    report.missing.push_back(std::string(what) + ": " + file.string() + " does not exist yet");
    return "";
  }
  return *text;
}

// The page of one article, with the links to its neighbours that exist.
std::string ArticleBodyHtml(const std::string& crumbs, const std::string& title, const ArticleBody& body,
                            const std::string& prevHref, const std::string& prevTitle,
                            const std::string& nextHref, const std::string& nextTitle,
                            const std::string& note) {
  std::string html = "<nav class=\"crumbs\">" + crumbs + "</nav>\n<article class=\"article\">\n<h1>" +
                     EscapeHtml(title) + "</h1>\n";
  if (!body.heading.empty()) html += "<p class=\"subtitle\">" + EscapeHtml(body.heading) + "</p>\n";
  html += Paragraphs(body.paragraphs);
  if (!note.empty()) html += "<p class=\"note\">" + note + "</p>\n";
  html += "</article>\n<nav class=\"pager\">";
  // An empty href gives an empty span, which keeps the pager's previous and next slots in their
  // places.
  html += prevHref.empty()
              ? "<span></span>"
              : "<a class=\"prev\" href=\"" + prevHref + "\">‹ " + EscapeHtml(prevTitle) + "</a>";
  html += nextHref.empty()
              ? "<span></span>"
              : "<a class=\"next\" href=\"" + nextHref + "\">" + EscapeHtml(nextTitle) + " ›</a>";
  html += "</nav>\n";
  return html;
}

constexpr const char* kHealthNote =
    "文中的建议只是一般性的参考，每个宝宝都不一样。宝宝发热、精神不好、吃奶明显减少或有其他让您担心的情况，"
    "请及时带宝宝就医。";

void BuildParenting(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  Problems problems;
  const std::string titlesText =
      ReadSource(o.sources / "reference" / "parenting_titles.txt", report, "parenting titles");
  const auto categories = ParseParentingTitles(titlesText, "parenting_titles.txt", problems);
  std::string contents =
      "<h1>育儿知识</h1>\n<p class=\"lead\">从新生儿护理到喂养、玩具和潜能开发，按类别整理的育儿文章。</p>\n";
  const std::string kf = std::string(kKnowledgeFolder) + "/";
  for (std::size_t c = 0; c < categories.size(); ++c) {
    const auto& cat = categories[c];
    // Category files are numbered from 1 with two digits: the first category reads
    // parenting/01.txt and the tenth reads parenting/10.txt.
    const std::string file =
        std::string("parenting/") + (c + 1 < 10 ? "0" : "") + std::to_string(c + 1) + ".txt";
    const std::string text = ReadSource(o.sources / "site" / "articles" / file, report, cat.name + " bodies");
    const int count = static_cast<int>(cat.titles.size());
    // Bodies are keyed by article number 1..count. A number without a body becomes a pending entry
    // in the contents and a line in report.missing.
    const auto bodies = ParseArticleBodies(text, file, 1, count, problems);
    report.parentingTitles += count;
    std::vector<int> missing;
    contents += "<section class=\"card toc\" id=\"c" + std::to_string(c + 1) + "\">\n<h2>" +
                EscapeHtml(cat.name) + "</h2>\n<ol>\n";
    for (int n = 1; n <= count; ++n) {
      const std::string& title = cat.titles[n - 1];
      auto it = bodies.find(n);
      if (it == bodies.end()) {
        missing.push_back(n);
        contents += "<li class=\"pending\">" + EscapeHtml(title) + "</li>\n";
        continue;
      }
      // A neighbour link appears only when that neighbour's body exists. Titles are indexed from
      // zero, so article n's previous title is titles[n - 2] and its next is titles[n].
      auto prev = bodies.find(n - 1);
      auto next = bodies.find(n + 1);
      const std::string crumbs = "<a href=\"../parenting.htm\">育儿知识</a> › <a href=\"../parenting.htm#c" +
                                 std::to_string(c + 1) + "\">" + EscapeHtml(cat.name) + "</a>";
      w.Page(kf + cat.folder + "/" + std::to_string(n) + ".htm", title,
             ArticleBodyHtml(
                 crumbs, title, it->second, prev != bodies.end() ? std::to_string(n - 1) + ".htm" : "",
                 n > 1 ? cat.titles[n - 2] : "", next != bodies.end() ? std::to_string(n + 1) + ".htm" : "",
                 n < count ? cat.titles[n] : "", kHealthNote));
      ++report.parentingPages;
      // The generated daily titles differ only in their day: the contents show the day and its topic.
      std::string shown = title;
      // Strips a leading "<category name> - ": with category X, "X - Day 3" shows as "Day 3". The
      // 3 is the length of " - ".
      if (shown.rfind(cat.name + " - ", 0) == 0) shown = shown.substr(cat.name.size() + 3);
      // The body's heading is added as a topic only when the prefix was stripped, so a title shown
      // whole gets no second heading.
      contents += "<li><a href=\"" + Href(cat.folder + "/" + std::to_string(n) + ".htm") + "\">" +
                  EscapeHtml(shown) + "</a>" +
                  (it->second.heading.empty() || shown == title
                       ? std::string()
                       : " <span class=\"topic\">" + EscapeHtml(it->second.heading) + "</span>") +
                  "</li>\n";
    }
    contents += "</ol>\n</section>\n";
    if (!missing.empty()) {
      report.missing.push_back(cat.name + " (/" + cat.folder + "/): no body for " + NumberRanges(missing));
    }
  }
  w.Page(kf + "parenting.htm", "育儿知识", contents);
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

void BuildNaming(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  Problems problems;
  const auto titles =
      ParseNamingTitles(ReadSource(o.sources / "reference" / "naming_titles.txt", report, "naming titles"));
  const int count = static_cast<int>(titles.size());
  // Naming articles carry page numbers from kFirstNamingPage to last, one per title. A title's
  // index is its page minus kFirstNamingPage, so page kFirstNamingPage + 2 uses titles[2].
  const int last = kFirstNamingPage + count - 1;
  const std::string text =
      ReadSource(o.sources / "site" / "articles" / "naming.txt", report, "naming bodies");
  const auto bodies = ParseArticleBodies(text, "naming.txt", kFirstNamingPage, last, problems);
  report.namingTitles = count;
  std::string contents =
      "<h1>取名知识</h1>\n<p class=\"lead\">起名的讲究、用字的学问、姓名学的基础知识。</p>\n"
      "<section class=\"card toc\">\n<ol class=\"plain\">\n";
  std::vector<int> missing;
  const std::string folder = std::string(kKnowledgeFolder) + "/取名知识/";
  for (int page = kFirstNamingPage; page <= last; ++page) {
    const std::string& title = titles[page - kFirstNamingPage];
    auto it = bodies.find(page);
    if (it == bodies.end()) {
      missing.push_back(page);
      contents += "<li class=\"pending\">" + EscapeHtml(title) + "</li>\n";
      continue;
    }
    auto prev = bodies.find(page - 1);
    auto next = bodies.find(page + 1);
    w.Page(folder + std::to_string(page) + ".htm", title,
           ArticleBodyHtml("<a href=\"../naming.htm\">取名知识</a>", title, it->second,
                           prev != bodies.end() ? std::to_string(page - 1) + ".htm" : "",
                           page > kFirstNamingPage ? titles[page - 1 - kFirstNamingPage] : "",
                           next != bodies.end() ? std::to_string(page + 1) + ".htm" : "",
                           page < last ? titles[page + 1 - kFirstNamingPage] : "", ""));
    ++report.namingPages;
    // The link is relative to naming.htm, which lies one folder above the article pages it lists.
    contents += "<li><a href=\"" + Href("取名知识/" + std::to_string(page) + ".htm") + "\">" +
                EscapeHtml(title) + "</a></li>\n";
  }
  contents += "</ol>\n</section>\n";
  w.Page(std::string(kKnowledgeFolder) + "/naming.htm", "取名知识", contents);
  if (!missing.empty())
    report.missing.push_back("取名知识 (/取名知识/): no body for " + NumberRanges(missing));
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

std::string SurnameSearchForm(std::string_view action) {
  return "<form class=\"search\" action=\"" + std::string(action) +
         "\" method=\"get\"><label for=\"q\">姓：</label><input id=\"q\" name=\"q\" "
         "placeholder=\"例如：王、欧阳\">"
         "<button type=\"submit\">查找</button></form>\n";
}

void BuildSurnames(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  Problems problems;
  const auto pairs = ParseBarPairs(ReadSource(o.sources / "site" / "surnames.txt", report, "surnames"),
                                   "surnames.txt", problems);
  std::vector<std::pair<std::string, std::string>> surnames;
  std::string list;
  for (const auto& [surname, origin] : pairs) {
    auto gbk = Utf8ToGbk(surname);
    // A surname must convert to GBK, hold no blank, slash, backslash, dot, "|", "?", "#", "%" or
    // "&", and take at most 12 bytes of UTF-8. It becomes a file name, part of a link and an entry
    // in the blank-separated list. A rejected one is reported and skipped.
    if (!gbk || surname.find_first_of(" \t/\\.|?#%&") != std::string::npos || surname.size() > 12) {
      problems.push_back("surnames.txt: \"" + surname + "\" cannot be a surname of the list");
      continue;
    }
    if (!list.empty()) list += " ";
    // The list written below holds the GBK form of each accepted surname, separated by single
    // blanks.
    list += *gbk.text;
    surnames.emplace_back(surname, origin);
  }
  report.surnames = static_cast<int>(surnames.size());
  // Fewer than 300 is only reported; the build goes on with the surnames it has.
  if (surnames.size() < 300) {
    report.missing.push_back("surnames: " + std::to_string(surnames.size()) +
                             " with their origins, 300 wanted (the program needs at least 101)");
  }
  const std::string dir = std::string(kKnowledgeFolder) + "/name/";
  w.Write(std::string(kKnowledgeFolder) + std::string(kSurnameList), list);
  std::string grid = "<ul class=\"surname-grid\">\n";
  for (std::size_t i = 0; i < surnames.size(); ++i) {
    const auto& [s, origin] = surnames[i];
    grid += "<li><a href=\"" + Href(s + ".htm") + "\">" + EscapeHtml(s) + "</a></li>\n";
    std::string body = "<nav class=\"crumbs\"><a href=\"all.htm\">全部姓氏</a> › " + EscapeHtml(s) +
                       "</nav>\n<article class=\"article surname\">\n<h1><span class=\"seal\">" +
                       EscapeHtml(s) + "</span>" + EscapeHtml(s) + "姓的起源</h1>\n<p>" + EscapeHtml(origin) +
                       "</p>\n</article>\n";
    body += "<nav class=\"pager\">";
    // Each surname page links to its neighbours in the order of the source file.
    body += i > 0 ? "<a class=\"prev\" href=\"" + Href(surnames[i - 1].first + ".htm") + "\">‹ " +
                        EscapeHtml(surnames[i - 1].first) + "姓</a>"
                  : "<span></span>";
    body += i + 1 < surnames.size() ? "<a class=\"next\" href=\"" + Href(surnames[i + 1].first + ".htm") +
                                          "\">" + EscapeHtml(surnames[i + 1].first) + "姓 ›</a>"
                                    : "<span></span>";
    body += "</nav>\n" + SurnameSearchForm("search");
    w.Page(dir + s + ".htm", s + "姓的起源", body);
  }
  grid += "</ul>\n";
  w.Page(std::string(kKnowledgeFolder) + std::string(kAllSurnamesPage), "全部姓氏",
         "<h1>全部姓氏</h1>\n<p class=\"lead\">共收录 " + std::to_string(surnames.size()) +
             " 个姓氏，点击姓氏查看它的来历。</p>\n" + SurnameSearchForm("search") + grid);
  // The page the program shows for a surname it does not know.
  std::string common = "<ul class=\"surname-grid\">\n";
  // The index shows at most the first 60 surnames in source order; the button below leads to the
  // full list.
  for (std::size_t i = 0; i < surnames.size() && i < 60; ++i) {
    common += "<li><a href=\"" + Href("name/" + surnames[i].first + ".htm") + "\">" +
              EscapeHtml(surnames[i].first) + "</a></li>\n";
  }
  common += "</ul>\n";
  // From the knowledge folder's index, "name/search" reaches the same search address that the
  // surname pages reach with "search" from inside name/.
  w.Page(std::string(kKnowledgeFolder) + "/index.htm", "姓氏起源",
         "<h1>姓氏起源</h1>\n<p "
         "class=\"lead\">姓氏记录着家族从哪里来。有的源于远古部落的图腾，有的来自封国和封地，"
         "有的取自祖先的名字、官职或职业。下面是常见的姓氏，也可以直接查找。</"
         "p>\n<p>在取名软件里输入的姓氏如果没有"
         "收录，或者前后多了空格，就会来到这一页。</p>\n" +
             SurnameSearchForm("name/search") + common +
             "<p><a class=\"button\" href=\"name/all.htm\">查看全部 " + std::to_string(surnames.size()) +
             " 个姓氏</a></p>\n");
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

void BuildDreams(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  Problems problems;
  const auto pairs =
      ParseBarPairs(ReadSource(o.sources / "site" / "dreams.txt", report, "dreams"), "dreams.txt", problems);
  std::vector<DreamEntry> entries;
  std::set<std::string> known;
  // A pair enters the dream book only when both keyword and meaning convert to GBK. known keeps
  // the UTF-8 keyword so it can be compared with the keyword tree below.
  for (const auto& [keyword, meaning] : pairs) {
    auto k = Utf8ToGbk(keyword);
    auto m = Utf8ToGbk(meaning);
    if (!k || !m) {
      problems.push_back("dreams.txt: \"" + keyword + "\" has characters GBK lacks");
      continue;
    }
    entries.push_back({*k.text, *m.text});
    known.insert(keyword);
  }
  w.Write(kDreamBook, DreamBook(std::move(entries)).Compose());
  std::string page =
      "<h1>周公解梦</h1>\n<p "
      "class=\"lead\">按分类浏览梦境，或在下面输入梦见的人、物或景象。解梦是流传已久的民俗，"
      "读来有趣，仅供参考。</p>\n<form class=\"search\" action=\"../dream\" method=\"get\"><label for=\"q\">"
      "做梦的内容：</label><input id=\"q\" name=\"q\"><button type=\"submit\">搜索</button></form>\n";
  std::set<std::string> counted;
  std::vector<std::string> missing;
  // The program's own keyword tree, so the index and the dream window agree.
  for (const auto& cat : DreamCategories()) {
    page += "<section class=\"card\">\n<h2>" + Utf8(cat.name) + "</h2>\n<ul class=\"keyword-list\">\n";
    for (const std::string& k : SplitDreamKeywords(cat.keywords)) {
      const std::string kw = Utf8(k);
      // Each link carries the percent-encoded UTF-8 keyword as the q value of ../dream.
      page += "<li><a href=\"../dream?q=" + PercentEncode(kw) + "\">" + EscapeHtml(kw) + "</a></li>\n";
      // A keyword listed under several categories gets a link in each but is counted once. With A
      // and B in one category and A again in another, dreamKeywords ends at 2.
      if (!counted.insert(kw).second) continue;
      ++report.dreamKeywords;
      if (known.count(kw)) {
        ++report.dreamKeywordsCovered;
      } else {
        missing.push_back(kw);
      }
    }
    page += "</ul>\n</section>\n";
  }
  w.Page("dream/index.htm", "周公解梦", page);
  if (!missing.empty()) {
    std::string line = "dreams: no interpretation for " + std::to_string(missing.size()) + " keywords:";
    for (const auto& k : missing) line += " " + k;
    report.missing.push_back(line);
  }
  report.problems.insert(report.problems.end(), problems.begin(), problems.end());
}

// The title of a page fragment: the text of its first <h1>, tags removed.
std::string FragmentTitle(std::string_view html) {
  // Falls back to the fixed title when no "<h1" is found or the heading is never closed. Tags
  // inside the heading are dropped, so "<h1 class=t>About <em>us</em></h1>" gives "About us".
  const std::size_t a = html.find("<h1");
  if (a == std::string_view::npos) return "Qorvel取名";
  const std::size_t b = html.find('>', a);
  const std::size_t e = html.find("</h1>", b);
  if (b == std::string_view::npos || e == std::string_view::npos) return "Qorvel取名";
  std::string title;
  bool inTag = false;
  for (char c : html.substr(b + 1, e - b - 1)) {
    if (c == '<') inTag = true;
    if (!inTag) title.push_back(c);
    if (c == '>') inTag = false;
  }
  return title;
}

void CopyPages(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  const fs::path dir = o.sources / "site" / "pages";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    report.missing.push_back("pages: " + dir.string() + " does not exist yet");
    return;
  }
  // The walk stops at its first error; pages already written stay in the build.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string rel = fs::relative(it->path(), dir).generic_string();
    // Hidden files, files in hidden folders and Markdown notes are not published.
    if (rel.front() == '.' || rel.find("/.") != std::string::npos || it->path().extension() == ".md")
      continue;
    // A file that cannot be read is written empty.
    const auto content = ReadWholeFile(it->path()).value_or("");
    // Only .htm fragments are wrapped in the page layout, titled by their first heading and with
    // each "{root}" replaced by the prefix back to the site root. Other files are copied byte for
    // byte.
    if (it->path().extension() == ".htm") {
      const std::string root = RootPrefix(rel);
      w.Write(rel,
              RenderPage({FragmentTitle(content), ReplaceAligned(content, "{root}", root), root, false}));
    } else {
      w.Write(rel, content);
    }
  }
  // Required pages are looked for in the sources after the copy; a missing one is only reported.
  const std::string_view required_pages[] = {"index.htm", "style.css", kNewsPage, kAboutPage, kUpdatePage};
  for (std::string_view required : required_pages) {
    if (!fs::exists(dir / fs::path(std::string(required)))) {
      report.missing.push_back("pages: " + std::string(required));
    }
  }
}

// The program's pictures of docs/ (beside the sources) under screenshots/,
// where software centres fetch the ones the AppStream entry names.
void CopyScreenshots(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  // docs/ sits beside the sources folder; lexically_normal folds the ".." so the reported path
  // reads plainly.
  const fs::path dir = (o.sources / ".." / "docs").lexically_normal();
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    report.missing.push_back("screenshots: " + dir.string() + " does not exist");
    return;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
    const fs::path& file = entry.path();
    // Only regular, non-hidden .png files at the top of docs/ are copied; subfolders are not
    // entered.
    if (!entry.is_regular_file() || file.extension() != ".png" || file.filename().string().front() == '.') continue;
    const auto content = ReadWholeFile(file);
    if (content) w.Write("screenshots/" + file.filename().string(), *content);
  }
}

// The tutorial pages, their videos and the list of them; returns the
// configuration's "title|address" entries of the topics that have both a
// text and a video.
std::vector<std::string> BuildTutorials(const BuildOptions& o, SiteWriter& w, BuildReport& report) {
  const fs::path dir = o.sources / "site" / "tutorials";
  std::vector<std::string> entries;
  std::string cards;
  // A topic needs its text and a non-empty video. Without text it is reported missing. Without a
  // video it is pending and gets no page, no card and no configuration entry.
  for (const Tutorial& t : Tutorials()) {
    const std::string page(t.page);
    const auto text = ReadWholeFile(dir / (page + ".htm"));
    if (!text) {
      report.missing.push_back("tutorial text tutorials/" + page + ".htm");
      continue;
    }
    const std::string videoPath = "videos/" + page + ".webm";
    const auto video = ReadWholeFile(dir / videoPath);
    if (!video || video->empty()) {
      report.pending.push_back("tutorial video tutorials/" + videoPath + " (scripts/record_tutorials.sh " +
                               page + " records it)");
      continue;
    }
    w.Write("tutorials/" + videoPath, *video);
    const std::string title = EscapeHtml(t.title);
    // The src is relative to the page, which lies in tutorials/ with its video written under
    // tutorials/videos/.
    w.Page("tutorials/" + page + ".htm", std::string(t.title),
           "<div class=\"player\"><video src=\"" + videoPath +
               "\" width=\"980\" height=\"740\" controls autoplay muted playsinline preload=\"auto\">"
               "你的浏览器放不了这段视频（WebM 格式）。</video></div>\n<h1>" +
               title + "</h1>\n" + ReplaceAligned(*text, "{root}", "../"));
    cards += "  <section class=\"card\"><h2>" + title + "</h2><p>" + EscapeHtml(t.summary) +
             "</p><p><a href=\"" + page + ".htm\">观看视频 ›</a></p></section>\n";
    // The address is built from the base given for the site, so the configuration points at the
    // published copy.
    entries.push_back(std::string(t.title) + "|" + o.base + "/tutorials/" + page + ".htm");
  }
  w.Page("tutorials/index.htm", "视频教学",
         "<h1>视频教学</h1>\n<p "
         "class=\"lead\">每段视频都是软件自己演示一项功能：跟着画面下方的字幕一步步做就行。"
         "在软件里点击主菜单的“视频教学”或首页的“视频教学”按钮，也能打开这些视频。</p>\n" +
             (cards.empty() ? std::string("<p class=\"notice\">视频正在录制中，请稍后再来。</p>\n")
                            : "<div class=\"grid\">\n" + cards + "</div>\n"));
  return entries;
}

// Puts a finished build in place: swaps it with the old site in one step
// when there is one, so a running server never sees a half-built site.
bool ReplaceFolder(const fs::path& built, const fs::path& target, std::string& error) {
  std::error_code ec;
  if (fs::exists(target, ec)) {
    // RENAME_EXCHANGE swaps the two folders in one step. Afterwards the old site sits at built's
    // path and is deleted.
    if (::renameat2(AT_FDCWD, built.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
      fs::remove_all(built, ec);
      return true;
    }
    // File systems without the exchange: move the old folder aside first.
    const fs::path old = target.string() + ".old";
    // A ".old" folder left from an earlier run is deleted first so the rename can take its name.
    fs::remove_all(old, ec);
    fs::rename(target, old, ec);
    if (ec) {
      error = "cannot move " + target.string() + " aside: " + ec.message();
      return false;
    }
    fs::rename(built, target, ec);
    if (ec) {
      // If the new site cannot take the target's name, the old one is moved back so the target is
      // not left missing.
      fs::rename(old, target, ec);
      error = "cannot rename " + built.string() + " to " + target.string();
      return false;
    }
    fs::remove_all(old, ec);
    return true;
  }
  fs::rename(built, target, ec);
  if (ec) error = "cannot rename " + built.string() + " to " + target.string() + ": " + ec.message();
  return !ec;
}

}  // namespace

// Each tutorial's title, page name and summary. The page name gives both tutorials/<page>.htm and
// tutorials/videos/<page>.webm.
const std::vector<Tutorial>& Tutorials() {
  static const std::vector<Tutorial> list = {
      {"取名入门：三步生成好名字", "naming", "填好姓氏、性别和名字个数，一键生成一批带评分的名字。"},
      {"诗词取名：从古诗里挑字", "poetry", "选一首喜欢的诗，勾出能用的字，从诗句里起名。"},
      {"姓名评分：读懂测评报告", "evaluation", "输入任何一个名字，看五格、三才、星座和解读。"},
      {"宝宝小名：轻松挑个乳名", "nicknames", "叠字、小字头、儿字尾，按类型挑选可爱的小名。"},
      {"生辰八字：查看出生时辰", "birth-chart", "选择出生时间，看农历日期、四柱、五行和纳音。"},
      {"喜欢的名字：收藏、比较与打印", "liked-names", "收藏中意的名字，逐个比较，打印带给家人。"},
      {"缘分取名：抽八个高分名字", "fate", "不设条件，随手抽一组九十分以上的名字。"},
      {"换肤中心：换个喜欢的样子", "skins", "纯色皮肤、图片皮肤和窗口透明度。"},
  };
  return list;
}

std::string ComposeConfigDocument(std::string_view base, std::string_view poolVersionUtf8,
                                  const std::vector<std::string>& videos) {
  const std::string b(base);
  // Writes a marker line and then "key[value]" lines, converted to GBK at the end. BuildSite
  // treats an empty result as text GBK cannot hold.
  std::string doc = Utf8(BuiltinText(TextRole::CloudConfigMarker)) + "\n";
  doc += "# Qorvel取名 云端配置：由站点生成程序写出，请勿手工修改。\n";
  doc += "育儿知识地址[" + b + "/" + std::string(kKnowledgeFolder) + "]\n";
  doc += "周公解梦[" + b + std::string(kDreamLookup) + "?q={关键词}]\n";
  doc += "新闻地址[" + b + "/" + std::string(kNewsPage) + "]\n";
  doc += "关于我们[" + b + "/" + std::string(kAboutPage) + "]\n";
  // 版本号 first: its tag is also the tail of the next two.
  const std::string version = Utf8(BuiltinText(TextRole::VersionText));
  doc += "版本号[" + version + "]\n";
  doc += "备用版本号[" + version + "]\n";
  doc += "更新地址[" + b + "/" + std::string(kUpdatePage) + "]\n";
  doc += "工具栏文本[欢迎使用Qorvel取名 · 名字是送给孩子的第一份礼物]\n";
  doc += "云数据库[" + b + "/" + std::string(kPoolFile) + "]\n";
  doc += "云数据库_版本号[" + std::string(poolVersionUtf8) + "]\n";
  // One entry per finished tutorial, in the order Tutorials lists them.
  for (const auto& v : videos) doc += "教学视频[" + v + "]\n";
  return Gbk(doc);
}

bool ReadPoolSources(const fs::path& dir, NamePools& pools, std::string& version, std::string& error) {
  // Every pool must exist, parse into names GBK can hold, and hold at least one name. The first
  // failure stops the reading with a message naming the file and, for a bad name, its line.
  for (PoolKind kind : {PoolKind::BoyOneChar, PoolKind::GirlOneChar, PoolKind::BoyTwoChar,
                        PoolKind::GirlTwoChar, PoolKind::Nickname}) {
    const fs::path file = dir / std::string(PoolFileName(kind));
    const auto text = ReadWholeFile(file);
    if (!text) {
      error = file.string() + " does not exist yet";
      return false;
    }
    int badLine = 0;
    const auto names = ParsePoolLines(*text, badLine);
    if (!names) {
      error = file.string() + ":" + std::to_string(badLine) + ": not a name GBK can hold";
      return false;
    }
    if (names->empty()) {
      error = file.string() + " holds no names";
      return false;
    }
    pools.Get(kind) = JoinBarList(*names);
  }
  const std::string versionText = ReadWholeFile(dir / "version.txt").value_or("");
  // Only the first content line is looked at. It is kept when it converts to GBK and holds no
  // bracket, since it is written between the brackets of a configuration entry.
  for (auto [n, line] : ContentLines(versionText)) {
    if (line.find_first_of("[]") == std::string_view::npos && Utf8ToGbk(line)) version = std::string(line);
    break;
  }
  if (version.empty()) {
    error = (dir / "version.txt").string() + " holds no version";
    return false;
  }
  return true;
}

BuildReport BuildSite(const BuildOptions& o) {
  BuildReport report;
  std::error_code ec;
  if (!fs::is_directory(o.sources, ec)) {
    report.error = "the sources folder " + o.sources.string() + " does not exist";
    return report;
  }
  fs::path out = o.out;
  // Drops trailing separators: "site/" has no file name, so it becomes "site". A bare root stops
  // the loop and is refused below.
  while (out.has_filename() == false && out.has_parent_path() && out != out.parent_path())
    out = out.parent_path();
  if (out.empty() || !out.has_filename()) {
    report.error = "give an output folder";
    return report;
  }
  // Only a folder a build wrote is ever replaced: never sources or a home folder.
  if (fs::exists(out, ec) &&
      (!fs::is_directory(out, ec) ||
       (!fs::is_empty(out, ec) && !fs::exists(out / std::string(kConfigDocument), ec)))) {
    report.error = out.string() + " exists and is not a site this command built; give a new folder";
    return report;
  }
  // The build goes to a sibling "<out>.tmp" that ReplaceFolder later renames into place. A
  // leftover from an earlier build is deleted first.
  const fs::path tmp = out.string() + ".tmp";
  fs::remove_all(tmp, ec);
  fs::create_directories(tmp, ec);
  if (ec) {
    report.error = "cannot create " + tmp.string() + ": " + ec.message();
    return report;
  }
  SiteWriter w(tmp);
  CopyPages(o, w, report);
  CopyScreenshots(o, w, report);

  NamePools pools;
  std::string poolError;
  // Without pools, the pool file is not written and the configuration carries an empty pool
  // version.
  if (ReadPoolSources(o.sources / "pools", pools, report.poolVersion, poolError)) {
    w.Write(kPoolFile, EncryptPoolFile(ComposePoolText(Gbk(report.poolVersion), pools)));
  } else {
    report.missing.push_back("name pools: " + poolError);
    report.poolVersion.clear();
  }
  const std::vector<std::string> videos = BuildTutorials(o, w, report);
  report.videos = static_cast<int>(videos.size());
  // The configuration is written before the generated pages, but nothing is published until every
  // write has succeeded.
  const std::string config = ComposeConfigDocument(o.base, report.poolVersion, videos);
  if (config.empty()) {
    report.error = "the configuration document cannot be written in GBK (look at --base)";
    fs::remove_all(tmp, ec);
    return report;
  }
  w.Write(kConfigDocument, config);

  BuildParenting(o, w, report);
  BuildNaming(o, w, report);
  BuildSurnames(o, w, report);
  BuildDreams(o, w, report);

  // One write error anywhere discards the whole temporary build.
  if (!w.error().empty()) {
    report.error = w.error();
    fs::remove_all(tmp, ec);
    return report;
  }
  if (!ReplaceFolder(tmp, out, report.error)) return report;
  report.ok = true;
  return report;
}

}  // namespace qorvel::publisher
