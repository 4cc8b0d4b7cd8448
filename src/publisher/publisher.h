// The publisher's server: request handling over a site folder (testable
// without sockets) and the HTTP server around it.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "publisher/dream_book.h"

namespace qorvel::publisher {

// A site file opened for one answer. The descriptor is closed with the
// last owner unless Release() handed it on. A small file may come with its
// bytes, read while the file was the one opened (then the descriptor may be
// -1).
class OpenFile {
 public:
  OpenFile(int fd, std::uint64_t size, std::int64_t modifiedSeconds, std::string etag,
           std::string contentType, std::shared_ptr<const std::string> bytes = nullptr)
      : fd_(fd),
        size_(size),
        modified_(modifiedSeconds),
        etag_(std::move(etag)),
        contentType_(std::move(contentType)),
        bytes_(std::move(bytes)) {}
  ~OpenFile();
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  int fd() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  std::uint64_t size() const { return size_; }
  std::int64_t modified() const { return modified_; }  // seconds since the epoch
  const std::string& etag() const { return etag_; }    // strong, quoted
  const std::string& contentType() const { return contentType_; }
  // The whole file, when it was small enough to keep; null otherwise.
  const std::shared_ptr<const std::string>& bytes() const { return bytes_; }

 private:
  int fd_;
  std::uint64_t size_;
  std::int64_t modified_;
  std::string etag_;
  std::string contentType_;
  std::shared_ptr<const std::string> bytes_;
};

struct Reply {
  int status = 200;
  std::string contentType;
  std::string body;
  std::vector<std::pair<std::string, std::string>> headers;
  // A static file is sent from its descriptor: `length` bytes from `offset`
  // (the body stays empty).
  std::shared_ptr<OpenFile> file;
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  bool close = false;  // the connection ends after this answer
  std::uint64_t Size() const { return file ? length : body.size(); }
};

// One request as its head arrived: the raw target, the header fields in
// order (names as sent), and the protocol version ("HTTP/1.1").
struct Request {
  std::string_view method;
  std::string_view target;
  std::string_view version = "HTTP/1.1";
  std::vector<std::pair<std::string_view, std::string_view>> headers;
};

// Limits of a request head.
inline constexpr std::size_t kMaxTargetBytes = 8 * 1024;
inline constexpr std::size_t kMaxHeaderBytes = 32 * 1024;

// Narrows a whole reply to the byte range a GET's Range header asks for:
// 206 with Content-Range for one satisfiable range; 416 with
// "Content-Range: bytes */N" for a range past the end. Several ranges, a
// unit other than bytes or a malformed header leave the reply whole, and so
// does any status but 200. Works on the body or on an open file.
void ApplyRange(std::string_view range, Reply& reply);

// An HTTP date (IMF-fixdate) and back; nothing when it is not one.
std::string HttpDate(std::int64_t seconds);
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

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
  // otherwise); the caller leaves the body out for HEAD. Static files come
  // back open, whole.
  Reply Handle(std::string_view method, std::string_view target) const;

  // Answers a whole request head: refuses malformed or ambiguous heads and
  // bodies where none belong (and those over maxBodyBytes), then
  // Handle(), then the validators (Last-Modified, ETag, 304) and ranges.
  Reply Answer(const Request& request, std::uint64_t maxBodyBytes = 64 * 1024) const;

 private:
  // The one way the server reads a file: only a regular file that lies
  // inside the site once symbolic links are followed, and not too large.
  std::optional<std::string> ReadSiteFile(const std::filesystem::path& file) const;
  std::shared_ptr<OpenFile> OpenSiteFile(const std::filesystem::path& file) const;
  // The file a decoded request path names when no link lies on its way:
  // opened in one step, without resolving each folder, a small one from the
  // kept files when it is unchanged. Nothing otherwise.
  std::shared_ptr<OpenFile> OpenPlainSiteFile(std::string_view path) const;
  static Reply FileReply(std::shared_ptr<OpenFile> file);

  // Small files' bytes by path, each with the identity and times of the
  // file it was read from, and kept only once the file has not changed for
  // a while: a file changed since has another inode, size or change time.
  struct KeptFile {
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modifiedNs = 0, changedNs = 0;
    std::string contentType;
    std::shared_ptr<const std::string> bytes;
  };
  std::shared_ptr<OpenFile> KeptCopy(const std::string& file, const struct stat& st) const;
  void Keep(const std::string& file, const struct stat& st, const OpenFile& opened) const;
  Reply DreamLookup(std::string_view query) const;
  Reply SurnameSearch(std::string_view query) const;
  std::shared_ptr<const DreamBook> Dreams() const;

  std::filesystem::path root_;
  mutable std::mutex dreamMutex_;
  mutable std::shared_ptr<const DreamBook> dreams_;
  mutable std::filesystem::file_time_type dreamsTime_{};
  mutable std::atomic<bool> plainOpens_{true};  // false on a kernel without openat2
  mutable std::mutex keptMutex_;
  mutable std::unordered_map<std::string, KeptFile> kept_;
  mutable std::size_t keptBytes_ = 0;
};

struct ServerOptions {
  std::string bind = "127.0.0.1";
  int port = 8641;                                   // 0: any free port
  std::size_t threads = 4;                           // event threads, each with its own epoll
  std::size_t maxBodyBytes = 64 * 1024;              // larger request bodies get 413
  std::function<void(const std::string& line)> log;  // one access-log line per request
  std::function<void()> flushLog;                    // after each batch of lines
  // A request's line and headers must arrive within requestDeadline of its
  // start (of the connection, or of the line); a connection with nothing
  // to do is closed after idleTimeout.
  std::chrono::milliseconds requestDeadline{10000};
  std::chrono::milliseconds idleTimeout{30000};
  std::size_t maxConnections = 10000;
  std::size_t maxConnectionsPerAddress = 64;
  std::size_t connectionMemory = 64 * 1024;  // each connection's buffers, head included
  std::size_t logQueueLines = 16384;         // lines waiting for the log; more are dropped
  int backlog = 1024;                        // pending connections the kernel keeps
};

// The HTTP server: libmicrohttpd (epoll, a pool of event threads) over a
// Publisher, with one logging thread.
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
  // A line of the server's own for the log (through the same queue).
  void Log(std::string line);
  // Writes what the log still holds, waiting at most `wait`; false when the
  // log's output is blocked.
  bool FinishLog(std::chrono::milliseconds wait);
  // Access-log lines dropped because the queue was full.
  std::uint64_t DroppedLogLines() const;

  class Engine;

 private:
  const Publisher& publisher_;
  ServerOptions options_;
  std::unique_ptr<Engine> engine_;
};

// One access-log line: time, client, method, target (control bytes
// escaped), status, body bytes.
std::string AccessLogLine(std::string_view client, std::string_view method, std::string_view target,
                          int status, std::size_t bytes);

}  // namespace qorvel::publisher
