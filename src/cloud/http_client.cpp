/*
 * Performs one libcurl GET per Fetch and turns the outcome into an HttpResult. The body is
 * returned only for a 2xx answer within the size limit; otherwise the result carries an
 * HttpFailure and the status seen. The write and progress callbacks share a Transfer record that
 * collects the body, cuts it off at maxBytes and watches the stop token. Get is Fetch without the
 * reason.
 */
#include "cloud/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include "base/gbk_text.h"

namespace qorvel {
namespace {

// Per-request state given to both callbacks as their user pointer. It lives on Fetch's stack while
// curl_easy_perform runs.
struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::stop_token stop;
};

std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t n = size * count;
  // Checked before appending, so the body never exceeds maxBytes. With 1 MiB already held and a 1
  // MiB limit, any further byte fails.
  if (t->body.size() + n > t->maxBytes) {
    // The flag lets Fetch read the resulting write error as too large rather than as a broken
    // connection.
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, n);
  return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  // A nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
  return t->stop.stop_requested() ? 1 : 0;
}

void GlobalInit() {
  static std::once_flag once;
  // call_once runs the global setup a single time, however many threads fetch.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool IsWebAddress(std::string_view url) {
  const std::string scheme = AsciiLower(url.substr(0, 8));
  return scheme.starts_with("http://") || scheme.starts_with("https://");
}

std::string DescribeHttpFailure(HttpFailure failure) {
  switch (failure) {
    case HttpFailure::None:
      return {};
    case HttpFailure::BadAddress:
      return "服务器地址无效";
    case HttpFailure::Unreachable:
      return "无法连接到服务器，请检查网络后重试";
    case HttpFailure::TimedOut:
      return "服务器长时间没有响应，请稍后重试";
    case HttpFailure::TooLarge:
      return "服务器返回的内容过大，已放弃下载";
    case HttpFailure::ServerError:
      return "服务器内部出错，请稍后重试";
    case HttpFailure::NotFound:
      return "服务器上没有找到所需的文件";
    case HttpFailure::RefusedRedirect:
      return "服务器要求转到其他地址，为安全起见已拒绝";
    case HttpFailure::Stopped:
      return "下载已取消";
  }
  return {};
}

std::optional<std::string> CurlHttpClient::Get(const std::string& url, const HttpLimits& limits) {
  return Fetch(url, limits).body;
}

HttpResult CurlHttpClient::Fetch(const std::string& url, const HttpLimits& limits) {
  HttpResult result;
  // Each failure builds a fresh result, so no partial body escapes; only the status already read
  // is kept.
  const auto fail = [&result](HttpFailure f) {
    HttpResult failed;  // no body, the status seen so far
    failed.failure = f;
    failed.status = result.status;
    return failed;
  };
  if (!IsWebAddress(url) || url.find_first_of(" \r\n") != std::string::npos)
    return fail(HttpFailure::BadAddress);
  if (stop_.stop_requested()) return fail(HttpFailure::Stopped);
  GlobalInit();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) return fail(HttpFailure::Unreachable);
  Transfer t;
  t.maxBytes = limits.maxBytes;
  t.stop = stop_;
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // With following off, a 3xx answer comes back as a status and is refused below. With it on, more
  // than maxRedirects hops gives CURLE_TOO_MANY_REDIRECTS.
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connectTimeout.count()));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
  // Less than one byte a second for the stall time ends the request.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // The stall time is converted to seconds, rounded up and at least 1: 15000 ms gives 15, 1500 ms
  // gives 2 and 0 ms gives 1.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME,
                   static_cast<long>(std::max<std::int64_t>(1, (limits.stallTimeout.count() + 999) / 1000)));
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Lets libcurl refuse a body whose declared length is already over the limit, before any of it
  // arrives.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "qorvel-naming");
  curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, "");
  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  // Size is checked first because the callback's abort also yields an error code that would
  // otherwise fall through to Unreachable. A stop is checked before time-outs, so a cancelled
  // request is never reported as timed out.
  if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return fail(HttpFailure::TooLarge);
  if (stop_.stop_requested() || code == CURLE_ABORTED_BY_CALLBACK) return fail(HttpFailure::Stopped);
  if (code == CURLE_OPERATION_TIMEDOUT) return fail(HttpFailure::TimedOut);
  if (code == CURLE_TOO_MANY_REDIRECTS || code == CURLE_UNSUPPORTED_PROTOCOL)
    return fail(HttpFailure::RefusedRedirect);
  if (code != CURLE_OK) return fail(HttpFailure::Unreachable);
  if (result.status >= 300 && result.status <= 399) return fail(HttpFailure::RefusedRedirect);
  if (result.status >= 500) return fail(HttpFailure::ServerError);
  // What remains outside 200-299, such as 1xx or 4xx, is reported as NotFound.
  if (result.status < 200 || result.status > 299) return fail(HttpFailure::NotFound);
  result.body = std::move(t.body);
  return result;
}

}  // namespace qorvel
