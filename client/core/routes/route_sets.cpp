// Which routes are public, which are entry routes and which belong to the set-up wizard.
#include "client/core/routes/route_sets.h"

#include <algorithm>
#include <array>

namespace quorrel::routes {

namespace {

// Classifies routes by exact, case-sensitive comparison with two fixed tables, and wizard routes
// by prefix. The tests expect a bare path, so an address has to go through routePath first:
// `/login?x=1` is in neither table until it is cut to `/login`.
constexpr std::array<std::string_view, 9> publicRoutes{"/start",   "/start/new", "/login",
                                                       "/signup",  "/recover",   "/auth/confirmed",
                                                       "/privacy", "/terms",     "/delete-account"};

constexpr std::array<std::string_view, 4> entryRoutes{"/start", "/start/new", "/login", "/signup"};

template <std::size_t N>
bool listed(const std::array<std::string_view, N>& routes, std::string_view path) {
  return std::find(routes.begin(), routes.end(), path) != routes.end();
}

} // namespace

bool isPublicRoute(std::string_view path) {
  return listed(publicRoutes, path);
}

bool isEntryRoute(std::string_view path) {
  return listed(entryRoutes, path);
}

bool isWizardRoute(std::string_view path) {
  // The slash in the prefix keeps out a longer name such as `/welcomes`.
  return path == "/welcome" || path.starts_with("/welcome/");
}

std::string_view routePath(std::string_view address) {
  // Without either mark the search gives npos and substr returns the whole address; the result
  // still points into the caller's text.
  return address.substr(0, address.find_first_of("?#"));
}

} // namespace quorrel::routes
