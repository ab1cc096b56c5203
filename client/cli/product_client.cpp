// Every feature's pages, added to the app client.
#include "client/cli/product_client.h"

#include "client/home/dashboard/dashboard_page.h"
#include "client/home/settings/settings_page.h"
#include "client/money/categories/automation_group.h"
#include "client/money/categories/categories_group.h"
#include "client/money/entry/entry_page.h"
#include "client/money/import/import_page.h"
#include "client/security/setup/setup_pages.h"

namespace quorrel::cli {

std::unique_ptr<web::AppClient> makeProductClient(const std::filesystem::path& dataDirectory,
                                                  const platform::AssetTable& assets,
                                                  web::ClientIdentity identity) {
  auto client = std::make_unique<web::AppClient>(dataDirectory, assets, std::move(identity));
  dashboard::registerDashboard(*client);
  entry::registerEntryPages(*client);
  statement::registerImportPages(*client);
  const std::shared_ptr<settings::SettingsPage> settingsPage = settings::registerSettings(*client);
  settingsPage->setGroup("categories", categories::categoriesGroup(client->mutations()));
  settingsPage->setGroup("automation", categories::automationGroup(client->mutations()));
  setup::addSetupPages(*client);
  return client;
}

} // namespace quorrel::cli
