// The site built from small sources, served on a free loopback port and read
// by the program's own client code.
#include <gtest/gtest.h>
#include <httplib.h>

#include <sstream>
#include <thread>

#include "base/bar_list.h"
#include "base/builtin_texts.h"
#include "base/files.h"
#include "base/gbk_text.h"
#include "base/tag_value.h"
#include "cli/cli.h"
#include "cloud/cloud_config.h"
#include "cloud/pool_file.h"
#include "fixture.h"
#include "generation/pool_text.h"
#include "pages/dream_lookup.h"
#include "publisher/publisher.h"
#include "publisher/request_path.h"
#include "publisher/site_layout.h"
#include "publisher/site_sources.h"

namespace qorvel::publisher {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteFixtureSources;
using testing::WriteText;

// A Pause whose Wait returns at once, so the config fetch and pool refresh that take it never
// sleep during these tests.
class NoPause : public Pause {
 public:
  void Wait(std::chrono::milliseconds) override {}
};

// Built once for the suite: the sources, the server on a free port and the
// site built for that port.
class SiteTest : public ::testing::Test {
 protected:
  // The server has to start before the build. Port 0 only becomes a real port once the server
  // runs, and the site is built with Base(), which contains that port. Building first would write
  // every address with port 0. All tests in the suite share this one folder, server and report. A
  // failed ASSERT here only returns from this function.
  static void SetUpTestSuite() {
    dir_ = new TempDir("site");
    WriteFixtureSources(dir_->path() / "data");
    fs::create_directories(dir_->path() / "site");
    ServerOptions options;
    // Port 0 lets the server take any free loopback port, and port() reports the one it got.
    options.port = 0;
    options.threads = 8;
    // This limit is why the 100000-byte "BIG POST" in RefusesWhatItShouldNotServe expects 413.
    options.maxBodyBytes = 4096;
    server_ = new testing::RunningPublisher(dir_->path() / "site", options);
    port_ = server_->port();
    ASSERT_GT(port_, 0);
    // BuildSite takes the sources folder, the output folder and the base address. Its report is
    // copied to the heap so the tests can read it.
    report_ = new BuildReport(BuildSite({dir_->path() / "data", dir_->path() / "site", Base()}));
    ASSERT_TRUE(report_->ok) << report_->error;
  }
  // server_ is deleted before dir_, the folder that holds the site it serves.
  static void TearDownTestSuite() {
    delete server_;
    delete report_;
    delete dir_;
  }
  static std::string Base() { return "http://127.0.0.1:" + std::to_string(port_); }

  // A GET or HEAD of a target sent exactly as given.
  static httplib::Result Request(const std::string& target, const std::string& method = "GET") {
    httplib::Client client("127.0.0.1", port_);
    // Without URL encoding, percent escapes, "../" and raw bytes reach the server as written,
    // which the traversal and bad-escape cases depend on.
    client.set_url_encode(false);
    if (method == "HEAD") return client.Head(target);
    if (method == "POST") return client.Post(target, "x=1", "application/x-www-form-urlencoded");
    if (method == "BIG POST") return client.Post(target, std::string(100000, 'x'), "text/plain");
    // TRACE is built as a bare request and sent with send(), since the other branches use the
    // client's per-method calls.
    if (method == "TRACE") {
      httplib::Request req;
      req.method = "TRACE";
      req.path = target;
      return client.send(req);
    }
    return client.Get(target);
  }
  static std::string Path(const std::string& address) { return address.substr(Base().size()); }

  // Reads the configuration document from the running server through the same fetch code the
  // program uses, with a real HTTP client and NoPause.
  static CloudConfig FetchConfig() {
    CurlHttpClient http;
    NoPause pause;
    return FetchCloudConfig(http, pause, {Base() + "/" + std::string(kConfigDocument)});
  }

