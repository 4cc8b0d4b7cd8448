// A plain socket client for loopback tests that must send exactly the bytes
// they mean (bodies on a GET, doubled headers, half-sent requests) and see
// exactly what comes back, the connection's end included.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/gbk_text.h"

namespace qorvel::publisher::testing {

struct RawResponse {
  int status = 0;
  std::multimap<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string Header(const std::string& lowerName) const {
    auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

class RawConnection {
 public:
  explicit RawConnection(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) ::close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The peer has closed its side.
  bool ended() const { return ended_; }

  bool Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // One response; for a HEAD no body is read. Nothing on time-out or close.
  std::optional<RawResponse> Read(bool head = false,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::size_t headEnd;
    while ((headEnd = buffer_.find("\r\n\r\n")) == std::string::npos) {
      if (!Fill(end)) return std::nullopt;
    }
    RawResponse r;
    const std::string top = buffer_.substr(0, headEnd);
    buffer_.erase(0, headEnd + 4);
    if (top.rfind("HTTP/1.", 0) != 0 || top.size() < 12) return std::nullopt;
    r.status = std::atoi(top.c_str() + 9);
    for (std::size_t p = top.find("\r\n"); p != std::string::npos;) {
      const std::size_t next = top.find("\r\n", p + 2);
      const std::string line =
          top.substr(p + 2, next == std::string::npos ? std::string::npos : next - p - 2);
      const std::size_t colon = line.find(':');
      if (colon != std::string::npos) {
        const std::string name = AsciiLower(line.substr(0, colon));
        std::size_t v = colon + 1;
        while (v < line.size() && line[v] == ' ') ++v;
        r.headers.emplace(name, line.substr(v));
      }
      p = next;
    }
    if (head || r.status == 204 || r.status == 304) return r;
    const std::string length = r.Header("content-length");
    if (length.empty()) {  // delimited by the close
      while (Fill(end)) {
      }
      r.body = std::move(buffer_);
      buffer_.clear();
      return r;
    }
    const std::size_t n = std::strtoull(length.c_str(), nullptr, 10);
    while (buffer_.size() < n) {
      if (!Fill(end)) return std::nullopt;
    }
    r.body = buffer_.substr(0, n);
    buffer_.erase(0, n);
    return r;
  }

  // True when the peer closes within `timeout` with nothing more to read.
  bool ClosedWithin(std::chrono::milliseconds timeout) {
    if (!buffer_.empty()) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return false;
    char c;
    return ::recv(fd_, &c, 1, 0) <= 0;
  }

 private:
  bool Fill(std::chrono::steady_clock::time_point end) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd p{fd_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) return false;
    char buf[16384];
    const ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
    if (n <= 0) {
      ended_ = true;
      return false;
    }
    buffer_.append(buf, static_cast<std::size_t>(n));
    return true;
  }

  int fd_ = -1;
  bool ended_ = false;
  std::string buffer_;
};

// A GET of `target` that asks to keep the connection.
inline std::string PlainGet(const std::string& target, const std::string& extraHeaders = "") {
  return "GET " + target + " HTTP/1.1\r\nHost: test\r\n" + extraHeaders + "\r\n";
}

}  // namespace qorvel::publisher::testing
