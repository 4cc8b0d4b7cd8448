// HTTP GET of whole documents from the publisher's server.
#pragma once

#include <chrono>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace qorvel {

// Limits of one request.
struct HttpLimits {
  std::size_t maxBytes = 1 << 20;  // a larger body fails
  std::chrono::milliseconds connectTimeout{5000};
  std::chrono::milliseconds totalTimeout{20000};
  long maxRedirects = 3;  // 0: a redirect is a failure (RefusedRedirect)
  // An answer that sends nothing for this long fails (whole seconds).
  std::chrono::milliseconds stallTimeout{15000};
};

// Why a request gave no document.
enum class HttpFailure {
  None,
  BadAddress,       // not an http or https address
  Unreachable,      // no connection, or it broke
  TimedOut,         // the answer stalled or took too long
  TooLarge,         // the body is over the limit
  ServerError,      // a 5xx status
  NotFound,         // a 4xx status
  RefusedRedirect,  // a redirect where none are followed, or too many
  Stopped,          // a stop was requested
};

struct HttpResult {
  std::optional<std::string> body;  // set for a 2xx answer within the limits
  HttpFailure failure = HttpFailure::None;
  long status = 0;  // the HTTP status, 0 without an answer
};

// The program's words for a failure (UTF-8).
std::string DescribeHttpFailure(HttpFailure failure);

inline constexpr std::size_t kConfigDocumentLimit = 1 << 20;  // 1 MiB
inline constexpr std::size_t kPoolFileLimit = 64 << 20;       // 64 MiB

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The body of a GET, or nothing on any failure: an address that is not
  // http or https, no connection, a time-out, a status outside 200-299, a
  // body over the limit, or a stop request.
  virtual std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) = 0;
  // The same request, with the reason of a failure. Clients that only
  // implement Get() report every failure as Unreachable.
  virtual HttpResult Fetch(const std::string& url, const HttpLimits& limits) {
    HttpResult r;
    r.body = Get(url, limits);
    if (!r.body) r.failure = HttpFailure::Unreachable;
    return r;
  }
};

// The libcurl client. A stop request on the token, when given, ends a running
// request within a fraction of a second.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(std::stop_token stop = {}) : stop_(std::move(stop)) {}
  std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) override;
  HttpResult Fetch(const std::string& url, const HttpLimits& limits) override;

 private:
  std::stop_token stop_;
};

// True for an address that starts with http:// or https:// (any case).
bool IsWebAddress(std::string_view url);

}  // namespace qorvel