  // Static so that SetUpTestSuite fills them once and every test reads the same objects. They stay
  // null or zero until then.
  static TempDir* dir_;
  static testing::RunningPublisher* server_;
  static BuildReport* report_;
  static int port_;
};

TempDir* SiteTest::dir_ = nullptr;
testing::RunningPublisher* SiteTest::server_ = nullptr;
BuildReport* SiteTest::report_ = nullptr;
int SiteTest::port_ = 0;

// The missing lines name a page, its address and, through NumberRanges, the numbers without a
// body. The poetry tutorial has a text but no video, so it counts as pending, not missing. The
// evaluation tutorial lacks its text, so it is listed as missing.
TEST_F(SiteTest, ReportsWhatTheSourcesLack) {
  EXPECT_EQ(report_->parentingPages, 3);
  EXPECT_EQ(report_->parentingTitles, 365 + 2);
  EXPECT_EQ(report_->namingPages, 3);
  EXPECT_EQ(report_->namingTitles, 11);
  EXPECT_EQ(report_->surnames, 3);
  EXPECT_EQ(report_->poolVersion, "2026.7");
  const auto has = [](const std::string& line) {
    const auto& m = report_->missing;
    return std::find(m.begin(), m.end(), line) != m.end();
  };
  EXPECT_TRUE(has("育儿知识天天读 (/育儿知识/): no body for 3 to 365"));
  EXPECT_TRUE(has("新生儿护理 (/新生儿护理/): no body for 2"));
  EXPECT_TRUE(has("取名知识 (/取名知识/): no body for -8 to -1"));
  EXPECT_TRUE(has("pages: about/index.htm"));
  EXPECT_TRUE(has("tutorial text tutorials/evaluation.htm"));
  EXPECT_FALSE(has("tutorial text tutorials/poetry.htm"));
  ASSERT_EQ(report_->pending.size(), 1u);  // the poetry video
  EXPECT_NE(report_->pending[0].find("tutorials/videos/poetry.webm"), std::string::npos);
  EXPECT_EQ(report_->videos, 1);
  EXPECT_TRUE(report_->problems.empty());
  // The build's temporary folder beside the site must not survive a successful build.
  EXPECT_FALSE(fs::exists(dir_->path() / "site.tmp"));
}

// The document is GBK, so every expected address is the GBK form of Base() plus a path.
// dreamAddress keeps the {关键词} placeholder for the reader to fill in, as
// DreamLookupAnswersAsTheProgramReadsIt does. Both version fields must equal the built-in version
// text.
TEST_F(SiteTest, ConfigurationDocumentGivesEveryField) {
  const CloudConfig c = FetchConfig();
  ASSERT_TRUE(c.valid);
  const std::string b = Gbk(Base());
  EXPECT_EQ(c.knowledgeAddress, b + "/knowledge");
  EXPECT_EQ(c.dreamAddress, b + Gbk("/dream?q={关键词}"));
  EXPECT_EQ(c.newsAddress, b + "/news/index.htm");
  EXPECT_EQ(c.aboutAddress, b + "/about/index.htm");
  EXPECT_EQ(c.latestVersion, BuiltinText(TextRole::VersionText));
  EXPECT_EQ(c.alternateVersion, BuiltinText(TextRole::VersionText));
  EXPECT_EQ(c.updateAddress, b + "/update/index.htm");
  EXPECT_FALSE(c.toolbarText.empty());
  EXPECT_EQ(c.poolFileAddress, b + "/cloud/namepool.qnp");
  EXPECT_EQ(c.poolFileVersion, "2026.7");
  // Only the tutorial with a text and a video is listed.
  ASSERT_EQ(c.videos.size(), 1u);
  // A video entry is two fields split on "|". Only the second, the page address, is checked
  // exactly; the first must just be non-empty.
  const auto parts = SplitAligned(c.videos[0], "|");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_FALSE(parts[0].empty());
  EXPECT_EQ(parts[1], b + "/tutorials/naming.htm");
  auto page = Request(Path(std::string(parts[1])));
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(Request(Path(c.newsAddress))->status, 200);

  // 版本号 comes before the two tags that end with it.
  const std::string doc = ReadWholeFile(dir_->path() / "site" / std::string(kConfigDocument)).value_or("");
  // "版本号[" is the end of both longer tags. A search that takes the first match would otherwise
  // land inside one of them.
  const std::size_t version = FindAligned(doc, Gbk("版本号["));
  ASSERT_NE(version, std::string::npos);
  EXPECT_LT(version, FindAligned(doc, Gbk("备用版本号[")));
  EXPECT_LT(version, FindAligned(doc, Gbk("云数据库_版本号[")));
  EXPECT_EQ(Request("/cloud/config.txt")->get_header_value("Content-Type"), "text/plain; charset=GBK");
}

// fetch prints one "field<TAB>value" line per field. The loop finds each of the ten names followed
// by a tab and checks that the next character is not a newline, so no value is empty.
TEST_F(SiteTest, CommandLineFetchAndRefreshReadTheSite) {
  const std::string address = Base() + "/" + std::string(kConfigDocument);
  std::istringstream in;
  std::ostringstream out, err;
  ASSERT_EQ(cli::RunCli({"cloud", "fetch", "--address", address}, in, out, err), 0) << err.str();
  for (const char* field :
       {"knowledgeAddress", "dreamAddress", "newsAddress", "aboutAddress", "latestVersion",
        "alternateVersion", "updateAddress", "toolbarText", "poolFileAddress", "poolFileVersion"}) {
    const std::size_t at = out.str().find(std::string(field) + "\t");
    ASSERT_NE(at, std::string::npos) << field;
    EXPECT_NE(out.str()[at + std::string(field).size() + 1], '\n') << field << " is empty";
  }
  EXPECT_NE(out.str().find("video\t"), std::string::npos);

  TempDir run("site-cli-run");
  // The refresh writes into a scratch run folder. The run directory is reset to empty afterwards
  // so later tests do not write there.
  SetRunDirectory(run.path());
  std::ostringstream refreshed;
  EXPECT_EQ(cli::RunCli({"cloud", "refresh", "--address", address}, in, refreshed, err), 0) << err.str();
  SetRunDirectory({});
  // The scratch folder starts empty, so the refresh must download the file, and both versions then
  // read 2026.7.
  EXPECT_NE(refreshed.str().find("success\tserver 2026.7\tlocal 2026.7\t(downloaded)"), std::string::npos)
      << refreshed.str();
  EXPECT_NE(refreshed.str().find("pools\t[2,1,2,1,1]"), std::string::npos) << refreshed.str();
}

// First decrypts the raw pool file by hand and reads its version and one pool. Then
// RefreshNamePools must load the same file into a NamePoolStore.
TEST_F(SiteTest, PoolFileDecryptsAndRefreshes) {
  const CloudConfig c = FetchConfig();
  auto res = Request(Path(c.poolFileAddress));
  ASSERT_TRUE(res);
  const std::string plain = DecryptPoolFile(res->body);
  EXPECT_EQ(PoolTextVersion(plain), "2026.7");
  EXPECT_EQ(ParsePoolText(plain).Get(PoolKind::BoyTwoChar), Gbk("子轩|浩然"));

  TempDir run("site-run");
  CurlHttpClient http;
  NoPause pause;
  NamePoolStore store;
  // The pool file goes to PoolFilePath of a fresh folder, which is why r.downloaded must be true.
  const RefreshResult r = RefreshNamePools(c, http, pause, PoolFilePath(run.path()), store);
  EXPECT_TRUE(r.success);
  EXPECT_TRUE(r.downloaded);
  EXPECT_EQ(store.Snapshot()->Get(PoolKind::BoyOneChar), Gbk("轩|浩"));
  EXPECT_EQ(store.Snapshot()->Get(PoolKind::Nickname), Gbk("豆豆"));
}

// k is the knowledge path and prefixes every case, so "/index.htm" here is the knowledge index,
// not the site root.
TEST_F(SiteTest, ArticleAddressesAnswerInBothEncodings) {
  const std::string k = Path(FetchConfig().knowledgeAddress);
  // Addresses as the program builds them: knowledge address + folder + number + ".htm".
  struct Case {
    std::string address;  // UTF-8
    int status;
    const char* contains;
  };
  // Missing bodies answer 404 and match the missing lines of ReportsWhatTheSourcesLack: 3 for
  // 育儿知识, 2 for 新生儿护理 and -8 to -1 for 取名知识, while -9 and 0 exist. A surname search that finds
  // nothing answers 404 but still has a body saying 没有收录.
  const Case cases[] = {
      {"/育儿知识/1.htm", 200, "育儿知识天天读 - 第1天"},
      {"/育儿知识/2.htm", 200, "第一次喂奶"},
      {"/育儿知识/3.htm", 404, nullptr},
      {"/新生儿护理/1.htm", 200, "给宝宝洗澡"},
      {"/新生儿护理/2.htm", 404, nullptr},
      {"/取名知识/-9.htm", 200, "取名文章0"},
      {"/取名知识/0.htm", 200, "取名文章9"},
      {"/取名知识/1.htm", 200, "&lt;b&gt;不是标签&lt;/b&gt;"},
      {"/取名知识/-8.htm", 404, nullptr},
      {"/index.htm", 200, "姓氏起源"},
      {"/name/王.htm", 200, "王姓源自姬姓"},
      {"/name/欧阳.htm", 200, "欧阳是复姓"},
      {"/name/张.htm", 404, nullptr},
      {std::string(kAllSurnamesPage), 200, "欧阳"},
      {std::string(kSurnameSearchPrefix) + "李" + std::string(kSurnameSearchSuffix), 200, "李姓源自嬴姓"},
      {std::string(kSurnameSearchPrefix) + "张" + std::string(kSurnameSearchSuffix), 404, "没有收录"},
  };
  // Each case runs twice, with the address as UTF-8 bytes and as GBK bytes. Both must give the
  // same status and, when found, a UTF-8 HTML page.
  for (const auto& c : cases) {
    for (bool gbk : {false, true}) {
      const std::string bytes = gbk ? Gbk(c.address) : c.address;
      // Percent-encode all but the query's "?" and "=".
      std::string target = k;
      for (unsigned char ch : bytes) {
        // Only bytes of 0x80 and up are escaped, in uppercase hex, so 0xE8 becomes "%E8". ASCII
        // stays as is, including "/", "?", "=" and "-".
        if (ch >= 0x80) {
          char buf[4];
          // "%XX" plus the terminating NUL exactly fills the 4-byte buffer.
          std::snprintf(buf, sizeof buf, "%%%02X", ch);
          target += buf;
        } else {
          target.push_back(static_cast<char>(ch));
        }
      }
      auto res = Request(target);
      ASSERT_TRUE(res) << target;
      EXPECT_EQ(res->status, c.status) << c.address << (gbk ? " (GBK)" : " (UTF-8)");
      if (c.contains) {
        EXPECT_NE(res->body.find(c.contains), std::string::npos) << c.address;
      }
      if (c.status == 200) {
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8");
      }
    }
  }
}

// The list is GBK text separated by blanks. Pieces are trimmed, empty ones are dropped, and the
// rest are converted to UTF-8 before comparing with 王, 李, 欧阳 in that order.
TEST_F(SiteTest, SurnameListIsGbkSeparatedByBlanks) {
  auto res = Request(Path(FetchConfig().knowledgeAddress) + std::string(kSurnameList));
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=GBK");
  std::vector<std::string> names;
  for (auto piece : SplitAligned(res->body, " ")) {
    if (!TrimBlanks(piece).empty()) names.push_back(Utf8(TrimBlanks(piece)));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"王", "李", "欧阳"}));
}

