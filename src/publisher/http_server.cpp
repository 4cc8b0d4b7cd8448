// The publisher's HTTP server: a thin adapter from libmicrohttpd to
// Publisher::Answer. The library owns the sockets (epoll, a pool of event
// threads, connection and per-address limits, a memory limit per
// connection, the idle time-out, files sent from their descriptors, small
// kept files sent with their head in one write); this file adds what it
// lacks: a deadline for a request's head, and an access log written by one
// thread from a bounded queue.
#include <arpa/inet.h>
#include <microhttpd.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <optional>
#include <thread>
#include <unordered_set>

#include "publisher/publisher.h"

namespace qorvel::publisher {

namespace {

using Clock = std::chrono::steady_clock;
constexpr Clock::rep kNever = Clock::time_point::max().time_since_epoch().count();

Clock::rep Ticks(Clock::time_point t) { return t.time_since_epoch().count(); }

// The access log: lines queue up to a bound and one thread writes them.
// Serving never waits on the output; when the queue is full a line is
// dropped and counted, and the count is written once there is room again.
// The thread gathers lines for a moment before it writes them, so that a
// busy server wakes it a few times a second rather than once per request.
// The state is shared with the thread so that a thread stuck on a blocked
// output can be left behind at exit.
class AccessLog {
 public:
  AccessLog(std::function<void(const std::string&)> sink, std::function<void()> flush, std::size_t capacity)
      : state_(std::make_shared<State>()) {
    state_->sink = std::move(sink);
    state_->flush = std::move(flush);
    state_->capacity = std::max<std::size_t>(capacity, 1);
    if (state_->sink) thread_ = std::thread(&AccessLog::Loop, state_);
  }
  ~AccessLog() { Finish(std::chrono::seconds(2)); }

  void Push(std::string line) {
    State& s = *state_;
    if (!s.sink) return;
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.lines.size() >= s.capacity) {
        ++s.dropped;
        return;
      }
      s.lines.push_back(std::move(line));
      // Woken for the first line, and early when a batch fills up.
      wake = (s.idle && s.lines.size() == 1) || s.lines.size() == BatchLines(s);
    }
    if (wake) s.wake.notify_one();
  }

  bool on() const { return static_cast<bool>(state_->sink); }

  std::uint64_t Dropped() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->dropped;
  }

  bool Finish(std::chrono::milliseconds wait) {
    if (!thread_.joinable()) return true;
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    s.stopping = true;
    s.wake.notify_one();
    const bool done = s.finished.wait_for(lock, wait, [&s] { return s.done; });
    lock.unlock();
    if (done) {
      thread_.join();
    } else {
      thread_.detach();  // blocked on its output; it keeps the state alive
    }
    return done;
  }

 private:
  struct State {
    std::function<void(const std::string&)> sink;
    std::function<void()> flush;
    std::size_t capacity = 0;
    mutable std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<std::string> lines;
    std::uint64_t dropped = 0;
    bool idle = false;  // waiting for a first line, not gathering
    bool stopping = false;
    bool done = false;
  };

  // How long the thread gathers lines, and how many end the gathering early.
  static constexpr std::chrono::milliseconds kGather{20};
  static std::size_t BatchLines(const State& s) { return std::max<std::size_t>(s.capacity / 4, 1); }

  static void Loop(std::shared_ptr<State> state) {
    State& s = *state;
    std::uint64_t reported = 0;
    std::deque<std::string> batch;
    for (;;) {
      std::uint64_t dropped;
      bool stopping;
      {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.idle = true;
        s.wake.wait(lock, [&s] { return s.stopping || !s.lines.empty(); });
        s.idle = false;
        s.wake.wait_for(lock, kGather, [&s] { return s.stopping || s.lines.size() >= BatchLines(s); });
        batch.swap(s.lines);
        dropped = s.dropped;
        stopping = s.stopping;
      }
      if (dropped != reported) {
        s.sink("qorvel-publisher: " + std::to_string(dropped - reported) +
               " access-log lines dropped (the log's output did not keep up)");
        reported = dropped;
      }
      for (const auto& line : batch) s.sink(line);
      batch.clear();
      if (s.flush) s.flush();
      if (stopping) {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.lines.empty()) {
          s.done = true;
          s.finished.notify_all();
          return;
        }
      }
    }
  }

  std::shared_ptr<State> state_;
  std::thread thread_;
};

// One connection: its socket, its client and the time by which the head of
// its current request must be in. The event thread serving it and the
// watchdog share the deadline and the flags without a lock.
struct Connection {
  int fd = -1;
  std::string client;
  std::atomic<Clock::rep> deadline{kNever};
  std::atomic<bool> cut{false};          // closed by the deadline
  std::atomic<bool> requestSeen{false};  // some request line arrived
};

