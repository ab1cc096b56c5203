// The client thread: one thread running an Asio event loop that owns the app client (device
// storage, dispatcher, shared household, views); the shell's requests are posted to it and
// answered from it.
#pragma once

#include "client/platform/app_requests.h"
#include "client/web/app_client.h"

#include <functional>
#include <memory>
#include <thread>

namespace quorrel::web {

class ClientThread final : public platform::AppRequests {
public:
  // Starts the thread, whose first task loads the household; a load that fails is logged and
  // tried again by the first page.
  explicit ClientThread(std::unique_ptr<AppClient> client);
  // Stops the thread (see stop).
  ~ClientThread() override;
  ClientThread(const ClientThread&) = delete;
  ClientThread& operator=(const ClientThread&) = delete;

  // Posts the request to the client thread, which answers it and calls `reply` there.
  void answer(platform::AppRequest request, platform::AppReply reply) override;

  // Runs `task` on the client thread, after what is already posted.
  void post(std::function<void(AppClient&)> task);

  // Ends the thread once the task it is running returns; requests still waiting are dropped
  // without an answer. For shutting down, when nobody waits for answers any more: call it before
  // whatever the replies refer to goes away.
  void stop();

private:
  struct Loop;

  std::unique_ptr<AppClient> client_;
  std::unique_ptr<Loop> loop_;
  std::thread thread_;
};

} // namespace quorrel::web