// Every lookup answers 200 with a GBK page, so found or not is told from the body. Found means the
// not-found text is absent and 周公解梦 is present. Not found means the not-found text is present.
TEST_F(SiteTest, DreamLookupAnswersAsTheProgramReadsIt) {
  const CloudConfig c = FetchConfig();
  struct Case {
    const char* subject;
    bool found;
    const char* interpretation;
  };
  const Case cases[] = {
      {"手", true, "梦见手，多与做事的能力有关。"},
      {"小孩、婴儿", true, "梦见小孩或婴儿，象征新的开始。"},
      {"婴儿", true, "梦见婴儿，预示新的希望。"},
      {"兔子", true, "梦见小动物，日子热闹。"},
      {"会飞的自行车", false, nullptr},
      {"hand 1", false, nullptr},
  };
  for (const auto& tc : cases) {
    for (bool utf8 : {false, true}) {
      // The subject is tried both as percent-encoded UTF-8 and as percent-encoded GBK, and
      // substituted for {关键词}. The address goes back to UTF-8 only so Path can strip Base().
      const std::string key = utf8 ? PercentEncode(tc.subject) : PercentEncodeGbk(Gbk(tc.subject));
      const std::string address = Utf8(ReplaceAligned(c.dreamAddress, Gbk("{关键词}"), key));
      auto res = Request(Path(address));
      ASSERT_TRUE(res) << address;
      EXPECT_EQ(res->status, 200);
      EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=GBK");
      const bool notFound = ContainsAligned(res->body, Gbk("没有找到相关解梦内容"));
      EXPECT_EQ(!notFound && ContainsAligned(res->body, Gbk("周公解梦")), tc.found) << tc.subject;
      EXPECT_EQ(notFound, !tc.found) << tc.subject;
      if (tc.interpretation) {
        EXPECT_TRUE(ContainsAligned(res->body, Gbk(tc.interpretation))) << tc.subject;
      }
    }
  }
  // A subject is echoed escaped.
  auto res = Request("/dream?q=%3Cscript%3E");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->body.find("<script>"), std::string::npos);
  EXPECT_NE(res->body.find("&lt;script&gt;"), std::string::npos);
}

