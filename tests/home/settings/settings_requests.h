// Posting a settings form as htmx does, for the tests of the settings page and its groups.
#pragma once

#include "client/web/app_client.h"
#include "tests/web/web_fixture.h"

#include <string>
#include <string_view>

namespace quorrel::web::testing {

// The form body, url-encoded as a browser sends it, posted with htmx's request header.
inline Response htmxPost(AppClient& client, std::string_view target, std::string_view body) {
  Request request = requestFor("POST", target);
  request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
  request.headers.emplace_back("HX-Request", "true");
  request.body = std::string(body);
  return client.handle(request);
}

// The toast an answer carries, as its HX-Trigger header writes it.
inline std::string toastOf(const Response& response) {
  return std::string(response.header("HX-Trigger").value_or(""));
}

} // namespace quorrel::web::testing
