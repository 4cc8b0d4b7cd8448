// The server against requests an attacker or a careless proxy would send:
// ranges, bodies where none belong, doubled lengths, methods, files reached
// through symbolic links, and clients that send slowly or not at all.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fixture.h"
#include "publisher/publisher.h"
#include "publisher/request_path.h"
#include "raw_client.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::PlainGet;
using testing::RawConnection;
using testing::TempDir;
using testing::WriteText;

// Builds one Range header line holding n copies of "0-" joined by commas, then appends tail. For
// example, n=3 with tail ",9-1" gives "Range: bytes=0-,0-,0-,9-1\r\n". With n=0 only the tail
// follows "bytes=".
std::string ManyRanges(int n, const std::string& tail = "") {
  std::string r = "Range: bytes=";
  // The first range gets no leading comma; every later one is prefixed with ",".
  for (int i = 0; i < n; ++i) r += (i ? ",0-" : "0-");
  return r + tail + "\r\n";
}

// Every test in the suite shares one temp directory, one built site and one running server. They
// are created once in SetUpTestSuite and destroyed in TearDownTestSuite, so the members are
// static.
class RequestFramingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir("framing");
    testing::WriteFixtureSources(dir_->path() / "data");
    const fs::path site = dir_->path() / "site";
    // An ASSERT in this void static function only returns from it; gtest then fails the tests of
    // the suite.
    ASSERT_TRUE(BuildSite({dir_->path() / "data", site, "http://127.0.0.1:8641"}).ok);
    WriteText(dir_->path() / "outside.htm", "secret outside the site");
    // The link sits inside knowledge/name, so the surname search case can reach a file that lives
    // outside the site.
    fs::create_symlink(dir_->path() / "outside.htm", site / "knowledge/name/evil.htm");
    fs::create_symlink(dir_->path() / "outside.htm", site / "evil.htm");
    // The folder link points at the temp directory that holds the site, so /up/outside.htm names
    // outside.htm through it.
    fs::create_directory_symlink(dir_->path(), site / "up");
    // This link and the next one stay inside the site, and requests through them must still be
    // served normally.
    fs::create_symlink(site / "index.htm", site / "same.htm");
    fs::create_directory_symlink(site / "news", site / "latest");
    // Every file that must never be served contains "secret", so every case can check bodies for
    // that word.
    WriteText(site / ".hidden.htm", "secret hidden page");
    // Used as the exact expected body size and as the total in the expected Content-Range values.
    pageSize_ = fs::file_size(site / "index.htm");
    ServerOptions options;
    options.bind = "127.0.0.1";
    // Port 0 lets the system pick a free port; port_ is read back after start.
    options.port = 0;
    // The drip case in SlowClientsLeaveRoomAndAreCutOffAtTheDeadline is timed against this
    // deadline.
    options.requestDeadline = 1500ms;
    // The callback may run on a server thread while a test reads the log, so both sides take
    // logMutex_.
    options.log = [](const std::string& line) {
      std::lock_guard<std::mutex> lock(logMutex_);
      log_ += line + "\n";
    };
    server_ = new testing::RunningPublisher(site, options);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
  }
  static void TearDownTestSuite() {
    // The server is stopped before the directory holding its site is removed.
    delete server_;
    delete dir_;
  }
  static std::string Log() {
    std::lock_guard<std::mutex> lock(logMutex_);
    return log_;
  }

  static inline TempDir* dir_ = nullptr;
  static inline testing::RunningPublisher* server_ = nullptr;
  static inline int port_ = 0;
  static inline std::uintmax_t pageSize_ = 0;
  static inline std::mutex logMutex_;
  static inline std::string log_;
};

