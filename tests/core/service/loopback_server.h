// A small HTTP server on a random loopback port, standing in for the hosted service in tests.
#pragma once

#include <chrono>
#include <httplib.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace quorrel::service::testing {

// Register handlers on server(), then start(). The server stops when this object goes.
class LoopbackServer {
public:
  explicit LoopbackServer(
      std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {}
  ~LoopbackServer() {
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  httplib::Server& server() { return *server_; }

  // Binds a free port and serves on a thread of its own. Returns once the loop runs, because a
  // stop() that came before it would be missed and the thread would never end.
  void start() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind a loopback port");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  int port() const { return port_; }
  std::string origin(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_);
  }

private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
};

} // namespace quorrel::service::testing
