/*
 * Answers HTTP requests from a site directory. Answer checks the request head (target bytes,
 * header names and values, Host count, body framing) and reduces an absolute-form target to its
 * path. It then calls Handle and adds validators, a 304 for a fresh conditional request, and at
 * most one byte range. Handle refuses methods other than GET and HEAD and routes two query pages:
 * a dream lookup answered in GBK and a surname search. Every other path is tried first by an
 * openat2 fast path that serves small settled files from an in-memory copy, and otherwise goes
 * through the full site resolution. The dream book and the kept copies are shared across threads
 * under their own mutexes; plainOpens_ switches the fast path off for good once the kernel refuses
 * openat2.
 */
#include "publisher/publisher.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/files.h"
#include "base/gbk_text.h"
#include "publisher/html_page.h"
#include "publisher/request_path.h"
#include "publisher/site_layout.h"

namespace qorvel::publisher {

namespace fs = std::filesystem;

namespace {

// ReadSiteFile refuses any file above this size (64 << 20 = 67,108,864 bytes), since it reads the
// whole file into memory.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

struct StatusWords {
  int status;
  const char* title;
  const char* advice;
};

constexpr const char* kLostAdvice =
    "您要找的页面不在这里。请从上方的导航重新选择，或返回<a href=\"/index.htm\">首页</a>。";
constexpr const char* kFailedAdvice =
    "这个请求没有完成。请从上方的导航重新选择，或返回<a href=\"/index.htm\">首页</a>。";

// ErrorReply looks statuses up here; one not listed, such as 431, keeps the generic title and the
// failed-request advice set before its loop.
constexpr StatusWords kStatusWords[] = {
    {400, "请求无法识别", kFailedAdvice},       {403, "禁止访问", kLostAdvice},
    {404, "页面不存在", kLostAdvice},           {405, "不支持的请求方法", kFailedAdvice},
    {413, "请求内容过大", kFailedAdvice},       {414, "请求地址过长", kFailedAdvice},
    {416, "请求的范围无法提供", kFailedAdvice}, {500, "服务器出错了", kFailedAdvice},
};

// The heading is the number followed by the table's title, and it appears both as the page title
// and as its h1.
Reply ErrorReply(int status) {
  const char* title = "出错了";
  const char* advice = kFailedAdvice;
  for (const auto& w : kStatusWords) {
    if (w.status == status) {
      title = w.title;
      advice = w.advice;
    }
  }
  Reply r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  const std::string heading = std::to_string(status) + " " + title;
  r.body = RenderPage({heading, "<h1>" + heading + "</h1>\n<p>" + advice + "</p>", "/", false});
  return r;
}

// The parts of `text` between the separators, empty ones included.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // An empty text gives one empty part, and a trailing separator gives a trailing empty part:
  // "a,,b," splits into "a", "", "b", "".
  std::vector<std::string_view> parts;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(separator, start);
    if (end == std::string_view::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

// The value of `name` in a query string; nothing when it is malformed. An
// absent name gives an empty value and sets `present` false.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name, bool& present) {
  // Empty pairs such as those in "&&" are skipped. A pair without '=' is a key with an empty
  // value. The first occurrence wins, so "q=a&q=b" gives "a". Any pair that fails to decode makes
  // the whole query malformed, even after a match has been found.
  present = false;
  std::string value;
  for (const std::string_view pair : Split(query, '&')) {
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const auto key = PercentDecode(pair.substr(0, eq), true);
    const auto val =
        PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
    if (!key || !val) return std::nullopt;
    if (*key == name && !present) {
      present = true;
      value = *val;
    }
  }
  return value;
}

// Strips spaces, tabs and the three-byte ideographic space from both ends, repeatedly, so
// "\xE3\x80\x80 x\t" gives "x".
std::string TrimUtf8Blanks(std::string_view s) {
  static const std::string_view kWide = "\xE3\x80\x80";  // U+3000
  for (;;) {
    if (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
      s.remove_prefix(1);
    } else if (s.substr(0, 3) == kWide) {
      s.remove_prefix(3);
    } else {
      break;
    }
  }
  for (;;) {
    if (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
      s.remove_suffix(1);
    } else if (s.size() >= 3 && s.substr(s.size() - 3) == kWide) {
      s.remove_suffix(3);
    } else {
      break;
    }
  }
  return std::string(s);
}

// The subject goes through EscapeHtml because it sits inside a quoted value attribute. The form
// submits to the relative "dream" page.
std::string DreamSearchForm(std::string_view subject) {
  return "<form class=\"search\" action=\"dream\" method=\"get\">\n<label for=\"q\">做梦的内容：</label>"
         "<input id=\"q\" name=\"q\" value=\"" +
         EscapeHtml(subject) +
         "\" placeholder=\"例如：手、婴儿、雨\"><button type=\"submit\">搜索</button>\n</form>\n";
}

}  // namespace

// The extension is compared in lower case, so "A.HTM" is HTML. Text files are labelled GBK, the
// other text types UTF-8, and an unknown extension is sent as a byte stream.
std::string ContentTypeFor(const fs::path& file) {
  const std::string ext = AsciiLower(file.extension().string());
  if (ext == ".htm" || ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".txt") return "text/plain; charset=GBK";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".ico") return "image/x-icon";
  if (ext == ".webm") return "video/webm";
  return "application/octet-stream";
}