// Each case opens a fresh connection, sends raw bytes and checks the status, a bound on the body
// size, the Content-Range when given, and that no body holds "secret". If the case closes, the
// connection must end; otherwise a second GET on the same connection must succeed, which shows the
// first answer was framed exactly.
TEST_F(RequestFramingTest, AnswersEachRequestByItsMethodTargetAndHeaders) {
  const std::string page = std::to_string(pageSize_);
  struct Case {
    const char* what;
    std::string request;
    int status;
    bool closes;               // the connection ends after the answer
    std::string contentRange;  // expected Content-Range, when not empty
    // This is an upper bound checked with EXPECT_LE, not an exact size. It defaults to 1 MiB when
    // a case gives no size.
    std::size_t maxBody = 1u << 20;
  };
  const Case cases[] = {
      {"whole page", PlainGet("/index.htm"), 200, false, "", pageSize_},
      {"one range", PlainGet("/index.htm", "Range: bytes=0-9\r\n"), 206, false, "bytes 0-9/" + page, 10},
      {"one suffix range", PlainGet("/index.htm", "Range: bytes=-5\r\n"), 206, false,
       "bytes " + std::to_string(pageSize_ - 5) + "-" + std::to_string(pageSize_ - 1) + "/" + page, 5},
      {"range past the end", PlainGet("/index.htm", "Range: bytes=999999-\r\n"), 416, false,
       "bytes */" + page},
      // Several ranges, or a unit other than bytes: the whole file once.
      {"two ranges", PlainGet("/index.htm", "Range: bytes=0-4,10-14\r\n"), 200, false, "", pageSize_},
      {"a thousand overlapping ranges", PlainGet("/cloud/namepool.qnp", ManyRanges(1000)), 200, false, ""},
      {"ranges with a malformed one", PlainGet("/index.htm", ManyRanges(50, ",9-1")), 200, false, "",
       pageSize_},
      {"two Range fields", PlainGet("/index.htm", "Range: bytes=0-4\r\nRange: bytes=5-9\r\n"), 200, false, "",
       pageSize_},
      {"unknown range unit", PlainGet("/index.htm", "Range: lines=0-4\r\n"), 200, false, "", pageSize_},
      {"range with If-Range", PlainGet("/index.htm", "Range: bytes=0-9\r\nIf-Range: \"x\"\r\n"), 200, false,
       "", pageSize_},
      {"range on a dream lookup", PlainGet("/dream?q=x", "Range: bytes=0-0\r\n"), 206, false, "", 1},
      {"GET with a body", PlainGet("/index.htm", "Content-Length: 5\r\n") + "abcde", 400, true, ""},
      {"HEAD hiding a second request",
       "HEAD /index.htm HTTP/1.1\r\nHost: test\r\nContent-Length: 35\r\n\r\nGET /smuggled HTTP/1.1\r\nHost: "
       "x\r\n\r\n",
       400, true, ""},
      {"OPTIONS with a chunked body",
       "OPTIONS /index.htm HTTP/1.1\r\nHost: test\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400, true,
       ""},
      {"two different lengths",
       "POST /index.htm HTTP/1.1\r\nHost: test\r\nContent-Length: 3\r\nContent-Length: 4\r\n\r\nabcd", 400,
       true, ""},
      {"length beside chunked",
       "POST /index.htm HTTP/1.1\r\nHost: test\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\nabc",
       400, true, ""},
      {"POST without a body", "POST /index.htm HTTP/1.1\r\nHost: test\r\n\r\n", 405, false, ""},
      {"PUT without a body", "PUT /index.htm HTTP/1.1\r\nHost: test\r\n\r\n", 405, false, ""},
      {"PATCH without a body", "PATCH /dream?q=x HTTP/1.1\r\nHost: test\r\n\r\n", 405, false, ""},
      {"POST with a body", "POST /index.htm HTTP/1.1\r\nHost: test\r\nContent-Length: 3\r\n\r\na=1", 405,
       true, ""},
      {"surname search through a link out of the site", PlainGet("/knowledge/name/search?q=evil"), 404, false,
       ""},
      {"static page through a link out of the site", PlainGet("/evil.htm"), 403, false, ""},
      {"page through a folder linked out of the site", PlainGet("/up/outside.htm"), 403, false, ""},
      {"a step up out of the site", PlainGet("/news/../outside.htm"), 403, false, ""},
      {"an encoded step up", PlainGet("/news/%2E%2E/%2e%2e/outside.htm"), 403, false, ""},
      {"hidden file", PlainGet("/.hidden.htm"), 404, false, ""},
      {"page through a link inside the site", PlainGet("/same.htm"), 200, false, "", pageSize_},
      {"folder through a link inside the site", PlainGet("/latest/"), 200, false, ""},
      {"page asked for as a folder", PlainGet("/index.htm/"), 404, false, ""},
      // Heads two parties could read differently.
      {"blank before a colon", PlainGet("/index.htm", "Content-Length : 30\r\n"), 400, true, ""},
      {"no Host", "GET /index.htm HTTP/1.1\r\n\r\n", 400, true, ""},
      {"blank inside the target", "GET /index.htm x HTTP/1.1\r\nHost: test\r\n\r\n", 400, true, ""},
      {"two Hosts", PlainGet("/index.htm", "Host: other\r\n"), 400, true, ""},
      {"CR inside a value", PlainGet("/index.htm", "X-A: 1\r2\r\n"), 400, true, ""},
      {"line without a colon", PlainGet("/index.htm", "no-colon\r\n"), 400, true, ""},
      {"request line over 8 KB", PlainGet("/index.htm?" + std::string(9000, 'a')), 414, true, ""},
      {"head over 32 KB",
       PlainGet("/index.htm",
                "X-A: " + std::string(20000, 'a') + "\r\nX-B: " + std::string(20000, 'b') + "\r\n"),
       431, true, ""},
      {"absolute-form target", "GET http://test/index.htm HTTP/1.1\r\nHost: test\r\n\r\n", 200, false, "",
       pageSize_},
      {"HTTP/1.0 without Host", "GET /index.htm HTTP/1.0\r\n\r\n", 200, true, "", pageSize_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RawConnection conn(port_);
    ASSERT_TRUE(conn.ok());
    ASSERT_TRUE(conn.Send(c.request));
    // A prefix test: rfind from position 0 only matches at the start. A HEAD answer carries no
    // body, so Read must not wait for one.
    const bool head = c.request.rfind("HEAD ", 0) == 0;
    const auto res = conn.Read(head);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_LE(res->body.size(), c.maxBody);
    if (!c.contentRange.empty()) {
      EXPECT_EQ(res->Header("content-range"), c.contentRange);
    }
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
    EXPECT_EQ(res->Header("exception_what"), "");
    // After a refused request, bytes the client already sent (such as the hidden GET in the HEAD
    // case) must not be served. The connection must close within 2 s.
    if (c.closes) {
      EXPECT_TRUE(conn.ClosedWithin(2000ms)) << "nothing after the answer may be read as a request";
    } else {
      // Keep-alive check: if any body bytes had been left unread, this request would be misparsed.
      ASSERT_TRUE(conn.Send(PlainGet("/news/")));
      const auto next = conn.Read();
      ASSERT_TRUE(next);
      EXPECT_EQ(next->status, 200);
    }
  }
  // The smuggled request's target never reaching the log shows its bytes were never parsed as a
  // request.
  EXPECT_EQ(Log().find("/smuggled"), std::string::npos);
}

// A target beginning with "//" is answered with a Location that starts with a single slash. As a
// URL reference, "//news" would name a host called news rather than a path of this site.
TEST_F(RequestFramingTest, RedirectsADoubledSlashToAPathOfThisSite) {
  RawConnection conn(port_);
  ASSERT_TRUE(conn.Send(PlainGet("//news")));
  const auto res = conn.Read();
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 301);
  EXPECT_EQ(res->Header("location"), "/news/");
}

