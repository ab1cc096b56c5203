// The web tests' household and requests.
#include "tests/web/web_fixture.h"

#include "client/cli/product_client.h"
#include "client/core/dates.h"
#include "client/web/product_assets.h"

#include <stdlib.h>

namespace quorrel::web::testing {

namespace {

// Gives each test a client over its own temporary directory and a clock set in one place, and
// turns short calls into requests for that client. get, post and postForm build on requestFor, and
// mutate adds a status check to post. The constructor makes the directory and the clock before it
// starts a client and posts its settings; the destructor drops the client before deleting its
// files.
std::filesystem::path makeTemporaryDirectory() {
  std::string pattern = ::testing::TempDir() + "quorrel_web_XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer, and
  // pattern then holds the real name.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

PinnedClock testClock() {
  return *pinnedClockFromText("2026-12-15T10:00:00Z");
}

} // namespace

Request requestFor(std::string_view method, std::string_view target) {
  platform::AppRequest request;
  request.method = std::string(method);
  const std::size_t question = target.find('?');
  request.path = std::string(target.substr(0, question));
  // Only the first '?' splits: "/a?b=1?c" gives path "/a" and query "b=1?c".
  if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
  return requestFrom(request);
}

std::size_t occurrences(std::string_view text, std::string_view needle) {
  std::size_t count = 0;
  // Each search resumes after the last match, so "aa" counts once in "aaa".
  for (std::size_t at = text.find(needle); at != std::string_view::npos;
       at = text.find(needle, at + needle.size()))
    ++count;
  return count;
}

WebClientTest::WebClientTest()
    : directory_(makeTemporaryDirectory()), dataDirectory_(directory_ / "data"),
      clock_(testClock()), scopedClock_(clock_) {
  restartClient();
  // Past the set-up wizard, so the pages under test are the ones drawn.
  post("/api/settings", R"({"setupComplete":true,"themeChosen":true})");
}

WebClientTest::~WebClientTest() {
  client_.reset();
  // The error_code overload reports a failed removal without throwing, which in a destructor would
  // end the test program.
  std::error_code ignored;
  std::filesystem::remove_all(directory_, ignored);
}

void WebClientTest::restartClient() {
  // Destroys the old client first; plain assignment would build the new one while the old still
  // had the same directory.
  client_.reset();
  client_ = cli::makeProductClient(dataDirectory_, assets::productAssets(), {"Quorrel", "1.2.3"});
}

void WebClientTest::restartFresh() {
  client_.reset();
  std::filesystem::remove_all(dataDirectory_);
  restartClient();
}

Response WebClientTest::get(std::string_view target) {
  return client_->handle(requestFor("GET", target));
}

Response WebClientTest::post(std::string_view path, std::string_view json) {
  Request request = requestFor("POST", path);
  request.headers.emplace_back("Content-Type", "application/json");
  request.body = std::string(json);
  return client_->handle(request);
}

Response WebClientTest::postForm(std::string_view path, std::string_view formBody) {
  Request request = requestFor("POST", path);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  request.body = std::string(formBody);
  return client_->handle(request);
}

void WebClientTest::mutate(std::string_view path, std::string_view json) {
  const Response response = post(path, json);
  // ASSERT_EQ leaves only this function, so the calling test runs on after a failure.
  ASSERT_EQ(response.status, 200) << path << " " << json << ": " << response.body;
}

} // namespace quorrel::web::testing
