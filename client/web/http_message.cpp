// Requests and answers: header lookup, the usual answers and the conversion from and to the
// shell's.
#include "client/web/http_message.h"

#include "client/web/html_escape.h"
#include "client/web/url_encoding.h"

#include <algorithm>
#include <cctype>

namespace quorrel::web {

namespace {

// Converts between the shell's messages and the decoded ones used here, and builds the usual
// answers. requestFrom decodes path and query on the way in, and appResponseFrom moves the
// finished answer out. Headers are a plain list that may hold duplicates: lookup takes the first
// match, while setHeader removes all matches before adding its own. The views that header and
// parameter return point into the message, so they last only while it lives unchanged.
bool sameName(std::string_view left, std::string_view right) {
  // The sizes must be compared first, because std::equal reads as many characters from right as
  // left has.
  return left.size() == right.size() &&
         std::equal(left.begin(), left.end(), right.begin(), [](unsigned char a, unsigned char b) {
           // The parameters are unsigned because std::tolower is undefined for negative values,
           // which a plain char can hold for bytes above 127.
           return std::tolower(a) == std::tolower(b);
         });
}

std::optional<std::string_view> findHeader(const std::vector<platform::Header>& headers,
                                           std::string_view name) {
  for (const auto& [key, value] : headers)
    if (sameName(key, name)) return value;
  return std::nullopt;
}

Response withType(int status, std::string_view type, std::string body) {
  return {status, {{"Content-Type", std::string(type)}}, std::move(body)};
}

} // namespace

std::optional<std::string_view> Request::header(std::string_view name) const {
  return findHeader(headers, name);
}

std::optional<std::string_view> Request::parameter(std::string_view name) const {
  // Unlike header names, these match by exact letter case. For "a=1&a=2" the answer is "1"; a
  // parameter present with an empty value gives an empty view, not nullopt.
  for (const auto& [key, value] : parameters)
    if (key == name) return value;
  return std::nullopt;
}

std::optional<std::string_view> Response::header(std::string_view name) const {
  return findHeader(headers, name);
}

void Response::setHeader(std::string_view name, std::string value) {
  std::erase_if(headers,
                [&](const platform::Header& header) { return sameName(header.first, name); });
  headers.emplace_back(std::string(name), std::move(value));
}

Response htmlResponse(int status, std::string html) {
  Response response = withType(status, kHtmlType, std::move(html));
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

Response jsonResponse(int status, std::string json) {
  Response response = withType(status, kJsonType, std::move(json));
  response.headers.emplace_back("Cache-Control", "no-store");
  return response;
}

Response textResponse(int status, std::string text) {
  return withType(status, kTextType, std::move(text));
}

Response redirectResponse(int status, std::string location) {
  // Redirects stay inside the app: a location that a browser would read as another host ("//host",
  // "/\\host") keeps only its path.
  if (location.size() > 1 && location[0] == '/' && (location[1] == '/' || location[1] == '\\')) {
    // Skips the whole run of leading slashes and backslashes: "//host/a" becomes "/host/a", and
    // "//" alone finds nothing to keep and becomes "/".
    const std::size_t path = location.find_first_not_of("/\\");
    std::string kept = "/";
    if (path != std::string::npos) kept.append(location, path);
    location = std::move(kept);
  }
  // WebKitGTK does not follow a redirect that a custom URI scheme answers with, and shows its
  // body instead; the body therefore sends the web view on itself. Programs (htmx, fetch, the
  // command line) see the status and Location.
  const std::string target = escapeHtml(location);
  Response response = htmlResponse(
      status,
      "<!doctype html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"refresh\" content=\"0; url=" +
          target + "\">\n<title>Quorrel</title>\n<a href=\"" + target + "\">Continue</a>\n");
  // The header takes the location unescaped, since character references mean something only in
  // HTML. The move comes last because the body's escaped copy is made from the same string.
  response.headers.emplace_back("Location", std::move(location));
  return response;
}

Response methodNotAllowed(std::string_view allowed) {
  Response response = textResponse(405, "Method not allowed");
  // HTTP requires a 405 answer to name the allowed methods in this header.
  response.headers.emplace_back("Allow", std::string(allowed));
  return response;
}

Request requestFrom(const platform::AppRequest& request) {
  Request decoded;
  decoded.method = request.method.empty() ? "GET" : request.method;
  decoded.path = request.path.empty() ? "/" : percentDecode(request.path);
  // Kept encoded beside the decoded parameters: once decoded, an "&" inside a value (%26) could no
  // longer be told from a separator.
  decoded.query = request.query;
  decoded.parameters = parseQuery(request.query);
  decoded.headers = request.headers;
  decoded.body = request.body;
  return decoded;
}

platform::AppResponse appResponseFrom(Response response) {
  return {response.status, std::move(response.headers), std::move(response.body)};
}

// The phrases are string literals, so the returned view stays valid for the whole run. A status
// that is newly put to use needs a case here to get its phrase.
std::string_view reasonPhrase(int status) {
  switch (status) {
  case 200:
    return "OK";
  case 204:
    return "No Content";
  case 301:
    return "Moved Permanently";
  case 302:
    return "Found";
  case 303:
    return "See Other";
  case 307:
    return "Temporary Redirect";
  case 308:
    return "Permanent Redirect";
  case 400:
    return "Bad Request";
  case 403:
    return "Forbidden";
  case 404:
    return "Not Found";
  case 405:
    return "Method Not Allowed";
  case 409:
    return "Conflict";
  case 413:
    return "Content Too Large";
  case 422:
    return "Unprocessable Content";
  case 500:
    return "Internal Server Error";
  case 503:
    return "Service Unavailable";
  default:
    return "Unknown";
  }
}

} // namespace quorrel::web