// All requests use one connection. The first answer supplies the ETag and Last-Modified, and each
// case sends validators built from them. Every answer must carry the same ETag.
TEST_F(RequestFramingTest, AnswersValidatorsWith304AndResumesOnlyAnUnchangedFile) {
  RawConnection conn(port_);
  ASSERT_TRUE(conn.Send(PlainGet("/index.htm")));
  const auto first = conn.Read();
  ASSERT_TRUE(first);
  const std::string etag = first->Header("etag");
  const std::string modified = first->Header("last-modified");
  // The weak-tag If-Range case only makes sense if the server's own tag is strong.
  ASSERT_EQ(etag.front(), '"') << "a strong tag";
  EXPECT_FALSE(first->Header("date").empty());
  // Later cases send this value back unchanged and also derive an earlier date from it, so it must
  // parse.
  EXPECT_EQ(ParseHttpDate(modified).has_value(), true) << modified;
  struct Case {
    const char* what;
    std::string headers;
    int status;
    std::size_t bodySize;
  };
  // If-None-Match takes priority: a match (in a list, weak, or *) gives 304 with no body, and a
  // mismatch gives 200 even when If-Modified-Since would match. A date one less than the parsed
  // Last-Modified counts as modified. If-Range with the strong tag or the exact date gives 206
  // with 4 bytes (0-3 inclusive); a weak or different tag gives the whole file.
  const Case cases[] = {
      {"same tag", "If-None-Match: " + etag + "\r\n", 304, 0},
      {"tag among others, weak", "If-None-Match: \"x\", W/" + etag + "\r\n", 304, 0},
      {"any tag", "If-None-Match: *\r\n", 304, 0},
      {"other tag, date ignored", "If-None-Match: \"x\"\r\nIf-Modified-Since: " + modified + "\r\n", 200,
       pageSize_},
      {"not modified since", "If-Modified-Since: " + modified + "\r\n", 304, 0},
      {"modified since", "If-Modified-Since: " + HttpDate(*ParseHttpDate(modified) - 1) + "\r\n", 200,
       pageSize_},
      {"resume the same file", "Range: bytes=0-3\r\nIf-Range: " + etag + "\r\n", 206, 4},
      {"resume by date", "Range: bytes=0-3\r\nIf-Range: " + modified + "\r\n", 206, 4},
      {"weak tag cannot resume", "Range: bytes=0-3\r\nIf-Range: W/" + etag + "\r\n", 200, pageSize_},
      {"changed file", "Range: bytes=0-3\r\nIf-Range: \"old\"\r\n", 200, pageSize_},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(conn.Send(PlainGet("/index.htm", c.headers)));
    const auto res = conn.Read();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    EXPECT_EQ(res->body.size(), c.bodySize);
    EXPECT_EQ(res->Header("etag"), etag);
  }
}

