// The client's pages and mutations over the household in one data directory: every request of
// the web view, or of `quorrel get` and `quorrel post`, is answered here.
#pragma once

#include "client/platform/asset_table.h"
#include "client/web/http_message.h"
#include "client/web/mutation_endpoint.h"
#include "client/web/page.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorrel::operations {
class Mutations;
}
namespace quorrel::storage {
class DeviceStorage;
}

namespace quorrel::web {

struct PageError;

struct ClientIdentity {
  std::string productName;
  std::string version;
};

// Asked for every page request before its handler, with the address asked for (the decoded path,
// then "?" and the query as written when there is one): nothing allows it, a path redirects
// there (307).
using RouteGuard = std::function<std::optional<std::string>(std::string_view address)>;

// Used on one thread: the client thread, or the command line's.
class AppClient {
public:
  // Opens (or creates) device storage in the data directory. Throws StorageError, or
  // std::filesystem_error for the directory.
  AppClient(const std::filesystem::path& dataDirectory, const platform::AssetTable& assets,
            ClientIdentity identity);
  ~AppClient();
  AppClient(const AppClient&) = delete;
  AppClient& operator=(const AppClient&) = delete;

  // The page of a route of the table (see route_table.h); a route without one shows "coming soon".
  void setPage(std::string route, PageHandler handler);
  // A page's own form (a display preference, say): POST to the page's route, behind the same
  // guard, answered by `handler` as a page. Without one, POST to a page is 405.
  void setPageAction(std::string route, PageHandler handler);
  // The default guard allows everything.
  void setRouteGuard(RouteGuard guard);
  void setMutationGuard(MutationGuard guard);

  // Fills the shared household from the stored working document (migrated) when it changed
  // since the last fill. Every page request does this first, so a page shows what is stored, also
  // after another program (the command line) changed it. Throws on a storage failure.
  void refreshHousehold();

  // Never throws: a failure while drawing a page is logged to standard error and answered with
  // the error page (500).
  Response handle(const Request& request);

  PageServices& services();
  storage::DeviceStorage& storage();
  // The way in for changes made on the client's own behalf (set-up progress, silent settings).
  operations::Mutations& mutations();

private:
  struct State;

  Response answerPage(const std::string& route, const Request& request);
  Response answerHandler(const PageHandler& handler, const std::string& route,
                         const Request& request);
  Response errorPage(const Request& request, const PageError& error);
  Response failedPage(const Request& request, std::string_view reason);

  std::unique_ptr<State> state_;
};

} // namespace quorrel::web