// secret.txt sits in dir_, the parent of the served site folder, so any target that escaped the
// site by one level would reach it. Traversal may answer 403 or 404, but no body may contain
// "secret".
TEST_F(SiteTest, RefusesWhatItShouldNotServe) {
  WriteText(dir_->path() / "secret.txt", "secret");
  struct Case {
    std::string target;
    std::string method;
    std::vector<int> statuses;
  };
  // Escapes that are not hex, or are cut short at the end of a path or query, must give 400.
  // Methods other than GET and HEAD give 405.
  const Case cases[] = {
      {"/../secret.txt", "GET", {403, 404}},
      {"/%2e%2e/secret.txt", "GET", {403, 404}},
      {"/knowledge/%2E%2E/%2e%2e/secret.txt", "GET", {403, 404}},
      {"/knowledge/..%2F..%2Fsecret.txt", "GET", {403, 404}},
      {"/knowledge/%zz.htm", "GET", {400}},
      {"/knowledge/%E8%82%B2%", "GET", {400}},
      {"/dream?q=%C1%D", "GET", {400}},
      {"/index.htm", "POST", {405}},
      {"/dream?q=x", "POST", {405}},
      {"/index.htm", "TRACE", {405}},
      {"/index.htm", "BIG POST", {413}},  // over the request-body limit
      {"/no-such-page.htm", "GET", {404}},
  };
  for (const auto& c : cases) {
    auto res = Request(c.target, c.method);
    ASSERT_TRUE(res) << c.target;
    EXPECT_NE(std::find(c.statuses.begin(), c.statuses.end(), res->status), c.statuses.end())
        << c.method << " " << c.target << " gave " << res->status;
    EXPECT_EQ(res->body.find("secret"), std::string::npos);
  }
  // The 405 answer names the methods that are allowed.
  EXPECT_EQ(Request("/index.htm", "POST")->get_header_value("Allow"), "GET, HEAD");
}