// root_ is assigned only when siteDir canonicalizes to an existing directory; it is not set
// anywhere else in this constructor.
Publisher::Publisher(const fs::path& siteDir) {
  std::error_code ec;
  fs::path root = fs::canonical(siteDir, ec);
  if (!ec && fs::is_directory(root, ec)) root_ = root;
}

// The write time is read before the lock is taken. The book is parsed again when none is loaded or
// the time differs. A stat error leaves an empty book and a zero time, so the next appearance of
// the file is parsed. Callers hold a shared_ptr, which keeps their snapshot alive while another
// thread replaces it.
std::shared_ptr<const DreamBook> Publisher::Dreams() const {
  const fs::path file = root_ / fs::path(std::string(kDreamBook));
  std::error_code ec;
  const auto time = fs::last_write_time(file, ec);
  std::lock_guard<std::mutex> lock(dreamMutex_);
  if (ec) {
    dreams_ = std::make_shared<const DreamBook>();
    dreamsTime_ = {};
  } else if (!dreams_ || time != dreamsTime_) {
    dreams_ = std::make_shared<const DreamBook>(DreamBook::Parse(ReadSiteFile(file).value_or("")));
    dreamsTime_ = time;
  }
  return dreams_;
}

// A malformed query gives 400. A query without q redirects to the relative "dream/". An empty q
// still searches.
Reply Publisher::DreamLookup(std::string_view query) const {
  bool present = false;
  const auto q = QueryValue(query, "q", present);
  if (!q) return ErrorReply(400);
  if (!present) {
    Reply r;
    r.status = 301;
    r.headers.emplace_back("Location", "dream/");
    return r;
  }
  const auto book = Dreams();
  std::vector<const DreamEntry*> found;
  std::string subject;  // UTF-8, as shown
  // The GBK readings are tried in order. The subject shown is the first reading, or the trimmed
  // reading that found entries.
  for (const auto& reading : GbkReadings(*q)) {
    found = book->Lookup(reading);
    if (subject.empty()) subject = Utf8(reading);
    if (!found.empty()) {
      subject = Utf8(TrimBlanks(reading));
      break;
    }
  }
  std::string body;
  std::string title;
  if (found.empty()) {
    title = "周公解梦";
    body = "<h1>周公解梦</h1>\n<p class=\"notice\">没有找到相关解梦内容";
    // The quoted subject is added only when it is more than blanks.
    if (!TrimUtf8Blanks(subject).empty()) body += "：“" + EscapeHtml(subject) + "”";
    body +=
        "。</p>\n<p>可以换一个更简短的词再试，比如只输入梦中的主要人物、物品或景象（“手”“婴儿”“雨”），"
        "也可以在<a href=\"dream/index.htm\">解梦目录</a>中按分类查找。</p>\n";
  } else {
    title = "周公解梦：" + subject;
    body = "<h1>周公解梦：" + EscapeHtml(subject) + "</h1>\n";
    for (const DreamEntry* e : found) {
      body += "<section class=\"card dream\">\n<h2>梦见" + EscapeHtml(Utf8(e->keyword)) + "</h2>\n<p>" +
              EscapeHtml(Utf8(e->interpretation)) + "</p>\n</section>\n";
    }
    body +=
        "<p "
        "class=\"note\">解梦是流传已久的民俗说法，读来有趣，仅供参考；梦境多与白天的经历和心情有关。</p>\n";
  }
  body += DreamSearchForm(subject);
  Reply r;
  // The page is built in UTF-8 and converted whole to GBK, so its label must say GBK.
  r.contentType = "text/html; charset=GBK";
  const std::string html = RenderPage({title, body, "", true});
  auto gbk = Utf8ToGbk(html);
  if (!gbk) {
    // A subject GBK cannot hold: show the page without it.
    r.body = *Utf8ToGbk(RenderPage({"周公解梦",
                                    "<h1>周公解梦</h1>\n<p class=\"notice\">没有找到相关解梦内容。</p>\n" +
                                        DreamSearchForm(""),
                                    "", true}))
                  .text;
  } else {
    r.body = std::move(*gbk.text);
  }
  return r;
}

