#include "publisher/publisher.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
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

constexpr StatusWords kStatusWords[] = {
    {400, "请求无法识别", kFailedAdvice},       {403, "禁止访问", kLostAdvice},
    {404, "页面不存在", kLostAdvice},           {405, "不支持的请求方法", kFailedAdvice},
    {413, "请求内容过大", kFailedAdvice},       {414, "请求地址过长", kFailedAdvice},
    {416, "请求的范围无法提供", kFailedAdvice}, {500, "服务器出错了", kFailedAdvice},
};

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
    dreams_ = std::make_shared<const DreamBook>(DreamBook::Parse(ReadSiteFile(file).value_or("")));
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
  auto content = ReadSiteFile(res.file);
  if (!content) return ErrorReply(404);
  Reply r;
  r.contentType = ContentTypeFor(res.file);
  r.body = std::move(*content);
  r.headers.emplace_back("Accept-Ranges", "bytes");
  return r;
}

std::optional<std::string> Publisher::ReadSiteFile(const fs::path& file) const {
  fs::path real;
  if (PlaceInSite(root_, file, real) != Placement::File) return std::nullopt;
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(real, ec);
  if (ec || size > kMaxFileBytes) return std::nullopt;
  return ReadWholeFile(real);
}

namespace {

// Digits only, at most 18 of them.
std::optional<std::uint64_t> ReadCount(std::string_view text) {
  if (text.empty() || text.size() > 18) return std::nullopt;
  std::uint64_t n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return n;
}

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

void ApplyRange(std::string_view range, Reply& reply) {
  if (reply.status != 200) return;
  range = TrimSpaces(range);
  const std::size_t eq = range.find('=');
  if (eq == std::string_view::npos) return;
  const std::string unit = AsciiLower(TrimSpaces(range.substr(0, eq)));
  if (unit != "bytes") return;
  std::vector<std::string_view> specs;
  std::string_view list = range.substr(eq + 1);
  for (std::size_t start = 0; start <= list.size();) {
    std::size_t end = list.find(',', start);
    if (end == std::string_view::npos) end = list.size();
    const std::string_view spec = TrimSpaces(list.substr(start, end - start));
    if (!spec.empty()) specs.push_back(spec);
    start = end + 1;
  }
  const std::uint64_t size = reply.body.size();
  const auto refuse = [&reply, size] {
    reply = ErrorReply(416);
    reply.headers.emplace_back("Content-Range", "bytes */" + std::to_string(size));
  };
  if (specs.size() > 1) return refuse();  // one range at most: no overlap, no amplification
  if (specs.empty()) return;
  const std::string_view spec = specs.front();
  const std::size_t dash = spec.find('-');
  if (dash == std::string_view::npos) return;
  const std::string_view first = TrimSpaces(spec.substr(0, dash));
  const std::string_view last = TrimSpaces(spec.substr(dash + 1));
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  if (first.empty()) {  // the last N bytes
    const auto n = ReadCount(last);
    if (!n) return;
    if (*n == 0 || size == 0) return refuse();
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
    if (*a >= size) return refuse();
    from = *a;
    to = b ? std::min(*b, size - 1) : size - 1;
  }
  reply.status = 206;
  reply.body = reply.body.substr(from, to - from + 1);
  reply.headers.emplace_back("Content-Range", "bytes " + std::to_string(from) + "-" + std::to_string(to) +
                                                  "/" + std::to_string(size));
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

namespace {

using Clock = std::chrono::steady_clock;

// What a request's framing allows. The server never reads a request body, so
// a request that carries one is answered and its connection closed; framing
// two parties could read differently (a GET with a body, Content-Length
// values that disagree, Content-Length beside Transfer-Encoding) is refused
// outright, so nothing after it is ever taken for a request.
enum class Framing { Plain, BodyUnread, TooLarge, Refused };

Framing CheckFraming(const httplib::Request& req, std::size_t maxBodyBytes) {
  const bool chunked = req.has_header("Transfer-Encoding");
  std::optional<std::uint64_t> length;
  const auto [first, last] = req.headers.equal_range("Content-Length");
  for (auto it = first; it != last; ++it) {
    const auto n = ReadCount(TrimSpaces(it->second));
    if (!n || (length && *length != *n)) return Framing::Refused;
    length = n;
  }
  if (chunked && length) return Framing::Refused;
  const bool body = chunked || (length && *length > 0);
  if (!body) return Framing::Plain;
  if (req.method == "GET" || req.method == "HEAD" || req.method == "OPTIONS") return Framing::Refused;
  if (length && *length > maxBodyBytes) return Framing::TooLarge;
  return Framing::BodyUnread;
}

// One client connection: reads buffered (the request parser asks for one
// byte at a time), every wait bounded by a time-out, the request's deadline
// and the server's stop.
// Set by the connection loop for the request its thread is answering.
thread_local bool* tCloseAfterReply = nullptr;

class ConnectionStream final : public httplib::Stream {
 public:
  ConnectionStream(socket_t sock, const std::atomic<socket_t>& listening, const ServerOptions& options)
      : sock_(sock), listening_(listening), options_(options) {}

  bool is_readable() const override { return pos_ < len_ || Wait(POLLIN, options_.readTimeout, deadline_); }
  bool is_writable() const override { return Wait(POLLOUT, options_.writeTimeout, Clock::time_point::max()); }

  ssize_t read(char* ptr, size_t size) override {
    if (pos_ == len_) {
      if (!Wait(POLLIN, options_.readTimeout, deadline_)) return -1;
      ssize_t n;
      do {
        n = ::recv(sock_, buf_, sizeof buf_, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) return n;
      pos_ = 0;
      len_ = static_cast<std::size_t>(n);
    }
    const std::size_t n = std::min(size, len_ - pos_);
    std::memcpy(ptr, buf_ + pos_, n);
    pos_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    ssize_t n;
    do {
      n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override { Address(true, ip, port); }
  void get_local_ip_and_port(std::string& ip, int& port) const override { Address(false, ip, port); }
  socket_t socket() const override { return sock_; }

  // Waits for the next request to start; true when its first bytes are here.
  bool AwaitRequest(std::chrono::milliseconds timeout) {
    if (pos_ < len_ || Wait(POLLIN, timeout, Clock::time_point::max())) {
      deadline_ = Clock::now() + options_.requestDeadline;
      return true;
    }
    return false;
  }

 private:
  // Polls in short slices so that a stopping server is noticed at once.
  bool Wait(short events, std::chrono::milliseconds timeout, Clock::time_point deadline) const {
    const Clock::time_point end = std::min(deadline, Clock::now() + timeout);
    for (;;) {
      if (listening_.load() == INVALID_SOCKET) return false;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      if (left.count() <= 0) return false;
      pollfd p{sock_, events, 0};
      const int r = ::poll(&p, 1, static_cast<int>(std::min<std::int64_t>(left.count(), 100)));
      if (r > 0) return true;
      if (r < 0 && errno != EINTR) return false;
    }
  }

  void Address(bool peer, std::string& ip, int& port) const {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    const int r = peer ? ::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len)
                       : ::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len);
    char text[INET6_ADDRSTRLEN] = "";
    port = -1;
    if (r == 0 && addr.ss_family == AF_INET) {
      const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
      ::inet_ntop(AF_INET, &a->sin_addr, text, sizeof text);
      port = ntohs(a->sin_port);
    } else if (r == 0 && addr.ss_family == AF_INET6) {
      const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
      ::inet_ntop(AF_INET6, &a->sin6_addr, text, sizeof text);
      port = ntohs(a->sin6_port);
    }
    ip = text;
  }

  socket_t sock_;
  const std::atomic<socket_t>& listening_;
  const ServerOptions& options_;
  Clock::time_point deadline_ = Clock::time_point::max();
  char buf_[4096];
  std::size_t pos_ = 0;
  std::size_t len_ = 0;
};

}  // namespace

// cpp-httplib's server with this server's own connection loop: bounded waits,
// a larger listen backlog, and no request bodies read.
class PublisherServer::HttpServer : public httplib::Server {
 public:
  explicit HttpServer(const ServerOptions& options) : options_(options) {}

  // Sets the listen backlog of the bound socket (listen again on Linux
  // only changes it).
  void WidenBacklog() {
    const socket_t sock = svr_sock_.load();
    if (sock != INVALID_SOCKET) ::listen(sock, options_.backlog);
  }

 private:
  bool process_and_close_socket(socket_t sock) override {
    ConnectionStream stream(sock, svr_sock_, options_);
    bool ok = false;
    bool bodyLeft = false;
    bool closeAfter = false;
    tCloseAfterReply = &closeAfter;
    std::size_t left = std::max<std::size_t>(keep_alive_max_count_, 1);
    for (bool first = true; left > 0; first = false, --left) {
      if (!stream.AwaitRequest(first ? options_.readTimeout : options_.idleTimeout)) break;
      bool closed = false;
      ok = process_request(stream, left == 1, closed, [&](httplib::Request& req) {
        req.ranges.clear();  // ranges are cut by the handler, one at most
        if (CheckFraming(req, options_.maxBodyBytes) != Framing::Plain) {
          bodyLeft = true;
          req.headers.erase("Connection");
          req.headers.emplace("Connection", "close");
        }
      });
      if (!ok || closed || bodyLeft || closeAfter) break;
    }
    tCloseAfterReply = nullptr;
    if (bodyLeft) {
      // Let the client read the answer before the unread body would turn
      // the close into a reset.
      ::shutdown(sock, SHUT_WR);
      char sink[4096];
      const auto until = Clock::now() + std::chrono::seconds(1);
      std::size_t drained = 0;
      while (Clock::now() < until && drained < (1u << 20)) {
        pollfd p{sock, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) break;
        const ssize_t n = ::recv(sock, sink, sizeof sink, 0);
        if (n <= 0) break;
        drained += static_cast<std::size_t>(n);
      }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
  }

  const ServerOptions& options_;
};

PublisherServer::PublisherServer(const Publisher& publisher, ServerOptions options)
    : publisher_(publisher), options_(std::move(options)), server_(std::make_unique<HttpServer>(options_)) {
  auto& s = *server_;
  const std::size_t threads = std::max<std::size_t>(options_.threads, 2);
  s.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  s.set_payload_max_length(options_.maxBodyBytes);
  s.set_keep_alive_max_count(100);
  // SO_REUSEADDR only: the library's default also shares the port with any
  // later process of the same user, which then silently takes half the
  // connections instead of failing to start.
  s.set_socket_options([](socket_t sock) {
    const int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  s.set_keep_alive_timeout(std::max<time_t>(1, options_.idleTimeout.count() / 1000));
  s.set_tcp_nodelay(true);
  const auto write = [](Reply reply, httplib::Response& res) {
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
  // Every request is answered here, before the library's routing (which
  // would read a body first).
  s.set_pre_routing_handler([this, write](const httplib::Request& req, httplib::Response& res) {
    try {
      switch (CheckFraming(req, options_.maxBodyBytes)) {
        case Framing::Refused:
          write(ErrorReply(400), res);
          break;
        case Framing::TooLarge:
          write(ErrorReply(413), res);
          break;
        default: {
          Reply reply = publisher_.Handle(req.method, req.target);
          if (req.method == "GET" && req.has_header("Range") && !req.has_header("If-Range")) {
            // Two Range fields ask for two ranges.
            ApplyRange(
                req.get_header_value_count("Range") > 1 ? "bytes=0-,0-" : req.get_header_value("Range"),
                reply);
          }
          write(std::move(reply), res);
        }
      }
    } catch (...) {
      res.headers.clear();
      res.body.clear();
      write(ErrorReply(500), res);
    }
    return httplib::Server::HandlerResponse::Handled;
  });
  s.set_exception_handler([write](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    res.headers.clear();
    res.body.clear();
    write(ErrorReply(500), res);
  });
  // Errors the library finds itself (a malformed request line or Range
  // field, an address too long): the error page, whole, and the connection
  // closed after it, since the library may send it without a length. The
  // library cuts the page by whatever ranges it had parsed before it gave
  // up, so they are dropped here; the request is its own non-const object.
  s.set_error_handler(
      httplib::Server::HandlerWithResponse([](const httplib::Request& req, httplib::Response& res) {
        const_cast<httplib::Request&>(req).ranges.clear();
        if (res.body.empty()) {
          if (tCloseAfterReply) *tCloseAfterReply = true;
          Reply r = ErrorReply(res.status);
          res.set_content(r.body, r.contentType.c_str());
        }
        return httplib::Server::HandlerResponse::Handled;
      }));
  if (options_.log) {
    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
      options_.log(AccessLogLine(req.remote_addr, req.method, req.target, res.status,
                                 req.method == "HEAD" ? 0 : res.body.size()));
    });
  }
}

PublisherServer::~PublisherServer() { Stop(); }

int PublisherServer::Bind() {
  int port = -1;
  if (options_.port == 0) {
    port = server_->bind_to_any_port(options_.bind);
  } else if (server_->bind_to_port(options_.bind, options_.port)) {
    port = options_.port;
  }
  if (port > 0) server_->WidenBacklog();
  return port;
}

bool PublisherServer::Run() { return server_->listen_after_bind(); }

void PublisherServer::Stop() {
  if (server_) server_->stop();
}

bool PublisherServer::IsRunning() const { return server_->is_running(); }

}  // namespace qorvel::publisher
