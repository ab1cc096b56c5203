// The page at "/": the dated greeting, the three key figures with their sparklines and recaps,
// what is coming up, the latest entries, and the button that adds a transaction.
#pragma once

#include "client/web/page.h"

#include <memory>

namespace quorrel::web {
class AppClient;
}

namespace quorrel::dashboard {

// Draws the page, keeping the household's currency converter from one page to the next until
// the household is refilled. Used on the client's thread.
class DashboardPage {
public:
  DashboardPage();
  ~DashboardPage();

  // GET: the dashboard; the `hero` query names the tile that comes first.
  web::PageResult render(const web::PageRequest& request);
  // POST (form fields `displayCurrency`: `home` or `foreign`, and `tile`, the tile tapped):
  // switches the display currency and draws the page again, reading out the tile's announcement.
  // Other values change nothing.
  web::PageResult switchCurrency(const web::PageRequest& request);

private:
  struct Cache;
  web::PageResult draw(const web::PageRequest& request, std::optional<std::string_view> tapped);
  std::unique_ptr<Cache> cache_;
};

// Registers the page and its currency switch at "/".
void registerDashboard(web::AppClient& client);

} // namespace quorrel::dashboard
