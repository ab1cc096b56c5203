// A desktop shell for the client's tests: scripted answers to native commands, a record of the
// commands asked, and prompts that can be held open until the test lets them finish.
#pragma once

#include "client/platform/native_shell.h"

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/redirect_error.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace quorrel::testing {

class FakeShell final : public platform::NativeShell {
public:
  explicit FakeShell(asio::io_context& io) : held_(io) {
    held_.expires_at(asio::steady_timer::time_point::max());
  }

  // The next answers to `command`, in order; an answer that starts with "!" is an error. When
  // the answers run out, the last one repeats.
  void answer(const std::string& command, std::vector<std::string> answers) {
    answers_[command] = std::deque<std::string>(answers.begin(), answers.end());
  }
  // Prompts stay open until release().
  void holdPrompts() { holding_ = true; }
  void release() {
    holding_ = false;
    held_.cancel();
  }

  asio::awaitable<std::string> invoke(std::string command, std::string argumentsJson) override {
    asked.push_back(command + " " + argumentsJson);
    if (command == "device_auth_authenticate" && holding_) {
      asio::error_code released;
      co_await held_.async_wait(asio::redirect_error(asio::use_awaitable, released));
    }
    auto& queue = answers_[command];
    if (queue.empty()) throw platform::NativeCommandError("no answer scripted for " + command);
    const std::string next = queue.front();
    if (queue.size() > 1) queue.pop_front();
    if (next.starts_with("!")) throw platform::NativeCommandError(next.substr(1));
    co_return next;
  }

  std::filesystem::path downloadFolder() const override { return "/shell/Downloads"; }

  std::vector<std::string> asked;

private:
  std::map<std::string, std::deque<std::string>> answers_;
  asio::steady_timer held_;
  bool holding_ = false;
};

// Runs one task on `io` to its end and gives its value.
template <typename T> T runTask(asio::io_context& io, asio::awaitable<T> task) {
  std::optional<T> value;
  std::exception_ptr failure;
  asio::co_spawn(io, std::move(task), [&](std::exception_ptr error, T result) {
    failure = error;
    value = std::move(result);
  });
  io.restart();
  io.run();
  if (failure) std::rethrow_exception(failure);
  return std::move(*value);
}

} // namespace quorrel::testing
