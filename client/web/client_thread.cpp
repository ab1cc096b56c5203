// The client's event loop on a thread of its own.
#include "client/web/client_thread.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <iostream>
#include <optional>

namespace quorrel::web {

// Queues all work for the app client as handlers of one Asio loop, which a single thread runs. The
// household load is posted before that thread starts, so it precedes every request and task.
// answer and post only enqueue and return; stop ends the loop and joins. The work guard keeps run
// from returning whenever the queue is empty.
struct ClientThread::Loop {
  asio::io_context context{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{
      asio::make_work_guard(context)};
};

ClientThread::ClientThread(std::unique_ptr<AppClient> client)
    : client_(std::move(client)), loop_(std::make_unique<Loop>()) {
  asio::post(loop_->context, [this] {
    try {
      client_->refreshHousehold();
    } catch (const std::exception& failure) {
      std::cerr << "[web] the household could not be loaded: " << failure.what() << "\n";
    }
  });
  thread_ = std::thread([this] { loop_->context.run(); });
}

ClientThread::~ClientThread() {
  stop();
}

void ClientThread::stop() {
  loop_->work.reset();
  // Releasing the guard alone would let run work through the queue first; this makes it return
  // after the current handler.
  loop_->context.stop();
  // A repeated stop, such as the destructor's after an explicit one, finds nothing to join. A
  // thread cannot join itself, so stop belongs on another thread.
  if (thread_.joinable()) thread_.join();
}

void ClientThread::answer(platform::AppRequest request, platform::AppReply reply) {
  asio::post(loop_->context, [this, request = std::move(request), reply = std::move(reply)] {
    reply(appResponseFrom(client_->handle(requestFrom(request))));
  });
}

void ClientThread::post(std::function<void(AppClient&)> task) {
  asio::post(loop_->context, [this, task = std::move(task)] {
    // A task that fails must not end the loop that every page depends on.
    try {
      task(*client_);
    } catch (const std::exception& failure) {
      std::cerr << "[web] a task of the client thread failed: " << failure.what() << "\n";
    }
  });
}

} // namespace quorrel::web
