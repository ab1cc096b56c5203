// How the client reaches the services of the program that hosts it. The desktop shell supplies
// one at start; the headless client and a plain browser have none, and the client then answers
// as a plain browser would.
#pragma once

#include <asio/awaitable.hpp>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace quorrel::platform {

// The shell answered a command with an error; what() is its message.
class NativeCommandError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class NativeShell {
public:
  virtual ~NativeShell() = default;
  // Runs the native command `command` with `argumentsJson`, a JSON object, and resumes on the
  // caller's executor with the command's value as JSON text. Throws NativeCommandError.
  virtual asio::awaitable<std::string> invoke(std::string command, std::string argumentsJson) = 0;
  // Where saved files go: the user's download folder.
  virtual std::filesystem::path downloadFolder() const = 0;
};

} // namespace quorrel::platform
