// What a feature implements to draw a page: a handler that reads the client's state and answers
// with the page's own content, which the client then frames in the route's layout.
#pragma once

#include "client/web/http_message.h"
#include "client/web/view_data.h"

#include <functional>
#include <optional>
#include <string>

namespace quorrel::operations {
class SharedHousehold;
}
namespace quorrel::display {
class DisplayState;
}

namespace quorrel::web {

class TemplateRenderer;

// What pages read, all owned by the client and used on its thread.
struct PageServices {
  operations::SharedHousehold& household;
  display::DisplayState& display;
  const TemplateRenderer& templates;
};

struct PageRequest {
  const Request& request;
  // The route as the table names it ("/", "/welcome/[[step]]").
  const std::string& route;
  PageServices& services;
};

struct PageResult {
  // The page's own markup, drawn inside its layout.
  Html content;
  int status = 200;
  // An answer of the page's own instead of content (a redirect), sent as it is.
  std::optional<Response> answer;

  static PageResult redirect(int status, std::string location) {
    PageResult result;
    result.answer = redirectResponse(status, std::move(location));
    return result;
  }
};

// May throw: the client logs the failure and answers with the error page (500).
using PageHandler = std::function<PageResult(const PageRequest&)>;

} // namespace quorrel::web