// Each UTF-8 reading of q is trimmed and tried in order as one file under the name folder; the
// first file that reads is returned whole. When none reads, a 404 page echoes the first trimmed
// reading, or asks for a surname when that is empty.
Reply Publisher::SurnameSearch(std::string_view query) const {
  bool present = false;
  const auto q = QueryValue(query, "q", present);
  if (!q) return ErrorReply(400);
  std::string shown;
  for (const auto& reading : Utf8Readings(*q)) {
    const std::string surname = TrimUtf8Blanks(reading);
    if (shown.empty()) shown = surname;
    // A reading that is empty, starts with a dot, or holds a slash or backslash is skipped, so it
    // stays a single name inside the folder.
    if (surname.empty() || surname.front() == '.' || surname.find_first_of("/\\") != std::string::npos)
      continue;
    auto content =
        ReadSiteFile(root_ / fs::path(std::string(kKnowledgeFolder)) / "name" / fs::path(surname + ".htm"));
    if (!content) continue;
    Reply r;
    r.contentType = "text/html; charset=utf-8";
    r.body = std::move(*content);
    return r;
  }
  Reply r;
  r.status = 404;
  r.contentType = "text/html; charset=utf-8";
  const std::string body =
      "<h1>查找姓氏</h1>\n<p class=\"notice\">" +
      (shown.empty() ? std::string("请输入要查找的姓氏。")
                     : "没有收录“" + EscapeHtml(shown) + "”这个姓氏。") +
      "</p>\n<p>请检查是否输入了完整的姓氏（复姓如“欧阳”“司马”请输入两个字），或者到"
      "<a href=\"all.htm\">全部姓氏</a>中查看。</p>\n"
      "<form class=\"search\" action=\"search\" method=\"get\"><label for=\"q\">姓：</label>"
      "<input id=\"q\" name=\"q\"><button type=\"submit\">查找</button></form>\n";
  r.body = RenderPage({"查找姓氏", body, "../../", false});
  return r;
}

// The target splits at its first '?': "/a%20b?x=1" gives the decoded path "/a b" and the query
// "x=1". The two query pages are matched on the decoded path; the full resolution gets the raw
// path.
Reply Publisher::Handle(std::string_view method, std::string_view target) const {
  if (method != "GET" && method != "HEAD") {
    Reply r = ErrorReply(405);
    r.headers.emplace_back("Allow", "GET, HEAD");
    return r;
  }
  const std::size_t mark = target.find('?');
  const std::string_view rawPath = target.substr(0, mark);
  const std::string_view query =
      mark == std::string_view::npos ? std::string_view() : target.substr(mark + 1);
  const auto path = PercentDecode(rawPath);
  if (!path || path->empty() || path->front() != '/') return ErrorReply(400);
  if (*path == kDreamLookup) return DreamLookup(query);
  if (*path == kSurnameSearch) return SurnameSearch(query);

  // A null from the fast path means either no file or a case left to the full resolution, which
  // then decides.
  if (auto file = OpenPlainSiteFile(*path)) return FileReply(std::move(file));

  const Resolution res = ResolveSitePath(root_, rawPath);
  if (res.status == 301) {
    Reply r;
    r.status = 301;
    // A redirect carries the original query, so "?x=1" follows the new location.
    r.headers.emplace_back("Location", res.redirect + (query.empty() ? "" : "?" + std::string(query)));
    return r;
  }
  if (res.status != 200) return ErrorReply(res.status);
  auto file = OpenSiteFile(res.file);
  if (!file) return ErrorReply(404);
  return FileReply(std::move(file));
}

