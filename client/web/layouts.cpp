// The layout of a path, from the route sets.
#include "client/web/layouts.h"

#include "client/core/routes/route_sets.h"

namespace quorrel::web {

Layout layoutFor(std::string_view path) {
  if (routes::isWizardRoute(path)) return Layout::Alone;
  if (routes::isPublicRoute(path)) return Layout::Public;
  return Layout::Chrome;
}

} // namespace quorrel::web
