// The client thread answers the shell's requests on a thread of its own, in the order posted.
#include "client/cli/product_client.h"
#include "client/web/client_thread.h"
#include "client/web/product_assets.h"
#include "tests/web/web_fixture.h"

#include <future>
#include <thread>

namespace quorrel::web::testing {
namespace {

// Sends work to a ClientThread from the test's own thread and reads each outcome back through a
// promise, so waiting on a future is where the two threads meet. One test queues a task and two
// requests before it waits for anything, then uses thread ids and page content to show where and
// in what order they ran. The other lets a task throw and checks that the next request is still
// answered.
class ClientThreadTest : public WebClientTest {};

TEST_F(ClientThreadTest, AnswersOnItsOwnThreadInTheOrderPosted) {
  ClientThread thread(
      cli::makeProductClient(dataDirectory(), assets::productAssets(), {"Quorrel", "1.2.3"}));
  std::promise<std::thread::id> loaded;
  thread.post([&](AppClient&) { loaded.set_value(std::this_thread::get_id()); });

  std::promise<platform::AppResponse> created;
  platform::AppRequest create{"POST",
                              "/api/accounts",
                              "",
                              {{"Content-Type", "application/json"}},
                              R"({"op":"create","kind":"bank","name":"Joint",)"
                              R"("openingBalance":10,"currency":"USD"})"};
  // Queued ahead of the page request with no wait in between, so the page can show the $10.00 only
  // if this create was handled first.
  thread.answer(create, [&](platform::AppResponse response) { created.set_value(response); });
  std::promise<std::pair<std::thread::id, platform::AppResponse>> home;
  thread.answer({"GET", "/", "", {}, ""}, [&](platform::AppResponse response) {
    home.set_value({std::this_thread::get_id(), std::move(response)});
  });

  const std::thread::id clientThread = loaded.get_future().get();
  EXPECT_NE(clientThread, std::this_thread::get_id());
  EXPECT_EQ(created.get_future().get().status, 200);
  auto [answeredOn, page] = home.get_future().get();
  EXPECT_EQ(answeredOn, clientThread);
  EXPECT_EQ(page.status, 200);
  // The dashboard's net worth counts the account just created.
  EXPECT_NE(page.body.find(R"(title="$10.00">$10</p>)"), std::string::npos);
}

TEST_F(ClientThreadTest, ATaskThatFailsLeavesTheThreadAnswering) {
  ClientThread thread(
      cli::makeProductClient(dataDirectory(), assets::productAssets(), {"Quorrel", "1.2.3"}));
  ::testing::internal::CaptureStderr();
  thread.post([](AppClient&) { throw std::runtime_error("a task broke"); });
  std::promise<int> status;
  thread.answer({"GET", "/goals", "", {}, ""},
                [&](platform::AppResponse response) { status.set_value(response.status); });
  EXPECT_EQ(status.get_future().get(), 307);
  // The failing task was posted before the request, so once the status has arrived its message is
  // already on stderr and the capture can be read.
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("a task broke"), std::string::npos);
}

} // namespace
} // namespace quorrel::web::testing