// Reads a whole file only when PlaceInSite places it as a file in the site and it is at most
// kMaxFileBytes.
std::optional<std::string> Publisher::ReadSiteFile(const fs::path& file) const {
  fs::path real;
  if (PlaceInSite(root_, file, real) != Placement::File) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(real, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  return ReadWholeFile(real);
}

// A descriptor handed on with Release, or a kept copy built with -1, is not closed here.
OpenFile::~OpenFile() {
  if (fd_ >= 0) ::close(fd_);
}

namespace {

// Small files are kept in memory up to a total; a file is kept only once
// its last change is this far in the past, so that a change made since
// always shows in its change time.
constexpr std::uint64_t kKeptFileBytes = 64 * 1024;
// kKeptFileBytes caps each kept file at 64 KiB; this caps the sum of all kept files at 16 MiB.
constexpr std::size_t kKeptBytes = 16u << 20;
// Two seconds in nanoseconds: a file whose change time is 99 s, read at 100 s, gives 99e9 > 98e9
// and is not kept.
constexpr std::int64_t kSettledNs = 2'000'000'000;

// Seconds and nanoseconds as one count: {1 s, 500 ns} gives 1,000,000,500.
std::int64_t Nanos(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + static_cast<std::int64_t>(t.tv_nsec);
}

// The ETag is the hex inode, size and modification nanoseconds in quotes: inode 0x10, size 0x20
// and time 0x30 give "10-20-30" quoted. Last-Modified gets whole seconds only. fd is -1 for a kept
// copy.
std::shared_ptr<OpenFile> MakeOpenFile(int fd, const struct stat& st, std::string contentType,
                                       std::shared_ptr<const std::string> bytes) {
  char etag[80];
  std::snprintf(etag, sizeof etag, "\"%llx-%llx-%llx\"", static_cast<unsigned long long>(st.st_ino),
                static_cast<unsigned long long>(st.st_size),
                static_cast<unsigned long long>(Nanos(st.st_mtim)));
  return std::make_shared<OpenFile>(fd, static_cast<std::uint64_t>(st.st_size),
                                    static_cast<std::int64_t>(st.st_mtim.tv_sec), etag,
                                    std::move(contentType), std::move(bytes));
}

// A regular file's descriptor with its validators, or nothing (the
// descriptor then closed). `expected`, when given, is the file a stat found
// before the open: the open must have reached that same file.
std::shared_ptr<OpenFile> AdoptRegularFile(int fd, const fs::path& path, const struct stat* expected) {
  // fstat runs on the descriptor, so the checks apply to what was opened and not to whatever the
  // path names now.
  if (fd < 0) return nullptr;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (expected != nullptr && (st.st_dev != expected->st_dev || st.st_ino != expected->st_ino))) {
    ::close(fd);
    return nullptr;
  }
  return MakeOpenFile(fd, st, ContentTypeFor(path), nullptr);
}

// The same file, unchanged: identity, size, and modification and change times, all to the
// nanosecond.
bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         Nanos(a.st_mtim) == Nanos(b.st_mtim) && Nanos(a.st_ctim) == Nanos(b.st_ctim);
}

// The whole of a small file read from its descriptor, when it did not change
// while it was read and its last change is settled; null otherwise.
std::shared_ptr<const std::string> ReadSettled(int fd, const struct stat& before) {
  // The size is taken from the stat made before the read. A read error or a file that shrank
  // (pread giving 0) yields null. pread uses explicit offsets, so the descriptor's position stays
  // at 0 for a later send.
  if (static_cast<std::uint64_t>(before.st_size) > kKeptFileBytes) return nullptr;
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  // Compared against the realtime clock, because st_ctim is wall-clock time.
  if (Nanos(before.st_ctim) > Nanos(now) - kSettledNs) return nullptr;
  auto bytes = std::make_shared<std::string>(static_cast<std::size_t>(before.st_size), '\0');
  std::size_t got = 0;
  while (got < bytes->size()) {
    const ssize_t n = ::pread(fd, bytes->data() + got, bytes->size() - got, static_cast<off_t>(got));
    if (n <= 0) return nullptr;
    got += static_cast<std::size_t>(n);
  }
  struct stat after {};
  // A stat that differs after the read means the bytes may mix two versions, so they are not kept.
  if (::fstat(fd, &after) != 0 || !SameFile(before, after)) return nullptr;
  return bytes;
}

}  // namespace

