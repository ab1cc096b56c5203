// Hands commands to the main thread and answers back to the client's executor.
#include "shell/desktop_shell_connection.h"

#include "shell/main_thread.h"

#include <asio/any_io_executor.hpp>
#include <asio/associated_executor.hpp>
#include <asio/async_result.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/use_awaitable.hpp>
#include <glib.h>
#include <memory>
#include <utility>

namespace quorrel::shell {

namespace {

std::filesystem::path userDownloadFolder() {
  if (const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD)) return folder;
  return std::filesystem::path(g_get_home_dir()) / "Downloads";
}

} // namespace

DesktopShellConnection::DesktopShellConnection(NativeServices& services)
    : services_(services), downloadFolder_(userDownloadFolder()) {}

asio::awaitable<std::string> DesktopShellConnection::invoke(std::string command,
                                                            std::string argumentsJson) {
  auto initiation = [this, command = std::move(command),
                     argumentsJson = std::move(argumentsJson)](auto handler) {
    // The handler resumes the client's task; it moves but does not copy, and the callbacks
    // below share it. Its executor is the client's.
    auto resume = std::make_shared<decltype(handler)>(std::move(handler));
    // The client's event loop keeps running while the command is out.
    auto work = std::make_shared<asio::executor_work_guard<asio::any_io_executor>>(
        asio::get_associated_executor(*resume));
    auto answer = [resume, work](CommandReply reply) {
      asio::post(work->get_executor(), [resume, work, reply = std::move(reply)]() mutable {
        work->reset();
        if (reply.kind == CommandReply::Kind::Error)
          (*resume)(std::make_exception_ptr(platform::NativeCommandError(reply.text)), "");
        else
          (*resume)(nullptr, std::move(reply.text));
      });
    };
    runOnMainThread([this, command, argumentsJson, answer] {
      json::Document arguments;
      try {
        arguments = json::parse(argumentsJson);
      } catch (const json::ParseError&) {
        answer({CommandReply::Kind::Error, "the arguments of a native command are JSON"});
        return;
      }
      dispatchNativeCommand(command, arguments, services_, answer);
    });
  };
  return asio::async_initiate<decltype(asio::use_awaitable), void(std::exception_ptr, std::string)>(
      std::move(initiation), asio::use_awaitable);
}

} // namespace quorrel::shell
