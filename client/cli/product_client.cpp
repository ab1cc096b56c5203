// Every feature's pages, added to the app client.
#include "client/cli/product_client.h"

#include "client/home/accounts/accounts_page.h"
#include "client/home/dashboard/dashboard_page.h"
#include "client/home/finder/finder_sheet.h"
#include "client/home/settings/settings_page.h"
#include "client/money/bills/bills_page.h"
#include "client/money/budgets/analysis_page.h"
#include "client/money/budgets/budgets_tab.h"
#include "client/money/calendar/calendar_page.h"
#include "client/money/categories/automation_group.h"
#include "client/money/categories/categories_group.h"
#include "client/money/entry/entry_page.h"
#include "client/money/find/find_page.h"
#include "client/money/import/import_page.h"
#include "client/money/planning/planning_page.h"
#include "client/security/setup/setup_pages.h"

namespace quorrel::cli {

// Builds the app client of a data directory, lets each feature register its pages on it and hands
// the finished client to the caller, who owns it. Most registrations need the client alone. Two
// also return a page that later steps extend: planning takes in the budgets tab, and settings
// receives its groups and its search.
std::unique_ptr<web::AppClient> makeProductClient(const std::filesystem::path& dataDirectory,
                                                  const platform::AssetTable& assets,
                                                  web::ClientIdentity identity) {
  auto client = std::make_unique<web::AppClient>(dataDirectory, assets, std::move(identity));
  dashboard::registerDashboard(*client);
  accounts::registerAccountsPage(*client);
  entry::registerEntryPages(*client);
  // Planning has to be registered first, since the budgets tab is added to the object that
  // registration returns.
  budgets::registerBudgetsTab(*planning::registerPlanning(*client));
  budgets::registerAnalysis(*client);
  bills::registerBillsPages(*client);
  find::registerFindPage(*client);
  calendar::registerCalendarPage(*client);
  statement::registerImportPages(*client);
  // The page is kept in hand because its groups and search come from other features, which are
  // plugged in below rather than known to settings itself.
  const std::shared_ptr<settings::SettingsPage> settingsPage = settings::registerSettings(*client);
  // Both groups are given the mutations of this same client, so they must be made after it and
  // belong with it.
  settingsPage->setGroup("categories", categories::categoriesGroup(client->mutations()));
  settingsPage->setGroup("automation", categories::automationGroup(client->mutations()));
  settingsPage->setSearch(finder::finderSearch());
  setup::addSetupPages(*client);
  return client;
}

} // namespace quorrel::cli
