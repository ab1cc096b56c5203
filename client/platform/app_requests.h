// What the shell hands the client for every app page it does not serve from its files.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace quorrel::platform {

using Header = std::pair<std::string, std::string>;

// A request of the web view for quorrel://app/<path>.
struct AppRequest {
  std::string method;
  // Percent-encoded as in the URL, starting with "/"; never contains "..".
  std::string path;
  // The text after "?", without it; empty when there is none.
  std::string query;
  std::vector<Header> headers;
  std::string body;
};

// The client's answer. The shell sends it as it is, with the content-security policy set by the
// shell in place of any the client gave.
struct AppResponse {
  int status = 200;
  std::vector<Header> headers;
  std::string body;
};

using AppReply = std::function<void(AppResponse)>;

class AppRequests {
public:
  virtual ~AppRequests() = default;
  // Called on the shell's main thread. `reply` must be called exactly once, from any thread,
  // either before or after `answer` returns.
  virtual void answer(AppRequest request, AppReply reply) = 0;
};

} // namespace quorrel::platform
