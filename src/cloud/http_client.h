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
  long maxRedirects = 3;
};

inline constexpr std::size_t kConfigDocumentLimit = 1 << 20;  // 1 MiB
inline constexpr std::size_t kPoolFileLimit = 64 << 20;       // 64 MiB

class HttpClient {
 public:
  virtual ~HttpClient() = default;
  // The body of a GET, or nothing on any failure: an address that is not
  // http or https, no connection, a time-out, a status outside 200-299, a
  // body over the limit, or a stop request.
  virtual std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) = 0;
};

// The libcurl client. A stop request on the token, when given, ends a running
// request within a fraction of a second.
class CurlHttpClient : public HttpClient {
 public:
  explicit CurlHttpClient(std::stop_token stop = {}) : stop_(std::move(stop)) {}
  std::optional<std::string> Get(const std::string& url, const HttpLimits& limits) override;

 private:
  std::stop_token stop_;
};

// True for an address that starts with http:// or https:// (any case).
bool IsWebAddress(std::string_view url);

}  // namespace qorvel
