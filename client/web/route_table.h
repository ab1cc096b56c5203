// The client's routes: the pages, the redirects and the mutation endpoint, matched by path.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quorrel::web {

// The route of the set-up wizard, with its optional step segment.
inline constexpr std::string_view kWizardRoute = "/welcome/[[step]]";

enum class RouteKind { Page, Redirect, Mutation, Unknown };

struct RouteMatch {
  RouteKind kind = RouteKind::Unknown;
  // Page: the route as the table names it ("/", "/settings/migrate", kWizardRoute).
  std::string route;
  // Redirect: 307 or 308 and the path to go to.
  int status = 0;
  std::string location;
  // Mutation: the resource after "/api/" (not checked against the dispatcher's table).
  std::string resource;
};

// `path` is decoded; `query` (encoded, without "?") is kept when a trailing "/" is dropped.
// The entry routes go to "/" (307) in this desktop build; "/goals" to "/planning" (307);
// "/portfolio" to "/accounts?tab=portfolio", "/recap" to "/analysis" and "/review" to
// "/accounts" (308); a path ending in "/" to the same path without it (308).
RouteMatch matchRoute(std::string_view path, std::string_view query = {});

// Every page route of the table, in path order.
std::span<const std::string_view> pageRoutes();

} // namespace quorrel::web