// One request, from its line to its end.
struct Exchange {
  std::string target;
  std::string method;
  int status = 0;  // 0 until answered
  std::uint64_t bytes = 0;
  std::optional<Reply> pending;  // answered from the head, sent once any body is passed
};

std::string ClientOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_CLIENT_ADDRESS);
  if (info == nullptr || info->client_addr == nullptr) return "-";
  char text[INET6_ADDRSTRLEN] = "-";
  const sockaddr* a = info->client_addr;
  if (a->sa_family == AF_INET) {
    ::inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(a)->sin_addr, text, sizeof text);
  } else if (a->sa_family == AF_INET6) {
    ::inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(a)->sin6_addr, text, sizeof text);
  }
  return text;
}

Connection* ConnectionOf(MHD_Connection* c) {
  const MHD_ConnectionInfo* info = MHD_get_connection_info(c, MHD_CONNECTION_INFO_SOCKET_CONTEXT);
  return info == nullptr ? nullptr : static_cast<Connection*>(info->socket_context);
}

}  // namespace

class PublisherServer::Engine {
 public:
  Engine(const Publisher& publisher, const ServerOptions& options)
      : publisher_(publisher),
        options_(options),
        log_(options.log, options.flushLog, options.logQueueLines) {}
  ~Engine() {
    Stop();
    if (listenFd_ >= 0) ::close(listenFd_);
  }

  int Bind() {
    const bool v6 = options_.bind.find(':') != std::string::npos;
    const int fd = ::socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // SO_REUSEADDR only: a second server on the same port fails to start
    // instead of silently taking half the connections.
    const int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_storage addr{};
    socklen_t len = 0;
    if (v6) {
      auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
      a->sin6_family = AF_INET6;
      a->sin6_port = htons(static_cast<std::uint16_t>(options_.port));
      if (::inet_pton(AF_INET6, options_.bind.c_str(), &a->sin6_addr) != 1) return Fail(fd);
      len = sizeof *a;
    } else {
      auto* a = reinterpret_cast<sockaddr_in*>(&addr);
      a->sin_family = AF_INET;
      a->sin_port = htons(static_cast<std::uint16_t>(options_.port));
      if (::inet_pton(AF_INET, options_.bind.c_str(), &a->sin_addr) != 1) return Fail(fd);
      len = sizeof *a;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(fd, options_.backlog) != 0)
      return Fail(fd);
    len = sizeof addr;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return Fail(fd);
    listenFd_ = fd;
    return ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                    : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
  }

