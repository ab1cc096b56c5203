// Registering the wizard's handlers and the guard with the app client.
#include "client/security/setup/setup_pages.h"

#include "client/core/operations/mutations.h"
#include "client/security/setup/setup_services.h"
#include "client/security/setup/wizard_page.h"
#include "client/web/app_client.h"
#include "client/web/route_table.h"

#include <memory>

namespace quorrel::setup {

void addSetupPages(web::AppClient& client) {
  // Shared by the handlers, which the client owns and drops before its storage.
  operations::Mutations& mutations = client.mutations();
  auto services = std::make_shared<SetupServices>(
      client.storage(), client.services().household, [&mutations](const json::Value& patch) {
        return mutations.postMutation("/api/settings", patch);
      });
  client.setRouteGuard([services](std::string_view address) { return services->guard(address); });
  auto page = [services](const web::PageRequest& request) {
    return wizardPage(*services, request);
  };
  client.setPage(std::string(web::kWizardRoute), page);
  client.setPageAction(std::string(web::kWizardRoute), page);
}

} // namespace quorrel::setup