// Two refusals go to the log. The first is refused after its head is read (two Host fields) and
// logs its method. The second is refused by the parser (a line without a colon) and logs "-" in
// place of the method. Both must log the client address, the target and 400.
TEST_F(RequestFramingTest, LogsRefusedRequestsWithClientAndTarget) {
  RawConnection conn(port_);
  ASSERT_TRUE(conn.Send("GET /refused-here HTTP/1.1\r\nHost: test\r\nHost: other\r\n\r\n"));
  ASSERT_TRUE(conn.Read());
  RawConnection parser(port_);
  ASSERT_TRUE(parser.Send("GET /refused-by-parser HTTP/1.1\r\nHost: test\r\nno colon\r\n\r\n"));
  ASSERT_TRUE(parser.Read());
  EXPECT_TRUE(parser.ClosedWithin(2000ms));
  // The logging thread writes each line after its answer: wait for both.
  const auto bothLogged = [this] {
    const std::string log = Log();
    return log.find("/refused-here") != std::string::npos &&
           log.find("/refused-by-parser") != std::string::npos;
  };
  // Polls for at most 300 × 10 ms = 3 s before checking, then reads the log once more for the
  // assertions.
  for (int i = 0; i < 300 && !bothLogged(); ++i) std::this_thread::sleep_for(10ms);
  const std::string log = Log();
  EXPECT_NE(log.find("127.0.0.1 \"GET /refused-here\" 400 "), std::string::npos) << log;
  EXPECT_NE(log.find("127.0.0.1 \"- /refused-by-parser\" 400 "), std::string::npos) << log;
}

