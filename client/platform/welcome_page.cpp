// The welcome page, filled in from its template.
#include "client/platform/welcome_page.h"

#include <utility>

namespace quorrel::platform {

namespace {

// Fills a stored template with two escaped values and replies once to each request. The path is
// checked first, then the method, then the template, and each failure replies and returns before
// the page is decompressed. The search in replaceAll resumes after the value just inserted, so a
// value that contains its own placeholder is not expanded again.
void replaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos;
       at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
}

AppResponse textResponse(int status, std::string_view contentType, std::string body) {
  return {status, {{"Content-Type", std::string(contentType)}}, std::move(body)};
}

} // namespace

// Reads the input one character at a time and never its own output, so no ampersand is escaped
// twice: R&D becomes R&amp;D.
std::string escapeHtml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
    case '&':
      escaped += "&amp;";
      break;
    case '<':
      escaped += "&lt;";
      break;
    case '>':
      escaped += "&gt;";
      break;
    case '"':
      escaped += "&quot;";
      break;
    case '\'':
      escaped += "&#39;";
      break;
    default:
      escaped += c;
    }
  }
  return escaped;
}

// The table is held by reference and must outlive the page.
WelcomePage::WelcomePage(const AssetTable& assets, std::string productName, std::string version)
    : assets_(assets), productName_(std::move(productName)), version_(std::move(version)) {}

void WelcomePage::answer(AppRequest request, AppReply reply) {
  if (request.path != "/") {
    reply(textResponse(404, "text/plain; charset=utf-8", "Not found"));
    return;
  }
  if (request.method != "GET" && request.method != "HEAD") {
    AppResponse refused = textResponse(405, "text/plain; charset=utf-8", "Method not allowed");
    // HTTP requires a 405 answer to name the methods that are allowed.
    refused.headers.emplace_back("Allow", "GET, HEAD");
    reply(std::move(refused));
    return;
  }
  const Asset* page = assets_.findTemplate("platform/welcome.html");
  if (page == nullptr) {
    reply(textResponse(500, "text/plain; charset=utf-8", "The welcome page is missing"));
    return;
  }
  std::string html = decompress(*page);
  replaceAll(html, "{{productName}}", escapeHtml(productName_));
  replaceAll(html, "{{version}}", escapeHtml(version_));
  reply(textResponse(200, "text/html; charset=utf-8", std::move(html)));
}

} // namespace quorrel::platform