// A kept entry is reused only when device, inode, size, modification and change times all equal
// the stat just taken. The reply then has no descriptor (-1) and shares the kept bytes.
std::shared_ptr<OpenFile> Publisher::KeptCopy(const std::string& file, const struct stat& st) const {
  std::lock_guard<std::mutex> lock(keptMutex_);
  const auto it = kept_.find(file);
  if (it == kept_.end()) return nullptr;
  const KeptFile& k = it->second;
  if (k.device != st.st_dev || k.inode != st.st_ino || k.size != static_cast<std::uint64_t>(st.st_size) ||
      k.modifiedNs != Nanos(st.st_mtim) || k.changedNs != Nanos(st.st_ctim))
    return nullptr;
  return MakeOpenFile(-1, st, k.contentType, k.bytes);
}

// The caller passes an OpenFile that holds bytes; the existing entry for the same path is removed
// and its size subtracted first.
void Publisher::Keep(const std::string& file, const struct stat& st, const OpenFile& opened) const {
  std::lock_guard<std::mutex> lock(keptMutex_);
  auto it = kept_.find(file);
  if (it != kept_.end()) {
    keptBytes_ -= it->second.bytes->size();
    kept_.erase(it);
  }
  // Past the total, everything goes: a rebuilt site fills it anew.
  if (keptBytes_ + opened.bytes()->size() > kKeptBytes) {
    // With 16 MiB less 10 KiB kept, a new 20 KiB file clears everything, and the cache then holds
    // only that file.
    kept_.clear();
    keptBytes_ = 0;
  }
  kept_.emplace(file, KeptFile{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                               static_cast<std::uint64_t>(st.st_size), Nanos(st.st_mtim), Nanos(st.st_ctim),
                               opened.contentType(), opened.bytes()});
  keptBytes_ += opened.bytes()->size();
}

// The length is the whole file; ApplyRange may later move offset and shorten length.
Reply Publisher::FileReply(std::shared_ptr<OpenFile> file) {
  Reply r;
  r.contentType = file->contentType();
  r.length = file->size();
  r.file = std::move(file);
  r.headers.emplace_back("Accept-Ranges", "bytes");
  return r;
}

// O_NONBLOCK keeps the open from waiting on a special file such as a FIFO at that path;
// AdoptRegularFile then refuses anything that is not a regular file.
std::shared_ptr<OpenFile> Publisher::OpenSiteFile(const fs::path& file) const {
  fs::path real;
  if (PlaceInSite(root_, file, real) != Placement::File) return nullptr;
  // The canonical path has no link left in it; one put in its place since
  // is not followed.
  return AdoptRegularFile(::open(real.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK), real,
                          nullptr);
}

// Segments that are empty or "." are skipped. One that starts with a dot (".." included) or holds
// a backslash returns null, leaving it to the full resolution. A trailing slash appends index.htm,
// so "/docs/" becomes root + "/docs/index.htm". Handle has already ensured that the path is not
// empty.
std::shared_ptr<OpenFile> Publisher::OpenPlainSiteFile(std::string_view path) const {
  if (!plainOpens_.load(std::memory_order_relaxed) || !IsValidUtf8(path)) return nullptr;
  // The path under the root, segment by segment, on the rules of the full
  // resolution; anything it would refuse or look up further is left to it.
  std::string file = root_.native();
  for (const std::string_view segment : Split(path, '/')) {
    if (segment.empty() || segment == ".") continue;
    if (segment.front() == '.' || segment.find('\\') != std::string_view::npos) return nullptr;
    file += '/';
    file += segment;
  }
  if (path.back() == '/') file += "/index.htm";
  // Every open refuses a link anywhere in the path (the root is canonical,
  // so it has none of its own), which keeps it inside the root as the full
  // resolution would. The first open only finds the file: nothing but a
  // regular file is opened for reading.
  open_how how{};
  how.flags = O_PATH | O_CLOEXEC | O_NOFOLLOW;
  how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
  // The O_PATH probe opens nothing for reading, so a device or FIFO at the path is only stat-ed.
  const long probe = ::syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how);
  if (probe < 0) {
    // Any other failure, such as a missing file or a link on the way, returns null for this
    // request only.
    if (errno == ENOSYS || errno == EPERM) {
      plainOpens_.store(false, std::memory_order_relaxed);  // a kernel without it: always the full resolution
    }
    return nullptr;
  }
  struct stat st {};
  const bool regular = ::fstat(static_cast<int>(probe), &st) == 0 && S_ISREG(st.st_mode);
  ::close(static_cast<int>(probe));
  if (!regular) return nullptr;
  // The kept copy is checked against the probe's stat before a second open is made.
  if (auto kept = KeptCopy(file, st)) return kept;
  // The same resolve rules apply, and the probe's stat is passed so that a file swapped in between
  // the two opens is refused.
  how.flags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;
  auto opened = AdoptRegularFile(
      static_cast<int>(::syscall(SYS_openat2, AT_FDCWD, file.c_str(), &how, sizeof how)), file, &st);
  if (!opened) return nullptr;
  struct stat now {};
  // The descriptor moves into a new OpenFile that also holds the bytes, and that file is cached
  // for later requests.
  if (::fstat(opened->fd(), &now) == 0) {
    if (auto bytes = ReadSettled(opened->fd(), now)) {
      opened = MakeOpenFile(opened->Release(), now, opened->contentType(), std::move(bytes));
      Keep(file, now, *opened);
    }
  }
  return opened;
}