// Links are relative to each page's depth: "news/index.htm" and "style.css" at the top level,
// "../style.css" one folder down. HEAD gives the status without a body. A folder named without its
// closing "/" is redirected to it.
TEST_F(SiteTest, ServesPagesWithTheirCharsetAndHeadWithoutBody) {
  auto get = Request("/");
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 200);
  EXPECT_NE(get->body.find("<meta charset=\"utf-8\">"), std::string::npos);
  EXPECT_NE(get->body.find("href=\"news/index.htm\""), std::string::npos);  // {root} at the top level
  EXPECT_NE(get->body.find("href=\"style.css\""), std::string::npos);
  auto deep = Request("/tutorials/naming.htm");
  ASSERT_TRUE(deep);
  EXPECT_NE(deep->body.find("href=\"../style.css\""), std::string::npos);
  auto head = Request("/", "HEAD");
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
  auto redirect = Request("/news");
  ASSERT_TRUE(redirect);
  EXPECT_EQ(redirect->status, 301);
  EXPECT_EQ(redirect->get_header_value("Location"), "/news/");
  EXPECT_EQ(Request("/tutorials/images/step.svg")->get_header_value("Content-Type"), "image/svg+xml");
}

// Only tutorials with both a text and a video are listed and linked. The video file is served
// whole with Accept-Ranges: bytes, then in ranges.
TEST_F(SiteTest, TutorialPagesPlayTheirVideoServedAsWebm) {
  const CloudConfig c = FetchConfig();
  ASSERT_EQ(c.videos.size(), 1u);
  auto page = Request(Path(std::string(SplitAligned(c.videos[0], "|")[1])));
  ASSERT_TRUE(page);
  EXPECT_NE(page->body.find("<video src=\"videos/naming.webm\""), std::string::npos);
  EXPECT_NE(page->body.find("先填姓氏"), std::string::npos);
  auto list = Request("/tutorials/index.htm");
  ASSERT_TRUE(list);
  EXPECT_NE(list->body.find("href=\"naming.htm\""), std::string::npos);
  EXPECT_EQ(list->body.find("poetry.htm"), std::string::npos);  // no video yet, not listed

  const std::string video = testing::FixtureVideo();
  auto whole = Request("/tutorials/videos/naming.webm");
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->status, 200);
  EXPECT_EQ(whole->get_header_value("Content-Type"), "video/webm");
  EXPECT_EQ(whole->get_header_value("Accept-Ranges"), "bytes");
  EXPECT_EQ(whole->body, video);
  // A media element reads the file in ranges, the first one open-ended.
  httplib::Client client("127.0.0.1", port_);
  // std::size_t{199} gives both tuples the same type, which the braced list needs to deduce one
  // element type. The fixture video must be longer than 200 bytes for the second range.
  for (const auto& [range, from, to] :
       {std::tuple{"bytes=0-", 0, video.size() - 1}, std::tuple{"bytes=100-199", 100, std::size_t{199}}}) {
    auto part = client.Get("/tutorials/videos/naming.webm", {{"Range", range}});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->status, 206) << range;
    EXPECT_EQ(part->get_header_value("Content-Type"), "video/webm");
    EXPECT_EQ(
        part->get_header_value("Content-Range"),
        "bytes " + std::to_string(from) + "-" + std::to_string(to) + "/" + std::to_string(video.size()));
    // For "bytes=100-199" the expected Content-Range is "bytes 100-199/N" and the body is
    // video.substr(100, 100).
    EXPECT_EQ(part->body, video.substr(from, to - from + 1)) << range;
  }
}

