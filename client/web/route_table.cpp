// The route table and its redirects.
#include "client/web/route_table.h"

#include "client/core/routes/route_sets.h"

#include <algorithm>
#include <array>

namespace quorrel::web {

namespace {

// Decides what a path leads to: a page, a redirect, a mutation or nothing known. matchRoute works
// from top to bottom and the first rule that applies wins: trailing slashes, entry routes, fixed
// redirects, "/api/", the wizard, then this table. Every comparison after the first step can
// therefore assume a path without a trailing slash.
constexpr std::array<std::string_view, 22> kPageRoutes{
    "/",          "/accounts",         "/add",
    "/analysis",  "/auth/confirmed",   "/bills",
    "/calendar",  "/connect",          "/delete-account",
    "/find",      "/import",           "/login",
    "/planning",  "/privacy",          "/recover",
    "/settings",  "/settings/migrate", "/signup",
    "/start",     "/start/new",        "/terms",
    kWizardRoute,
};

struct FixedRedirect {
  std::string_view from;
  int status;
  std::string_view to;
};

constexpr std::array<FixedRedirect, 4> kRedirects{{
    {"/goals", 307, "/planning"},
    {"/portfolio", 308, "/accounts?tab=portfolio"},
    {"/recap", 308, "/analysis"},
    {"/review", 308, "/accounts"},
}};

RouteMatch redirect(int status, std::string location) {
  RouteMatch match;
  match.kind = RouteKind::Redirect;
  match.status = status;
  match.location = std::move(location);
  return match;
}

RouteMatch page(std::string_view route) {
  RouteMatch match;
  match.kind = RouteKind::Page;
  match.route = std::string(route);
  return match;
}

} // namespace

RouteMatch matchRoute(std::string_view path, std::string_view query) {
  if (path.size() > 1 && path.ends_with('/')) {
    // Leading slashes fold into one too: "//host/" must never become the address of another host.
    const std::size_t start = path.find_first_not_of('/');
    // Starting one character before the first non-slash keeps a single leading slash: "//host/"
    // becomes "/host/" here and "/host" after the loop. A path of slashes alone becomes "/".
    std::string trimmed(start == std::string_view::npos ? "/" : path.substr(start - 1));
    while (trimmed.size() > 1 && trimmed.back() == '/')
      trimmed.pop_back();
    // The query goes back on after the trimming, so "/bills/" with "month=3" redirects to
    // "/bills?month=3".
    if (!query.empty()) trimmed.append("?").append(query);
    return redirect(308, std::move(trimmed));
  }
  // Tested before the page table, so an entry route that is also listed there redirects instead of
  // showing its page.
  if (routes::isEntryRoute(path)) return redirect(307, "/");
  // Only the exact path redirects. "/goals/" takes two hops, first to "/goals" and then to
  // "/planning", while "/goals/x" stays unknown.
  for (const FixedRedirect& fixed : kRedirects)
    if (path == fixed.from) return redirect(fixed.status, std::string(fixed.to));

  constexpr std::string_view kApi = "/api/";
  if (path.starts_with(kApi)) {
    const std::string_view resource = path.substr(kApi.size());
    // A resource is a single segment: "/api/bills" gives "bills", and "/api/bills/4" is unknown.
    if (resource.empty() || resource.find('/') != std::string_view::npos) return {};
    RouteMatch match;
    match.kind = RouteKind::Mutation;
    match.resource = std::string(resource);
    return match;
  }

  // "/welcome" and "/welcome/<step>": which steps exist is the wizard's to say.
  constexpr std::string_view kWizardPrefix = "/welcome/";
  // The match carries the route pattern, not the step, so the wizard's page has to read the step
  // from the request. A second segment, as in "/welcome/a/b", is not accepted.
  if (path == "/welcome" || (path.starts_with(kWizardPrefix) &&
                             path.find('/', kWizardPrefix.size()) == std::string_view::npos))
    return page(kWizardRoute);
  // Pages match exactly, so a path below a listed page, such as "/bills/4", is unknown unless it
  // has a row of its own.
  if (std::find(kPageRoutes.begin(), kPageRoutes.end(), path) != kPageRoutes.end())
    return page(path);
  return {};
}

std::span<const std::string_view> pageRoutes() {
  return kPageRoutes;
}

} // namespace quorrel::web
