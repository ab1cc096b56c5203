// `POST /api/<resource>`: a page's mutation through the one entry point, answered with the
// operation's JSON result and the toast the page shows.
//
// The payload is the JSON body (`Content-Type: application/json`), or, from an htmx form, the
// form field `payload` holding the JSON text. The answer is the result ({"ok":true,…}) with the
// success toast; a refused operation answers 422 with {"ok":false,"error","field"} and the
// refusal's message as an error toast; any other failure answers 500 with "Something went wrong.".
#pragma once

#include "client/web/http_message.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class Mutations;
class SharedHousehold;
} // namespace quorrel::operations

namespace quorrel::web {

// A mutation the page may not make now: its message, and where the page should go instead.
struct MutationRefusal {
  std::string message;
  std::optional<std::string> navigateTo;
};
// Asked before every mutation with the path of the page that posts it (from htmx's
// HX-Current-URL, else the Referer; empty when neither says); nothing lets it through.
using MutationGuard = std::function<std::optional<MutationRefusal>(std::string_view pagePath)>;

class MutationEndpoint {
public:
  MutationEndpoint(operations::Mutations& mutations, operations::SharedHousehold& household)
      : mutations_(mutations), household_(household) {}

  void setGuard(MutationGuard guard) { guard_ = std::move(guard); }

  // `resource` is the path after "/api/"; the request's method is POST.
  Response post(std::string_view resource, const Request& request);

private:
  operations::Mutations& mutations_;
  operations::SharedHousehold& household_;
  MutationGuard guard_;
};

// The path of the page that made the request: HX-Current-URL, else Referer, reduced to its path.
std::string postingPagePath(const Request& request);

} // namespace quorrel::web