// After surnames.txt is rewritten without 欧阳, a rebuild must drop that page, so a rebuild replaces
// the old output rather than merging into it.
TEST(SiteBuildTest, RebuildReplacesTheWholeSite) {
  TempDir dir("rebuild");
  WriteFixtureSources(dir.path() / "data");
  const fs::path site = dir.path() / "site";
  ASSERT_TRUE(BuildSite({dir.path() / "data", site, "http://example.test"}).ok);
  EXPECT_TRUE(fs::exists(site / "knowledge/name/欧阳.htm"));
  // Each surname line is "name|text"; 欧阳 is left out here.
  WriteText(dir.path() / "data/site/surnames.txt", "王|王姓源自姬姓。\n李|李姓源自嬴姓。\n");
  ASSERT_TRUE(BuildSite({dir.path() / "data", site, "http://example.test"}).ok);
  EXPECT_FALSE(fs::exists(site / "knowledge/name/欧阳.htm"));
  EXPECT_TRUE(fs::exists(site / "knowledge/name/李.htm"));
  EXPECT_FALSE(fs::exists(dir.path() / "site.tmp"));
  const std::string doc = ReadWholeFile(site / "cloud/config.txt").value_or("");
  EXPECT_EQ(TagValue(doc, Gbk("新闻地址")), "http://example.test/news/index.htm");

  // A folder that is not a built site is never replaced.
  const BuildReport refused = BuildSite({dir.path() / "data", dir.path() / "data", "http://example.test"});
  EXPECT_FALSE(refused.ok);
  EXPECT_TRUE(fs::exists(dir.path() / "data/site/surnames.txt"));
}

