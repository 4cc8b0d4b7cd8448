// The publisher's server: request handling over a site folder (testable
// without sockets) and the HTTP server around it.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "publisher/dream_book.h"

namespace qorvel::publisher {

struct Reply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
};

// Narrows a whole reply to the byte range a GET's Range header asks for:
// 206 with Content-Range for one satisfiable range; 416 for more than one
// range or a range past the end. A header that is not a byte range leaves
// the reply whole, and so does any status but 200.
void ApplyRange(std::string_view range, Reply& reply);

// The Content-Type of a site file by its extension: pages as UTF-8 HTML,
// .txt documents as GBK text.
std::string ContentTypeFor(const std::filesystem::path& file);

class Publisher {
 public:
  // The site folder; valid() is false when it is not a readable folder.
  explicit Publisher(const std::filesystem::path& siteDir);
  bool valid() const { return !root_.empty(); }
  const std::filesystem::path& root() const { return root_; }

  // Answers one request. method as sent ("GET"), target the raw request
  // target ("/a%20b/c.htm?x=1"). Only GET and HEAD are answered (405
  // otherwise); the caller leaves the body out for HEAD.
  Reply Handle(std::string_view method, std::string_view target) const;

 private:
  // The one way the server reads a file: only a regular file that lies
  // inside the site once symbolic links are followed, and not too large.
  std::optional<std::string> ReadSiteFile(const std::filesystem::path& file) const;
  Reply DreamLookup(std::string_view query) const;
  Reply SurnameSearch(std::string_view query) const;
  std::shared_ptr<const DreamBook> Dreams() const;

  std::filesystem::path root_;
  mutable std::mutex dreamMutex_;
  mutable std::shared_ptr<const DreamBook> dreams_;
  mutable std::filesystem::file_time_type dreamsTime_{};
};

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 8641;                                   // 0: any free port
  std::size_t threads = 64;                          // worker threads (one per open connection)
  std::size_t maxBodyBytes = 64 * 1024;              // larger request bodies get 413
  std::function<void(const std::string& line)> log;  // one access-log line per request
  // A connection is closed when a read waits longer than readTimeout, when
  // no next request starts within idleTimeout, or when a request's line and
  // headers take longer than requestDeadline to arrive.
  std::chrono::milliseconds readTimeout{2000};
  std::chrono::milliseconds idleTimeout{2000};
  std::chrono::milliseconds writeTimeout{5000};
  std::chrono::milliseconds requestDeadline{10000};
  int backlog = 511;  // pending connections the kernel keeps
};

// The HTTP server: cpp-httplib over a Publisher.
class PublisherServer {
 public:
  PublisherServer(const Publisher& publisher, ServerOptions options);
  ~PublisherServer();
  // Binds; the port bound, or -1.
  int Bind();
  // Serves until Stop(); false when serving failed.
  bool Run();
  // From any thread.
  void Stop();
  bool IsRunning() const;

 private:
  class HttpServer;
  const Publisher& publisher_;
  ServerOptions options_;
  std::unique_ptr<HttpServer> server_;
};

// One access-log line: time, client, method, target (control bytes
// escaped), status, body bytes.
std::string AccessLogLine(std::string_view client, std::string_view method, std::string_view target,
                          int status, std::size_t bytes);

}  // namespace qorvel::publisher
