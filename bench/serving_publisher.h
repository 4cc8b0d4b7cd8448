// A publisher serving a built site on a free loopback port from its own
// thread, for the publisher benchmarks; stopped and joined when destroyed.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "publisher/publisher.h"

namespace qorvel::bench {

class ServingPublisher {
 public:
  ServingPublisher(const std::filesystem::path& site, qorvel::publisher::ServerOptions options)
      : publisher_(std::make_unique<qorvel::publisher::Publisher>(site)) {
    options.port = 0;
    server_ = std::make_unique<qorvel::publisher::PublisherServer>(*publisher_, options);
    port_ = server_->Bind();
    thread_ = std::thread([this] { server_->Run(); });
    while (!server_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ServingPublisher() {
    server_->Stop();
    thread_.join();
  }
  ServingPublisher(const ServingPublisher&) = delete;
  ServingPublisher& operator=(const ServingPublisher&) = delete;

  int port() const { return port_; }

 private:
  std::unique_ptr<qorvel::publisher::Publisher> publisher_;
  std::unique_ptr<qorvel::publisher::PublisherServer> server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace qorvel::bench