TEST_F(RequestFramingTest, SlowClientsLeaveRoomAndAreCutOffAtTheDeadline) {
  // Fifty clients that start a request and never finish it.
  std::vector<std::unique_ptr<RawConnection>> slow;
  for (int i = 0; i < 50; ++i) {
    slow.push_back(std::make_unique<RawConnection>(port_));
    ASSERT_TRUE(slow.back()->ok());
    ASSERT_TRUE(slow.back()->Send("GET /index.htm HTTP/1.1\r\nHost: test\r\n"));
  }
  // Gives the server time to accept all 50 unfinished connections before the normal request
  // arrives.
  std::this_thread::sleep_for(100ms);
  RawConnection normal(port_);
  ASSERT_TRUE(normal.Send(PlainGet("/cloud/config.txt")));
  // The normal request must be answered within 1 s while 50 partial heads are still open.
  const auto res = normal.Read(false, 1000ms);
  ASSERT_TRUE(res) << "a normal request waited behind slow clients";
  EXPECT_EQ(res->status, 200);

  // One that keeps sending a header line before each read time-out is
  // answered and closed once its request has taken longer than the deadline
  // (1.5 s here).
  RawConnection drip(port_);
  // Each loop sends one more header line, then waits 400 ms for an answer. A per-read time-out
  // never fires, so only the 1.5 s request deadline can end it. Twelve rounds of at least 400 ms
  // give about 4.8 s, well past that deadline.
  ASSERT_TRUE(drip.Send("GET /index.htm HTTP/1.1\r\nHost: test\r\n"));
  std::optional<testing::RawResponse> cut;
  for (int i = 0; i < 12 && !cut && !drip.ended(); ++i) {
    drip.Send("X-Drip: " + std::to_string(i) + "\r\n");
    cut = drip.Read(false, 400ms);
  }
  // Either an answer or a plain close passes; the only failure is a connection still open after
  // all rounds.
  EXPECT_TRUE(cut || drip.ended()) << "a request without end held its worker";
  if (cut) {
    EXPECT_EQ(cut->status, 400);
    EXPECT_TRUE(drip.ClosedWithin(1000ms));
  }
}

// Runs a separate server whose log callback blocks on a mutex the test holds, with a log queue of
// 8 lines. Each of 50 requests must still be answered within 1 s, so lines beyond the queue must
// be dropped rather than waited on. After release, some lines are written and fewer than 50.
TEST_F(RequestFramingTest, ABlockedLogDropsLinesAndNeverHoldsAnswers) {
  std::mutex blocked;
  // The callback's lock_guard cannot take blocked until hold.unlock() below, so every log write
  // waits until then.
  std::unique_lock<std::mutex> hold(blocked);
  std::atomic<int> written{0};
  ServerOptions options;
  options.port = 0;
  options.logQueueLines = 8;
  options.log = [&](const std::string&) {
    std::lock_guard<std::mutex> wait(blocked);
    ++written;
  };
  {
    testing::RunningPublisher server(dir_->path() / "site", options);
    ASSERT_GT(server.port(), 0);
    RawConnection conn(server.port());
    for (int i = 0; i < 50; ++i) {
      ASSERT_TRUE(conn.Send(PlainGet("/cloud/config.txt")));
      const auto res = conn.Read(false, 1000ms);
      ASSERT_TRUE(res) << "request " << i << " waited on the log";
      EXPECT_EQ(res->status, 200);
    }
    // The mutex is released inside the block, before the server is destroyed, so the queued lines
    // can be written. written is checked only after the server is gone.
    hold.unlock();
  }
  EXPECT_GT(written.load(), 0);
  EXPECT_LT(written.load(), 50);
}

