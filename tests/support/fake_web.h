// A stand-in for the publisher's server in window tests: fixed bodies by
// address, and addresses whose answer waits until the test releases it or
// the request is stopped. It counts requests and how many ran at once.
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <thread>

#include "cloud/http_client.h"

namespace qorvel::testing {

class FakeWeb {
 public:
  void Serve(const std::string& url, std::string body) {
    std::lock_guard lock(mutex_);
    bodies_[url] = std::move(body);
  }
  // Requests for `url` wait until Release() or until they are stopped.
  void Hold(const std::string& url) {
    std::lock_guard lock(mutex_);
    held_.insert(url);
  }
  void Release() { released_ = true; }

  int Requests(const std::string& url) const {
    std::lock_guard lock(mutex_);
    auto it = requests_.find(url);
    return it == requests_.end() ? 0 : it->second;
  }
  int InFlight() const { return inFlight_; }
  int MostInFlight() const { return mostInFlight_; }

  std::optional<std::string> Get(const std::string& url, const std::stop_token& stop) {
    bool held = false;
    std::optional<std::string> body;
    {
      std::lock_guard lock(mutex_);
      ++requests_[url];
      held = held_.count(url) > 0;
      if (auto it = bodies_.find(url); it != bodies_.end()) body = it->second;
    }
    const int now = ++inFlight_;
    for (int seen = mostInFlight_; now > seen && !mostInFlight_.compare_exchange_weak(seen, now);) {
    }
    while (held && !released_) {
      if (stop.stop_requested()) {
        body.reset();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    --inFlight_;
    return body;
  }

  // A factory for AppSetup::makeHttpClient.
  auto Factory() {
    return [this](std::stop_token stop) -> std::unique_ptr<HttpClient> {
      return std::make_unique<Client>(*this, std::move(stop));
    };
  }

 private:
  class Client final : public HttpClient {
   public:
    Client(FakeWeb& web, std::stop_token stop) : web_(web), stop_(std::move(stop)) {}
    std::optional<std::string> Get(const std::string& url, const HttpLimits&) override {
      return web_.Get(url, stop_);
    }

   private:
    FakeWeb& web_;
    std::stop_token stop_;
  };

  mutable std::mutex mutex_;
  std::map<std::string, std::string> bodies_;
  std::set<std::string> held_;
  std::map<std::string, int> requests_;
  std::atomic<bool> released_{false};
  std::atomic<int> inFlight_{0};
  std::atomic<int> mostInFlight_{0};
};

}  // namespace qorvel::testing