// The pictures of docs/ beside the sources are served under screenshots/,
// where the AppStream entry points software centres.
TEST(SiteBuildTest, ServesTheScreenshotsOfDocs) {
  // docs/ lies beside data/, not inside it. Only the .png is copied; the text file and the
  // dot-named picture are left out.
  TempDir dir("screenshots");
  WriteFixtureSources(dir.path() / "data");
  // The length argument keeps the embedded NUL byte and the bytes after it, which a plain literal
  // conversion would stop at.
  const std::string png("\x89PNG\r\n\x1a\n\0picture", 16);
  WriteText(dir.path() / "docs/main-window.png", png);
  WriteText(dir.path() / "docs/notes.txt", "not a picture");
  WriteText(dir.path() / "docs/.draft.png", png);
  const fs::path site = dir.path() / "site";
  // The sources named with a closing separator, as a shell completes them.
  const BuildReport report = BuildSite({dir.path() / "data/", site, "http://example.test"});
  ASSERT_TRUE(report.ok) << report.error;
  EXPECT_EQ(ReadWholeFile(site / "screenshots/main-window.png"), png);
  EXPECT_FALSE(fs::exists(site / "screenshots/notes.txt"));
  EXPECT_FALSE(fs::exists(site / "screenshots/.draft.png"));

  // Without docs/, the rebuild drops screenshots/ and adds a missing line starting "screenshots:
  // ".
  fs::remove_all(dir.path() / "docs");
  const BuildReport without = BuildSite({dir.path() / "data", site, "http://example.test"});
  ASSERT_TRUE(without.ok);
  EXPECT_FALSE(fs::exists(site / "screenshots"));
  EXPECT_NE(std::find_if(without.missing.begin(), without.missing.end(),
                         [](const std::string& m) { return m.starts_with("screenshots: "); }),
            without.missing.end());
}

// Every picture the AppStream entry names is one the site serves from docs/.
TEST(SiteBuildTest, AppStreamScreenshotsAreInDocs) {
  // Every "<image>" in the entry must start with the placeholder prefix. The name runs up to the
  // next "<" and must be a regular file in docs/. At least one image must exist.
  const fs::path source(QORVEL_SOURCE_DIR);
  const std::string entry =
      ReadWholeFile(source / "data/desktop/io.qorvel.naming.metainfo.xml.in").value_or("");
  const std::string prefix = "<image>@QORVEL_SCREENSHOT_BASE@/";
  int images = 0;
  for (std::size_t at = entry.find("<image>"); at != std::string::npos; at = entry.find("<image>", at + 1)) {
    ASSERT_EQ(entry.compare(at, prefix.size(), prefix), 0) << entry.substr(at, 80);
    const std::size_t from = at + prefix.size();
    const std::string name = entry.substr(from, entry.find('<', from) - from);
    EXPECT_TRUE(fs::is_regular_file(source / "docs" / name)) << name;
    ++images;
  }
  EXPECT_GE(images, 1);
}

TEST(SiteBuildTest, ReportsMalformedSourceLines) {
  Problems problems;
  // "stray text" comes before any header. "== x" is not a number, so "lost" is dropped. The second
  // "== 1" keeps the first body, "first". 9 is outside 1 to 3, and 2 has a heading but no text.
  // Only 1 and 3 remain.
  const auto bodies = ParseArticleBodies(
      "stray text\n== 1\nfirst\n== x\nlost\n== 1\nagain\n== 9\nout of range\n== 2 | heading only\n== "
      "3\nthird\n",
      "f.txt", 1, 3, problems);
  EXPECT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies.at(1).paragraphs, std::vector<std::string>{"first"});
  EXPECT_EQ(bodies.at(3).paragraphs, std::vector<std::string>{"third"});
  EXPECT_EQ(problems.size(), 5u);  // stray text, "== x", 1 twice, 9, 2 without text
  // Runs of consecutive numbers become "a to b", even a run of two like 2 and 3. A lone number
  // such as 0 stands alone, and the parts are joined with ", ".
  EXPECT_EQ(NumberRanges({-9, -8, -7, 0, 2, 3}), "-9 to -7, 0, 2 to 3");
}

}  // namespace
}  // namespace qorvel::publisher