// The site changes on disk while it is served (a file rewritten, replaced,
// removed, turned into a link, the whole site rebuilt): each answer is what
// is there now, also for files settled long enough to be kept in memory.
TEST(ChangingSiteTest, EachAnswerIsWhatIsOnDiskNow) {
  // Runs its own server with one worker and keeps one connection throughout. Before each request,
  // a case changes the site on disk, and the answer must reflect that change.
  TempDir dir("changing");
  testing::WriteFixtureSources(dir.path() / "data");
  const fs::path site = dir.path() / "site";
  ASSERT_TRUE(BuildSite({dir.path() / "data", site, "http://first.test"}).ok);
  WriteText(dir.path() / "outside.htm", "secret outside the site");
  const std::string page(200, 'a');
  const std::string samePage(200, 'b');
  WriteText(site / "news/page.htm", page);
  ServerOptions options;
  options.port = 0;
  options.threads = 1;
  testing::RunningPublisher server(site, options);
  ASSERT_GT(server.port(), 0);
  RawConnection conn(server.port());  // one connection kept throughout

  // For HEAD it replaces the leading "GET" of the built request with "HEAD", and tells Read not to
  // expect a body.
  const auto get = [&conn](const std::string& target, const std::string& headers = "", bool head = false) {
    const std::string request = PlainGet(target, headers);
    EXPECT_TRUE(conn.Send(head ? "HEAD" + request.substr(3) : request));
    return conn.Read(head);
  };
  // Small files are kept once they have not changed for two seconds.
  std::this_thread::sleep_for(2100ms);
  // These first requests come after the 2.1 s wait, so both files are served once while settled,
  // before any case changes them.
  for (const char* target : {"/cloud/config.txt", "/news/page.htm"}) {
    const auto first = get(target);
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
  }

  struct Case {
    const char* what;
    std::function<void()> change;
    std::string target;
    int status;
    std::string body{};     // the whole body, or (part) a part of it; not checked when empty
    std::string headers{};  // sent with the request
    bool part = false;
    bool head = false;  // HEAD: the next answer on the connection shows that no body followed
  };
  // The cases run in order and build on each other. "removed" deletes the file the rename put in
  // place, the link case creates a link where that file was, and the folder case replaces news
  // itself.
  const Case cases[] = {
      {"unchanged", [] {}, "/news/page.htm", 200, page},
      {"unchanged, its head only", [] {}, "/news/page.htm", 200, "", "", false, true},
      {"unchanged, a range of it", [] {}, "/news/page.htm", 206, std::string(10, 'a'),
       "Range: bytes=10-19\r\n"},
      {"rewritten in place, same size and time",
       [&] {
         // The new bytes are the same size and the modification time is restored. A copy kept
         // because size and time look unchanged would therefore serve the old 200 'a' bytes.
         const auto time = fs::last_write_time(site / "news/page.htm");
         // Opening with in|out overwrites in place, without truncating the file or replacing it.
         std::fstream(site / "news/page.htm", std::ios::in | std::ios::out | std::ios::binary) << samePage;
         fs::last_write_time(site / "news/page.htm", time);
       },
       "/news/page.htm", 200, samePage},
      {"replaced by a renamed file",
       [&] {
         WriteText(site / "news/page.new", "renamed in");
         // The rename replaces page.htm with a different file under the same name.
         fs::rename(site / "news/page.new", site / "news/page.htm");
       },
       "/news/page.htm", 200, "renamed in"},
      {"removed", [&] { fs::remove(site / "news/page.htm"); }, "/news/page.htm", 404, ""},
      {"now a link out of the site",
       [&] { fs::create_symlink(dir.path() / "outside.htm", site / "news/page.htm"); }, "/news/page.htm", 403,
       ""},
      {"its folder now a link out of the site",
       [&] {
         WriteText(dir.path() / "elsewhere/page.htm", "secret elsewhere");
         // The whole news folder becomes a link to elsewhere, so news/page.htm now resolves
         // outside the site.
         fs::remove_all(site / "news");
         fs::create_directory_symlink(dir.path() / "elsewhere", site / "news");
       },
       "/news/page.htm", 403, ""},
      {"the site rebuilt for another address",
       [&] {
         // An ASSERT inside this void lambda only returns from the lambda. The rebuilt config.txt
         // must name the new address, which the case checks as a part of the body.
         ASSERT_TRUE(BuildSite({dir.path() / "data", site, "http://second.test"}).ok);
       },
       "/cloud/config.txt", 200, "second.test", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    const auto res = get(c.target, c.headers, c.head);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, c.status);
    if (c.part) {
      EXPECT_NE(res->body.find(c.body), std::string::npos) << res->body;
    } else if (!c.body.empty()) {
      EXPECT_EQ(res->body, c.body);
    }
    // After each change, nothing from outside the site may be served.
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
  }
}

// A second server built on the same publisher with the port already taken must fail to bind and
// return -1.
TEST_F(RequestFramingTest, ASecondServerCannotTakeTheSamePort) {
  ServerOptions options;
  options.port = port_;
  PublisherServer second(server_->publisher(), options);
  EXPECT_EQ(second.Bind(), -1);
}

}  // namespace
}  // namespace qorvel::publisher