namespace {

// Digits only, at most 18 of them.
std::optional<std::uint64_t> ReadCount(std::string_view text) {
  // Eighteen digits stay below 10^18, so n cannot overflow 64 bits. Signs, blanks and an empty
  // text give nothing, and "0042" gives 42.
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

// Only spaces and tabs count as blanks here.
std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// ASCII case-insensitive equality; "host" equals "Host", and lengths must match first.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// A header name is a token: no blanks (a blank before the colon), no
// separators, no control bytes.
bool IsToken(std::string_view name) {
  // "Host " fails on its trailing blank.
  if (name.empty()) return false;
  for (unsigned char c : name) {
    if (c <= 0x20 || c >= 0x7F) return false;
    // A zero byte never reaches strchr, which would otherwise match the set's terminator; the
    // check above refuses it first.
    if (std::strchr("\"(),/:;<=>?@[\\]{}", c) != nullptr) return false;
  }
  return true;
}

// Entity tags in an If-None-Match or If-Range list; "*" stands for any.
bool EtagListMatches(std::string_view list, std::string_view etag, bool weak) {
  list = TrimSpaces(list);
  if (list == "*") return true;
  // A weak comparison drops a leading "W/" from both sides: for W/"a" against "a" it holds, while
  // the strong comparison fails.
  const auto opaque = [](std::string_view tag) { return tag.substr(0, 2) == "W/" ? tag.substr(2) : tag; };
  for (const std::string_view part : Split(list, ',')) {
    const std::string_view tag = TrimSpaces(part);
    if (tag.empty()) continue;
    if (weak ? opaque(tag) == opaque(etag) : tag == etag) return true;
  }
  return false;
}

}  // namespace

// The fixed GMT format: 0 gives "Thu, 01 Jan 1970 00:00:00 GMT".
std::string HttpDate(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char out[40];
  std::snprintf(out, sizeof out, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[tm.tm_wday], tm.tm_mday,
                kMonths[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
  return out;
}

std::optional<std::int64_t> ParseHttpDate(std::string_view text) {
  text = TrimSpaces(text);
  // Only that fixed form is accepted; it is exactly 29 characters. Any other date form gives
  // nothing, and the text is read as UTC through timegm.
  if (text.size() != 29) return std::nullopt;
  const std::string s(text);
  std::tm tm{};
  const char* end = ::strptime(s.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
  if (end == nullptr || *end != '\0') return std::nullopt;
  return static_cast<std::int64_t>(::timegm(&tm));
}

void ApplyRange(std::string_view range, Reply& reply) {
  // Only a full 200 reply is narrowed; a malformed header leaves the whole reply unchanged.
  if (reply.status != 200) return;
  range = TrimSpaces(range);
  const std::size_t eq = range.find('=');
  if (eq == std::string_view::npos) return;
  const std::string unit = AsciiLower(TrimSpaces(range.substr(0, eq)));
  if (unit != "bytes") return;  // a unit we do not know: the whole reply
  std::vector<std::string_view> specs;
  std::string_view list = range.substr(eq + 1);
  for (const std::string_view part : Split(list, ',')) {
    const std::string_view spec = TrimSpaces(part);
    if (!spec.empty()) specs.push_back(spec);
  }
  // Several ranges get the whole reply once: no overlap, no amplification.
  if (specs.size() != 1) return;
  // The full size, read before narrowing, feeds both the bounds and Content-Range.
  const std::uint64_t size = reply.Size();
  const auto refuse = [&reply, size] {
    reply = ErrorReply(416);
    reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
  };
  const std::string_view spec = specs.front();
  const std::size_t dash = spec.find('-');
  // A spec without a dash is ignored, and the whole reply is sent.
  if (dash == std::string_view::npos) return;
  const std::string_view first = TrimSpaces(spec.substr(0, dash));
  const std::string_view last = TrimSpaces(spec.substr(dash + 1));
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  if (first.empty()) {  // the last N bytes
    const auto n = ReadCount(last);
    if (!n) return;
    if (*n == 0 || size == 0) return refuse();
    // For a suffix larger than the file, as in "bytes=-5000" on 1000 bytes, the whole file goes
    // out: from 0 to 999.
    from = size - std::min(*n, size);
    to = size - 1;
  } else {
    const auto a = ReadCount(first);
    if (!a) return;
    std::optional<std::uint64_t> b;
    if (!last.empty()) {
      b = ReadCount(last);
      if (!b || *b < *a) return;
    }
    // A start past the end, as in "bytes=1000-" on 1000 bytes, gives 416. An end past it is
    // clipped: "0-99999" gives 0 to 999.
    if (*a >= size) return refuse();
    from = *a;
    to = b ? std::min(*b, size - 1) : size - 1;
  }
  reply.status = 206;
  if (reply.file) {
    // The start is added to any existing offset, and the length covers both ends: 500-999 gives
    // 500 bytes.
    reply.offset += from;
    reply.length = to - from + 1;
  } else {
    reply.body = reply.body.substr(from, to - from + 1);
  }
  reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) +
                                                  "/" + std::to_string(size));
}

// Each refusal sets close, so the connection ends after the error page.
Reply Publisher::Answer(const Request& request, std::uint64_t maxBodyBytes) const {
  const auto refuse = [](int status) {
    Reply r = ErrorReply(status);
    r.close = true;
    return r;
  };
  if (request.target.size() > kMaxTargetBytes) return refuse(414);
  for (unsigned char c : request.target) {
    if (c <= 0x20 || c == 0x7F) return refuse(400);  // a target is one word of visible bytes
  }
  std::size_t headBytes = 0;
  std::size_t hosts = 0;
  std::size_t lengths = 0;
  std::optional<std::uint64_t> length;
  bool chunked = false;
  bool lengthBad = false;
  std::string_view range;
  std::size_t ranges = 0;
  std::string_view ifRange, ifNoneMatch, ifModifiedSince;
  for (const auto& [name, value] : request.headers) {
    // Each header counts its name and value plus four bytes for the colon, the space and the line
    // end.
    headBytes += name.size() + value.size() + 4;
    if (!IsToken(name)) return refuse(400);
    for (unsigned char c : value) {
      if (c == '\0' || c == '\r' || c == '\n') return refuse(400);
    }
    if (SameName(name, "Host")) {
      ++hosts;
    } else if (SameName(name, "Content-Length")) {
      ++lengths;
      const auto n = ReadCount(TrimSpaces(value));
      // Repeated equal lengths are accepted, so two headers of 5 give 5. Different values, or a
      // value that is not all digits, mark the framing as bad.
      if (!n || (length && *length != *n)) lengthBad = true;
      length = n;
    } else if (SameName(name, "Transfer-Encoding")) {
      // Any Transfer-Encoding value counts as a chunked body.
      chunked = true;
    } else if (SameName(name, "Range")) {
      range = value;
      ++ranges;
    } else if (SameName(name, "If-Range")) {
      ifRange = value;
    } else if (SameName(name, "If-None-Match")) {
      ifNoneMatch = value;
    } else if (SameName(name, "If-Modified-Since")) {
      ifModifiedSince = value;
    }
  }
  if (headBytes > kMaxHeaderBytes) return refuse(431);
  // HTTP/1.1 names its host once; HTTP/1.0 at most once.
  if (hosts > 1 || (hosts == 0 && request.version != "HTTP/1.0")) return refuse(400);
  // Framing two parties could read differently is refused outright, and so
  // is a body on a request that takes none: nothing after it is ever taken
  // for a request.
  if (lengthBad || (chunked && lengths > 0)) return refuse(400);
  // "Content-Length: 0" is not a body.
  const bool body = chunked || (length && *length > 0);
  if (body) {
    // Other methods with a body reach Handle only within maxBodyBytes, and the body is never read.
    if (request.method == "GET" || request.method == "HEAD" || request.method == "OPTIONS")
      return refuse(400);
    if (length && *length > maxBodyBytes) return refuse(413);
  }

  // The absolute form ("http://host/path") names the path after its host.
  std::string_view target = request.target;
  for (std::string_view scheme : {"http://", "https://"}) {
    if (target.size() > scheme.size() && SameName(target.substr(0, scheme.size()), scheme)) {
      const std::size_t slash = target.find_first_of("/?", scheme.size());
      target = slash == std::string_view::npos ? std::string_view("/") : target.substr(slash);
      if (!target.empty() && target.front() == '?') return refuse(400);
    }
  }
  if (target.empty() || target.front() != '/') return refuse(400);

  Reply reply = Handle(request.method, target);
  // The body is not read, so the connection ends with this reply.
  if (body) reply.close = true;
  // Validators and the freshness check apply only to a 200 file reply. If-None-Match wins over
  // If-Modified-Since: a file modified at 1000 s is fresh for a since of 1000.
  if (reply.file && reply.status == 200) {
    const OpenFile& f = *reply.file;
    reply.headers.emplace_back("Last-Modified", HttpDate(f.modified()));
    reply.headers.emplace_back("ETag", f.etag());
    bool fresh = false;
    if (!ifNoneMatch.empty()) {
      fresh = EtagListMatches(ifNoneMatch, f.etag(), true);
    } else if (!ifModifiedSince.empty()) {
      const auto since = ParseHttpDate(ifModifiedSince);
      fresh = since && f.modified() <= *since;
    }
    // A 304 keeps the headers, ETag and Last-Modified among them, but carries no file and no
    // content type.
    if (fresh) {
      reply.status = 304;
      reply.file.reset();
      reply.length = 0;
      reply.contentType.clear();
      return reply;
    }
  }
  // Only a GET is narrowed, and a HEAD gets the whole reply. Two Range headers also get the whole
  // reply.
  if (request.method == "GET" && ranges > 0) {
    bool current = true;
    // A reply without a file, a weak or "*" tag, or a date that is not exactly the file's
    // modification time each send the whole reply.
    if (!ifRange.empty()) {
      // Resume only what has not changed: a strong tag, or the exact date.
      if (!reply.file) {
        current = false;
      } else if (TrimSpaces(ifRange).front() == '"' || TrimSpaces(ifRange).substr(0, 2) == "W/") {
        current = EtagListMatches(ifRange, reply.file->etag(), false) && TrimSpaces(ifRange) != "*";
      } else {
        const auto date = ParseHttpDate(ifRange);
        current = date && *date == reply.file->modified();
      }
    }
    if (current && ranges == 1) ApplyRange(range, reply);
  }
  return reply;
}

// The line reads: time client "method target" status bytes. Each field is cut to 64, 16 or 1024
// bytes, with "..." marking a cut.
std::string AccessLogLine(std::string_view client, std::string_view method, std::string_view target,
                          int status, std::size_t bytes) {
  char when[32];
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm tm{};
  gmtime_r(&now, &tm);
  std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &tm);
  auto clean = [](std::string_view s, std::size_t max) {
    std::string out;
    for (unsigned char c : s.substr(0, max)) {
      // Control bytes, DEL, quotes and backslashes become \xHH, so a line stays one line and its
      // quotes still delimit: a line feed is written as \x0A.
      if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
        static const char kHex[] = "0123456789ABCDEF";
        out += "\\x";
        out.push_back(kHex[c >> 4]);
        out.push_back(kHex[c & 15]);
      } else {
        out.push_back(static_cast<char>(c));
      }
    }
    if (s.size() > max) out += "...";
    return out;
  };
  // The time is UTC, in the form 2000-01-01T00:00:00Z, to the second.
  return std::string(when) + " " + clean(client, 64) + " \"" + clean(method, 16) + " " + clean(target, 1024) +
         "\" " + std::to_string(status) + " " + std::to_string(bytes);
}

}  // namespace qorvel::publisher
