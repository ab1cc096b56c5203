// The client's calls into the shell: a command runs on the main loop's thread and its answer
// comes back on the client's own event loop.
#include "shell/desktop_shell_connection.h"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <atomic>
#include <glib.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

using namespace quorrel::shell;

struct ThreadRecordingAuth final : DeviceAuthenticator {
  DeviceAuthAvailability availability() override {
    thread = std::this_thread::get_id();
    return {true, "password"};
  }
  void authenticate(std::string, std::function<void(DeviceAuthOutcome)> done) override {
    // The answer comes from a thread of the authenticator's own, as PAM's does.
    std::thread([done] { done(DeviceAuthOutcome::Passed); }).detach();
  }
  std::thread::id thread;
};

// Runs `command` from a client thread's event loop while this thread runs the main loop.
struct ClientCall {
  std::string value;
  std::string error;
  std::thread::id resumedOn;
};

ClientCall call(DesktopShellConnection& connection, std::string command, std::string arguments) {
  asio::io_context client;
  ClientCall outcome;
  std::atomic<bool> finished = false;
  asio::co_spawn(
      client,
      [&]() -> asio::awaitable<void> {
        try {
          outcome.value = co_await connection.invoke(command, arguments);
        } catch (const quorrel::platform::NativeCommandError& error) {
          outcome.error = error.what();
        }
        outcome.resumedOn = std::this_thread::get_id();
      },
      [&](std::exception_ptr) {
        finished = true;
        g_main_context_wakeup(nullptr);
      });
  std::thread clientThread([&] { client.run(); });
  const std::thread::id clientId = clientThread.get_id();
  while (!finished)
    g_main_context_iteration(nullptr, TRUE);
  clientThread.join();
  EXPECT_EQ(outcome.resumedOn, clientId);
  return outcome;
}

TEST(DesktopShellConnection, RunsCommandsOnTheMainThreadAndAnswersOnTheClients) {
  KeyringService keyring{"com.harlend.quorrel"};
  MissingSecureStore store;
  MissingPrivacyCover cover;
  ThreadRecordingAuth deviceAuth;
  NativeServices services{keyring, store, cover, deviceAuth};
  DesktopShellConnection connection(services);

  EXPECT_EQ(call(connection, "device_auth_availability", "{}").value,
            R"({"available":true,"method":"password"})");
  EXPECT_EQ(deviceAuth.thread, std::this_thread::get_id());
  EXPECT_EQ(call(connection, "device_auth_authenticate", R"({"reason":"export your data"})").value,
            R"("passed")");
  EXPECT_EQ(call(connection, "secure_get", R"({"key":"k"})").error,
            "the secure store is not available in this build yet");
  EXPECT_EQ(call(connection, "nothing", "{}").error, R"(unknown native command "nothing")");
  EXPECT_FALSE(connection.downloadFolder().empty());
}

} // namespace
