// A client over a household of its own, on a pinned clock, and ways to send it requests.
#pragma once

#include "client/core/clock.h"
#include "client/web/app_client.h"
#include "client/web/http_message.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace quorrel::web::testing {

// Now for every test: 2026-12-15, 10:00 UTC.
inline constexpr std::string_view kToday = "2026-12-15";

class WebClientTest : public ::testing::Test {
protected:
  WebClientTest();
  ~WebClientTest() override;

  Response get(std::string_view target);
  Response post(std::string_view path, std::string_view json);
  Response postForm(std::string_view path, std::string_view formBody);
  // Posts the mutation and fails the test unless it succeeded.
  void mutate(std::string_view path, std::string_view json);

  // A new client on the same data directory, as the next start of the app would make.
  void restartClient();
  // A new client on an empty data directory, its set-up not yet done.
  void restartFresh();

  AppClient& client() { return *client_; }
  const std::filesystem::path& dataDirectory() const { return dataDirectory_; }

private:
  std::filesystem::path directory_;
  std::filesystem::path dataDirectory_;
  PinnedClock clock_;
  ScopedClock scopedClock_;
  std::unique_ptr<AppClient> client_;
};

// The request for "/path?query" as the shell hands it over.
Request requestFor(std::string_view method, std::string_view target);

// The number of times `needle` occurs in `text`.
std::size_t occurrences(std::string_view text, std::string_view needle);

} // namespace quorrel::web::testing
