#include "publisher/publisher.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <ctime>

#include "base/files.h"
#include "base/gbk_text.h"
#include "publisher/html_page.h"
#include "publisher/request_path.h"
#include "publisher/site_layout.h"

namespace qorvel::publisher {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

const char* StatusText(int status) {
  switch (status) {
    case 400:
      return "请求无法识别";
    case 403:
      return "禁止访问";
    case 404:
      return "页面不存在";
    case 405:
      return "不支持的请求方法";
    default:
      return "出错了";
  }
}

Reply ErrorReply(int status) {
  Reply r;
  r.status = status;
  r.contentType = "text/html; charset=utf-8";
  const std::string title = std::to_string(status) + " " + StatusText(status);
  r.body = RenderPage({title,
                       "<h1>" + title +
                           "</h1>\n<p>您要找的页面不在这里。请从上方的导航重新选择，或返回<a "
                           "href=\"/index.htm\">首页</a>。</p>",
                       "/", false});
  return r;
}

// The value of `name` in a query string; nothing when it is malformed. An
// absent name gives an empty value and sets `present` false.
std::optional<std::string> QueryValue(std::string_view query, std::string_view name, bool& present) {
  present = false;
  std::string value;
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t end = query.find('&', start);
    if (end == std::string_view::npos) end = query.size();
    const std::string_view pair = query.substr(start, end - start);
    start = end + 1;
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

std::string DreamSearchForm(std::string_view subject) {
  return "<form class=\"search\" action=\"dream\" method=\"get\">\n<label for=\"q\">做梦的内容：</label>"
         "<input id=\"q\" name=\"q\" value=\"" +
         EscapeHtml(subject) +
         "\" placeholder=\"例如：手、婴儿、雨\"><button type=\"submit\">搜索</button>\n</form>\n";
}

}  // namespace

std::string ContentTypeFor(const fs::path& file) {
  std::string ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".htm" || ext == ".html") return "text/html; charset=utf-8";
  if (ext == ".txt") return "text/plain; charset=GBK";
  if (ext == ".css") return "text/css; charset=utf-8";
  if (ext == ".svg") return "image/svg+xml";
  if (ext == ".png") return "image/png";
  if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
  if (ext == ".gif") return "image/gif";
  if (ext == ".ico") return "image/x-icon";
  return "application/octet-stream";
}

Publisher::Publisher(const fs::path& siteDir) {
  std::error_code ec;
  fs::path root = fs::canonical(siteDir, ec);
  if (!ec && fs::is_directory(root, ec)) root_ = root;
}

std::shared_ptr<const DreamBook> Publisher::Dreams() const {
  const fs::path file = root_ / fs::path(std::string(kDreamBook));
  std::error_code ec;
  const auto time = fs::last_write_time(file, ec);
  std::lock_guard<std::mutex> lock(dreamMutex_);
  if (ec) {
    dreams_ = std::make_shared<const DreamBook>();
    dreamsTime_ = {};
  } else if (!dreams_ || time != dreamsTime_) {
    dreams_ = std::make_shared<const DreamBook>(DreamBook::Parse(ReadWholeFile(file).value_or("")));
    dreamsTime_ = time;
  }
  return dreams_;
}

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

Reply Publisher::SurnameSearch(std::string_view query) const {
  bool present = false;
  const auto q = QueryValue(query, "q", present);
  if (!q) return ErrorReply(400);
  std::string shown;
  for (const auto& reading : Utf8Readings(*q)) {
    const std::string surname = TrimUtf8Blanks(reading);
    if (shown.empty()) shown = surname;
    if (surname.empty() || surname.front() == '.' || surname.find_first_of("/\\") != std::string::npos)
      continue;
    const fs::path file =
        root_ / fs::path(std::string(kKnowledgeFolder)) / "name" / fs::path(surname + ".htm");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) continue;
    auto content = ReadWholeFile(file);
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

  const Resolution res = ResolveSitePath(root_, rawPath);
  if (res.status == 301) {
    Reply r;
    r.status = 301;
    r.headers.emplace_back("Location", res.redirect + (query.empty() ? "" : "?" + std::string(query)));
    return r;
  }
  if (res.status != 200) return ErrorReply(res.status);
  std::error_code ec;
  if (fs::file_size(res.file, ec) > kMaxFileBytes || ec) return ErrorReply(403);
  auto content = ReadWholeFile(res.file);
  if (!content) return ErrorReply(404);
  Reply r;
  r.contentType = ContentTypeFor(res.file);
  r.body = std::move(*content);
  return r;
}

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
  return std::string(when) + " " + clean(client, 64) + " \"" + clean(method, 16) + " " + clean(target, 1024) +
         "\" " + std::to_string(status) + " " + std::to_string(bytes);
}

PublisherServer::PublisherServer(const Publisher& publisher, ServerOptions options)
    : publisher_(publisher), options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
  auto& s = *server_;
  const std::size_t threads = std::max<std::size_t>(options_.threads, 2);
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.set_payload_max_length(options_.maxBodyBytes);
  s.set_read_timeout(5, 0);
  s.set_write_timeout(5, 0);
  s.set_keep_alive_timeout(5);
  s.set_keep_alive_max_count(100);
  s.set_tcp_nodelay(true);
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Reply reply = publisher_.Handle(req.method, req.target);
    res.status = reply.status;
    for (auto& [k, v] : reply.headers) res.set_header(k, v);
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Cache-Control", "no-cache");
    if (reply.contentType.rfind("text/html", 0) == 0) {
      res.set_header("Content-Security-Policy", "default-src 'self'; form-action 'self'");
    }
    if (!reply.contentType.empty()) {
      res.set_content(std::move(reply.body), reply.contentType.c_str());
    }
  };
  static const char* kAny = "[\\s\\S]*";
  s.Get(kAny, handler);
  s.Post(kAny, handler);
  s.Put(kAny, handler);
  s.Patch(kAny, handler);
  s.Delete(kAny, handler);
  s.Options(kAny, handler);
  // Methods without a route of their own (TRACE, CONNECT) are answered here,
  // before routing, with the same 405.
  s.set_pre_routing_handler([handler](const httplib::Request& req, httplib::Response& res) {
    static const char* const kRouted[] = {"GET", "HEAD", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"};
    for (const char* m : kRouted) {
      if (req.method == m) return httplib::Server::HandlerResponse::Unhandled;
    }
    handler(req, res);
    res.set_header("Connection", "close");
    return httplib::Server::HandlerResponse::Handled;
  });
  s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    Reply r = ErrorReply(res.status);
    res.set_content(r.body, r.contentType.c_str());
  });
  if (options_.log) {
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      options_.log(AccessLogLine(req.remote_addr, req.method, req.target, res.status,
                                 req.method == "HEAD" ? 0 : res.body.size()));
    });
  }
}

PublisherServer::~PublisherServer() { Stop(); }

int PublisherServer::Bind() {
  if (options_.port == 0) return server_->bind_to_any_port(options_.bind);
  return server_->bind_to_port(options_.bind, options_.port) ? options_.port : -1;
}

bool PublisherServer::Run() { return server_->listen_after_bind(); }

void PublisherServer::Stop() {
  if (server_) server_->stop();
}

bool PublisherServer::IsRunning() const { return server_->is_running(); }

}  // namespace qorvel::publisher