  bool Run() {
    if (listenFd_ < 0) return false;
    const unsigned idleSeconds =
        static_cast<unsigned>(std::max<std::int64_t>(1, (options_.idleTimeout.count() + 999) / 1000));
    daemon_ = MHD_start_daemon(
        MHD_USE_EPOLL_INTERNAL_THREAD | MHD_USE_TURBO, 0, nullptr, nullptr, &Engine::OnRequest, this,
        MHD_OPTION_LISTEN_SOCKET, listenFd_,  //
        MHD_OPTION_THREAD_POOL_SIZE, static_cast<unsigned>(std::max<std::size_t>(options_.threads, 1)),
        MHD_OPTION_CONNECTION_LIMIT, static_cast<unsigned>(options_.maxConnections),  //
        MHD_OPTION_PER_IP_CONNECTION_LIMIT, static_cast<unsigned>(options_.maxConnectionsPerAddress),
        MHD_OPTION_CONNECTION_MEMORY_LIMIT, options_.connectionMemory,  //
        MHD_OPTION_CONNECTION_TIMEOUT, idleSeconds,                     //
        // The head is checked by Publisher::Answer: the library's own strict
        // mode sends its refusal of a missing Host with its head twice.
        MHD_OPTION_STRICT_FOR_CLIENT, 0,                            //
        MHD_OPTION_URI_LOG_CALLBACK, &Engine::OnRequestLine, this,  //
        MHD_OPTION_NOTIFY_CONNECTION, &Engine::OnConnection, this,  //
        MHD_OPTION_NOTIFY_COMPLETED, &Engine::OnCompleted, this,    //
        MHD_OPTION_END);
    if (daemon_ == nullptr) return false;
    listenFd_ = -1;  // the library closes it
    running_ = true;
    std::thread watchdog([this] { Watch(); });
    {
      std::unique_lock<std::mutex> lock(stopMutex_);
      stopWake_.wait(lock, [this] { return stopping_; });
    }
    watchdog.join();
    MHD_stop_daemon(daemon_);
    daemon_ = nullptr;
    running_ = false;
    return true;
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(stopMutex_);
      stopping_ = true;
    }
    stopWake_.notify_all();
  }

  bool IsRunning() const { return running_; }
  AccessLog& log() { return log_; }

 private:
  static int Fail(int fd) {
    ::close(fd);
    return -1;
  }

  // Closes every connection whose request head is late. A connection is
  // only forgotten (and its socket closed by the library) after it has left
  // the set under the same lock, so the descriptor shut here is its own.
  void Watch() {
    const auto step = std::clamp<std::chrono::milliseconds>(
        options_.requestDeadline / 8, std::chrono::milliseconds(20), std::chrono::milliseconds(250));
    std::unique_lock<std::mutex> stopLock(stopMutex_);
    while (!stopWake_.wait_for(stopLock, step, [this] { return stopping_; })) {
      const Clock::rep now = Ticks(Clock::now());
      std::lock_guard<std::mutex> lock(connectionsMutex_);
      for (Connection* c : connections_) {
        Clock::rep due = c->deadline.load();
        if (due <= now && c->deadline.compare_exchange_strong(due, kNever)) {
          c->cut = true;
          ::shutdown(c->fd, SHUT_RDWR);
        }
      }
    }
  }

  static void OnConnection(void* cls, MHD_Connection* connection, void** context,
                           MHD_ConnectionNotificationCode code) {
    auto* self = static_cast<Engine*>(cls);
    if (code == MHD_CONNECTION_NOTIFY_STARTED) {
      auto* c = new Connection;
      const MHD_ConnectionInfo* info = MHD_get_connection_info(connection, MHD_CONNECTION_INFO_CONNECTION_FD);
      c->fd = info ? info->connect_fd : -1;
      c->client = ClientOf(connection);
      c->deadline = Ticks(Clock::now() + self->options_.requestDeadline);
      *context = c;
      std::lock_guard<std::mutex> lock(self->connectionsMutex_);
      self->connections_.insert(c);
    } else if (code == MHD_CONNECTION_NOTIFY_CLOSED) {
      auto* c = static_cast<Connection*>(*context);
      if (c == nullptr) return;
      {
        std::lock_guard<std::mutex> lock(self->connectionsMutex_);
        self->connections_.erase(c);
      }
      if (c->cut && !c->requestSeen && self->log_.on())
        self->log_.Push(AccessLogLine(c->client, "-", "-", 408, 0));
      delete c;
      *context = nullptr;
    }
  }

  // The request line is in: its raw target (the library decodes its own
  // copy) and the head's deadline.
  static void* OnRequestLine(void* cls, const char* uri, MHD_Connection* connection) {
    auto* self = static_cast<Engine*>(cls);
    auto* e = new Exchange;
    e->target = uri != nullptr ? uri : "";
    if (Connection* c = ConnectionOf(connection)) {
      c->requestSeen = true;
      const Clock::rep due = Ticks(Clock::now() + self->options_.requestDeadline);
      Clock::rep current = c->deadline.load();
      while (due < current && !c->deadline.compare_exchange_weak(current, due)) {
      }
    }
    return e;
  }

  static void OnCompleted(void* cls, MHD_Connection* connection, void** context,
                          MHD_RequestTerminationCode code) {
    auto* self = static_cast<Engine*>(cls);
    auto* e = static_cast<Exchange*>(*context);
    Connection* c = ConnectionOf(connection);
    if (e != nullptr) {
      int status = e->status;
      if (status == 0 && c != nullptr && c->cut) status = 408;
      if (status == 0 && code == MHD_REQUEST_TERMINATED_WITH_ERROR) status = 400;  // refused by the parser
      if (status == 0 && code == MHD_REQUEST_TERMINATED_TIMEOUT_REACHED) status = 408;
      if (status != 0 && self->log_.on()) {
        self->log_.Push(AccessLogLine(c ? c->client : "-", e->method.empty() ? "-" : e->method, e->target,
                                      status, e->bytes));
      }
      delete e;
      *context = nullptr;
    }
    if (c != nullptr && !c->cut) {
      // Idle time, then the next head: both bounded.
      c->deadline = Ticks(Clock::now() + self->options_.idleTimeout + self->options_.requestDeadline);
    }
  }

  static MHD_Result OnRequest(void* cls, MHD_Connection* connection, const char* /*url*/, const char* method,
                              const char* version, const char* /*upload*/, std::size_t* uploadSize,
                              void** context) {
    auto* self = static_cast<Engine*>(cls);
    auto* e = static_cast<Exchange*>(*context);
    if (e == nullptr) return MHD_NO;
    if (e->status != 0) {  // a body the answer did not wait for
      *uploadSize = 0;
      return MHD_YES;
    }
    if (e->pending) {
      // The library hands over any body before the final call; it is not
      // read, and the answer goes out on that final call so that the
      // connection may be kept.
      if (*uploadSize != 0) {
        *uploadSize = 0;
        return MHD_YES;
      }
      Reply reply = std::move(*e->pending);
      e->pending.reset();
      return self->Send(connection, *e, std::move(reply));
    }
    if (Connection* c = ConnectionOf(connection)) {
      c->deadline = kNever;  // the head is in; the idle time-out covers the rest
    }
    e->method = method != nullptr ? method : "";
    Request request;
    request.method = e->method;
    request.target = e->target;
    request.version = version != nullptr ? version : "";
    MHD_get_connection_values_n(
        connection, MHD_HEADER_KIND,
        [](void* cls, MHD_ValueKind, const char* key, std::size_t keySize, const char* value,
           std::size_t valueSize) -> MHD_Result {
          static_cast<Request*>(cls)->headers.emplace_back(std::string_view(key, keySize),
                                                           std::string_view(value ? value : "", valueSize));
          return MHD_YES;
        },
        &request);
    Reply reply;
    try {
      reply = self->publisher_.Answer(request, self->options_.maxBodyBytes);
    } catch (...) {
      reply = Reply{};
      reply.status = 500;
      reply.contentType = "text/plain; charset=utf-8";
      reply.body = "500";
      reply.close = true;
    }
    // A refusal goes out at once and ends the connection; anything else
    // waits for the library's next call.
    if (reply.close) return self->Send(connection, *e, std::move(reply));
    e->pending = std::move(reply);
    return MHD_YES;
  }

  MHD_Result Send(MHD_Connection* connection, Exchange& e, Reply reply) {
    MHD_Response* response = nullptr;
    if (reply.file && reply.file->bytes()) {
      // A kept small file: the head and the bytes go out together, the bytes
      // held until the library is done with them.
      auto* held = new std::shared_ptr<const std::string>(reply.file->bytes());
      response = MHD_create_response_from_buffer_with_free_callback_cls(
          reply.length, const_cast<char*>((*held)->data()) + reply.offset,
          [](void* cls) { delete static_cast<std::shared_ptr<const std::string>*>(cls); }, held);
      if (response == nullptr) delete held;
    } else if (reply.file) {
      const int fd = reply.file->Release();
      response = MHD_create_response_from_fd_at_offset64(reply.length, fd, reply.offset);
      if (response == nullptr) ::close(fd);
    } else {
      response = MHD_create_response_from_buffer(reply.body.size(), reply.body.data(), MHD_RESPMEM_MUST_COPY);
    }
    if (response == nullptr) return MHD_NO;
    for (const auto& [k, v] : reply.headers) MHD_add_response_header(response, k.c_str(), v.c_str());
    MHD_add_response_header(response, "X-Content-Type-Options", "nosniff");
    MHD_add_response_header(response, "Cache-Control", "no-cache");
    if (!reply.contentType.empty())
      MHD_add_response_header(response, "Content-Type", reply.contentType.c_str());
    if (reply.contentType.rfind("text/html", 0) == 0) {
      MHD_add_response_header(response, "Content-Security-Policy", "default-src 'self'; form-action 'self'");
    }
    if (reply.close) MHD_add_response_header(response, "Connection", "close");
    e.status = reply.status;
    e.bytes = e.method == "HEAD" ? 0 : reply.Size();
    const MHD_Result r = MHD_queue_response(connection, static_cast<unsigned>(reply.status), response);
    MHD_destroy_response(response);
    return r;
  }

  const Publisher& publisher_;
  const ServerOptions& options_;
  AccessLog log_;
  int listenFd_ = -1;
  MHD_Daemon* daemon_ = nullptr;
  std::atomic<bool> running_{false};
  std::mutex stopMutex_;
  std::condition_variable stopWake_;
  bool stopping_ = false;
  std::mutex connectionsMutex_;
  std::unordered_set<Connection*> connections_;
};

PublisherServer::PublisherServer(const Publisher& publisher, ServerOptions options)
    : publisher_(publisher), options_(std::move(options)) {
  // A file sent to a client that has gone must not end the process.
  ::signal(SIGPIPE, SIG_IGN);
  engine_ = std::make_unique<Engine>(publisher_, options_);
}

PublisherServer::~PublisherServer() { Stop(); }

int PublisherServer::Bind() { return engine_->Bind(); }

bool PublisherServer::Run() { return engine_->Run(); }

void PublisherServer::Stop() {
  if (engine_) engine_->Stop();
}

bool PublisherServer::IsRunning() const { return engine_->IsRunning(); }

void PublisherServer::Log(std::string line) { engine_->log().Push(std::move(line)); }

bool PublisherServer::FinishLog(std::chrono::milliseconds wait) { return engine_->log().Finish(wait); }

std::uint64_t PublisherServer::DroppedLogLines() const { return engine_->log().Dropped(); }

}  // namespace qorvel::publisher
