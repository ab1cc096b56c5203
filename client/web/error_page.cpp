// The error page's content.
#include "client/web/error_page.h"

#include "client/web/template_renderer.h"

#include <random>

namespace quorrel::web {

// Turns a PageError into HTML and makes ids for errors. For a 404 the template gets the status and
// title alone; other statuses add the message and, if set, the id.
std::string errorTitle(int status) {
  return status == 404 ? "Page not found" : "Something went wrong";
}

Html errorPageContent(const TemplateRenderer& templates, const PageError& error) {
  ViewData data;
  data.set("status", std::to_string(error.status)).set("title", errorTitle(error.status));
  if (error.status != 404) {
    data.set("message", error.message).set("reportable", true);
    if (!error.errorId.empty()) data.set("errorId", error.errorId);
  }
  return templates.render("web/error_page.html", data);
}

std::string newErrorId() {
  static constexpr char hex[] = "0123456789abcdef";
  // Each thread seeds its own generator on first use, so concurrent calls share no state and need
  // no lock.
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> digit(0, 15);
  // Eight digits of 16 values give 2^32 ids; nothing checks for repeats.
  std::string id(8, '0');
  for (char& c : id)
    c = hex[digit(generator)];
  return id;
}

} // namespace quorrel::web
