// The requests a page makes of the client and the answers it gets, decoded once at the edge.
#pragma once

#include "client/platform/app_requests.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorrel::web {

using Parameters = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method = "GET";
  // Percent-decoded, starting with "/".
  std::string path = "/";
  // As written after "?", still encoded; `parameters` holds it decoded, in order.
  std::string query;
  Parameters parameters;
  std::vector<platform::Header> headers;
  std::string body;

  // The first header of that name, in any letter case.
  std::optional<std::string_view> header(std::string_view name) const;
  // The first query parameter of that name.
  std::optional<std::string_view> parameter(std::string_view name) const;
  bool isPageMethod() const { return method == "GET" || method == "HEAD"; }
};

struct Response {
  int status = 200;
  std::vector<platform::Header> headers;
  std::string body;

  std::optional<std::string_view> header(std::string_view name) const;
  // Replaces any header of that name.
  void setHeader(std::string_view name, std::string value);
};

inline constexpr std::string_view kHtmlType = "text/html; charset=utf-8";
inline constexpr std::string_view kJsonType = "application/json; charset=utf-8";
inline constexpr std::string_view kTextType = "text/plain; charset=utf-8";

// A page: HTML, never stored by the web view's cache (it shows the household's money).
Response htmlResponse(int status, std::string html);
Response jsonResponse(int status, std::string json);
Response textResponse(int status, std::string text);
// A redirect (307 or 308) to a path of the app, with a body that makes the web view follow it.
Response redirectResponse(int status, std::string location);
// 405 with the methods that are allowed.
Response methodNotAllowed(std::string_view allowed);

// The shell's request with its path and query decoded.
Request requestFrom(const platform::AppRequest& request);
platform::AppResponse appResponseFrom(Response response);

// "OK", "Not Found", …; "Unknown" for a status without a phrase here.
std::string_view reasonPhrase(int status);

} // namespace quorrel::web
